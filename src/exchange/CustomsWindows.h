/*
 * Three windows share one shape here: each derives from platform::Form, keeps the AppContext by
 * reference and overrides onLoad, while Frm_VUR overrides onActivate as well. The context must
 * therefore outlive every window built on it. Control pointers start out null, so nothing may
 * dereference one before it has been assigned.
 */
#pragma once
// The customs documents window (one document at a time, Edit with an explicit
// Save and Cancel), the invoice list it opens, and the tax-number
// reconstruction over the D.O lines of a period.
#include "core/AppContext.h"
#include "exchange/Customs.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
namespace controls {
// Enough for the pointer members below; code that calls into a ButtonEx needs its full definition.
class ButtonEx;
}

namespace exchange {

class Frm_VUR : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_VUR(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void reload();
    void show(int row);
    void buttonEnable(bool visible);
    void typeChanged(const QString& text);
    void save();
    void cancel();
    void add();

    core::AppContext& ctx_;
    // current_ and the row given to show() are plain ints, so refilling or reordering this vector
    // changes which document a kept index means.
    std::vector<CustomsDocument> docs_;
    // -1 is no valid index into docs_, so test it before using it as one.
    int current_ = -1;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* TexCust = nullptr;
    QLineEdit* TxtNomor = nullptr;
    QLineEdit* TxtSegel = nullptr;
    QLineEdit* TxtInvoice = nullptr;
    QLineEdit* TxtDaftar = nullptr;
    QDateTimeEdit* TxtTglJthTmp = nullptr;
    QTableWidget* DataGrid1 = nullptr;
    // Raw pointers: clearing this vector deletes no button.
    std::vector<QPushButton*> buttons_;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdCancel = nullptr;
};

class FrmInputVUR : public platform::Form {
    Q_OBJECT
public:
    explicit FrmInputVUR(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    core::AppContext& ctx_;
    QTableView* DataGrid1 = nullptr;
    controls::ButtonEx* CmdSave = nullptr;
};

class Frm_ReconsKB : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_ReconsKB(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void load();
    void go();

    core::AppContext& ctx_;
    // Kept as a member, so it outlasts a single call of load() or go().
    TaxCodePlan plan_;
    QLineEdit* Txt_Kode = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QPushButton* Command1 = nullptr;
    controls::ButtonEx* TarveloButton1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label2 = nullptr;
};

} // namespace exchange

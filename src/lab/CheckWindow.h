#pragma once
// What the fastness and oil windows share: the work-effort box with its five
// product boxes, the side chosen by the signed-in division, and the id box.
#include "core/AppContext.h"
#include "lab/Checks.h"
#include "platform/Form.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lab {

class CheckWindow : public platform::Form {
    Q_OBJECT
public:
    CheckWindow(core::AppContext& ctx, CheckKind kind);

protected:
    // The work-effort row and the product boxes, in `g` from row 0.
    void buildWorkEffort(QGridLayout* g);
    void buildButtons(QGridLayout* g, int row, int span);
    QLabel* verdictLabel();
    bool labSide() const { return ctx_.session.CurrentDivision == QLatin1String("lab"); }
    bool requestSave() const { return ctx_.session.CurrentDivision == QLatin1String("dyeing"); }
    void lookUp();
    void propose();
    void clearProducts();
    // The side, on every activation: the laboratory shows the chosen check.
    void onActivate() override;
    void save();
    virtual void viewCheck(const StoredCheck& c) = 0;
    // Stores the request or the result; a refusal throws.
    virtual QString saveRequest() = 0;
    virtual void saveResult() = 0;
    virtual void bersih() = 0;
    virtual void afterSave() {}
    virtual QString confirmText() const = 0;
    virtual QString confirmTitle() const = 0;

    core::AppContext& ctx_;
    CheckKind kind_;
    QLineEdit* TxtWE = nullptr;
    QLineEdit* TxtConID = nullptr;
    QLineEdit* TxtPanjang = nullptr;
    QLineEdit* TxtColor = nullptr;
    QLineEdit* TxtMesin = nullptr;
    QLineEdit* TxtCH = nullptr;
    QLineEdit* idBox_ = nullptr; // TxtFastnessID or TxtCekID
    db::RowAsRead checkAsRead_;  // the check the laboratory records, as shown
    QGroupBox* Frame1 = nullptr;
    QLabel* LblKet = nullptr;
    QPushButton* CmdSave = nullptr;
};

class FrmCekFastness : public CheckWindow {
    Q_OBJECT
public:
    explicit FrmCekFastness(core::AppContext& ctx);

protected:
    void onLoad() override;
    void viewCheck(const StoredCheck& c) override;
    QString saveRequest() override;
    void saveResult() override;
    void bersih() override;
    QString confirmText() const override { return QStringLiteral("Apakah Data sudah benar ? "); }
    QString confirmTitle() const override { return QStringLiteral("Konfirmasi"); }

private:
    void calculate();
    QLineEdit* TxtOprName = nullptr;
    QLineEdit* TxtRC = nullptr;
    QLineEdit* TxtNilai = nullptr;
    QLineEdit* TxtLabName = nullptr;
};

class FrmCekOil : public CheckWindow {
    Q_OBJECT
public:
    explicit FrmCekOil(core::AppContext& ctx);

protected:
    void onLoad() override;
    void viewCheck(const StoredCheck& c) override;
    QString saveRequest() override;
    void saveResult() override;
    void bersih() override;
    void afterSave() override;
    QString confirmText() const override { return QStringLiteral("Data is correct ? "); }
    QString confirmTitle() const override { return QStringLiteral("Confirm"); }

private:
    void calculate();
    QComboBox* Combo1 = nullptr;
    QLineEdit* TxtInpName = nullptr;
    QLineEdit* TxtBB = nullptr;
    QLineEdit* TxtBC = nullptr;
    QLineEdit* TxtBCO = nullptr;
    QLineEdit* TxtOIL = nullptr;
    QLineEdit* TxtLabName = nullptr;
    QLabel* Label18 = nullptr;
};

} // namespace lab

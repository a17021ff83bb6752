#pragma once
// The PO status lists: POs with delivery orders (PONotDeliverMode False) or
// with open lines (True), their searches and the outstanding and delivered
// prints. FrmBrowseOutStandingPO is the plain outstanding list of the same build.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QTableView;
namespace controls {
class ButtonEx;
}

namespace sales {

class ResultModel;

class FrmBrowseStatusPO : public platform::Form {
    Q_OBJECT
public:
    explicit FrmBrowseStatusPO(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    bool notDelivered() const { return ctx_.session.PONotDeliverMode; }
    void list(int which, const QString& text = {});
    void pick(bool intoBox);
    void ok();
    void print(const std::vector<report::ReportRequest>& requests);
    void view();

    core::AppContext& ctx_;
    ResultModel* model_ = nullptr;
    QString chosen_;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QTableView* DataGrid1 = nullptr;
    QComboBox* CmbWilayah = nullptr;
    QPushButton* CmdPrintTotal = nullptr;
    controls::ButtonEx* CmdPrint = nullptr;
    controls::ButtonEx* CmdOk = nullptr;
    QLineEdit* TxtCust = nullptr;
    QPushButton* CmdBrowse = nullptr;
    controls::ButtonEx* CmdPrintCust = nullptr;
};

class FrmBrowseOutStandingPO : public platform::Form {
    Q_OBJECT
public:
    explicit FrmBrowseOutStandingPO(core::AppContext& ctx);

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void list(int which, const QString& text = {});
    void pick();

    core::AppContext& ctx_;
    ResultModel* model_ = nullptr;
    QString chosen_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QTableView* DataGrid1 = nullptr;
};

} // namespace sales

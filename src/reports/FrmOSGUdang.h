#pragma once
// The production monitor launcher: the opener writes a mode key into the
// caption; "Print" and the second button run that key's reports for the date
// range, to preview windows or into the window's own panes, and some keys
// register what a division has reported on to the next one.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "reports/MonitorModes.h"

#include <QDate>

class QDateTimeEdit;
class QPushButton;
class QTabWidget;
class QGroupBox;

namespace controls {
class ButtonEx;
}

namespace reports {

class FrmOSGUdang : public platform::Form {
    Q_OBJECT
public:
    explicit FrmOSGUdang(core::AppContext& ctx);

    // The pane widget of a pane number (1 = CRV_Detail, 2 = CRV_Rekap1, 3 = CRV_Rekap2).
    QWidget* pane(int n) const;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void print();
    void second();
    void monthly();
    void run(const MonitorMode& mode, const QDate& from, const QDate& to);
    void showNotices(const MonitorMode& mode);

    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    controls::ButtonEx* Command1 = nullptr;
    QPushButton* Cmd_sub = nullptr;
    QTabWidget* TbReport = nullptr;
    QWidget* CRV_Detail = nullptr;
    QWidget* CRV_Rekap1 = nullptr;
    QWidget* CRV_Rekap2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame2 = nullptr; // "Monthly Report": kept hidden
    QDateTimeEdit* DTPicker3 = nullptr;
    QDateTimeEdit* DTPicker4 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace reports

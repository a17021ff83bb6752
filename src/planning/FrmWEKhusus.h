#pragma once
// The special work-effort window: production control marks a work effort (and
// every row that is part of it) special with a class, and prints the special
// work-effort lists of the dyeing, winding and inspection stages for local or
// for export orders.
#include "planning/WorkEffortFrame.h"

namespace planning {

class FrmWEKhusus : public WorkEffortFrame {
    Q_OBJECT
public:
    explicit FrmWEKhusus(core::AppContext& ctx);

    // The three templates of each print button, in their order.
    static QStringList localTemplates();
    static QStringList exportTemplates();

protected:
    void onLoad() override;

private:
    void khusus();
    void printAll(const QStringList& templates, const QString& command);

    QComboBox* CmbKelas = nullptr;
    controls::ButtonEx* CmdUpdate = nullptr;
    controls::ButtonEx* CmdPrintL = nullptr;
    controls::ButtonEx* CmdPrintE = nullptr;
    controls::ButtonEx* CmdDetail = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;
};

} // namespace planning

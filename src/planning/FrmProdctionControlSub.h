#pragma once
// The sub work-effort window: production control makes a sub work effort (a
// new work effort whose rows are all marked SubWE) from dyeing, from the
// warehouse or for a change of label, saves changes to a shown work effort,
// and prints the sub work efforts of a range of ids.
//
// The opener sets the mode NewFinishDye (0 from dyeing, 1 from the warehouse,
// 2 change of label) before the window loads.
#include "planning/SubWorkEfforts.h"
#include "planning/WorkEffortFrame.h"

class QLabel;

namespace planning {

class FrmProdctionControlSub : public WorkEffortFrame {
    Q_OBJECT
    Q_PROPERTY(int NewFinishDye READ newFinishDye WRITE setNewFinishDye)
public:
    explicit FrmProdctionControlSub(core::AppContext& ctx);

    int newFinishDye() const { return newFinishDye_; }
    void setNewFinishDye(int mode) { newFinishDye_ = mode; }

    // The selection of the sub work-effort print; the typed ids stay one value each.
    static QString printFormula(const QString& fromWe, const QString& toWe);

protected:
    void onLoad() override;

private:
    void save();
    void continueAfterSave();
    void print();

    int newFinishDye_ = 0;
    QLineEdit* TxtFromWE = nullptr;
    QLineEdit* TxtToWE = nullptr;
    QLabel* Label34 = nullptr;
    QPushButton* CmdBrwsMtrl = nullptr;
    QPushButton* Cmd_Print = nullptr;
    controls::ButtonEx* CmdDetail = nullptr;
    controls::ButtonEx* CmdUpdate = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;
};

} // namespace planning

#pragma once
// The boxes the stage report window and the dyeing-inspection windows hold
// alike, and what they do alike with them: the fill from the stage row and its
// parent, the product's descriptors, the work effort found through its party,
// and the pickers and command buttons.
#include "core/AppContext.h"
#include "planning/WorkEffortBoxes.h"
#include "platform/Form.h"
#include "production/StageRules.h"

class QDateTimeEdit;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class ButtonEx;
}

namespace production {

class StageBoxes : protected planning::ProductBoxes {
protected:
    // The stage's columns, and its parent's product and planned quantities,
    // into their boxes; each window fills what only it shows.
    void fillStageColumns(const StageView& s);
    // The product's descriptors beside TxtProductID; all of them emptied when
    // the box names no product.
    std::optional<ProductView> showProduct(db::Database& db);
    // The party's first work effort into TxtWorkEffortID; false (and the user
    // told) when the party has none.
    bool showPartyWorkEffort(core::AppContext& ctx);
    // Browse, Update and Cancel in one row.
    QHBoxLayout* commandButtons(QWidget* parent);
    // The pickers, Browse (the open work-effort list) and Cancel; Update is the window's.
    void connectButtons(core::AppContext& ctx, platform::Form& form);

    QLineEdit* TxtWorkEffortID = nullptr;
    QLineEdit* TxtAssignTo = nullptr;
    QPushButton* CmdBrowseAssignTo = nullptr;
    QLineEdit* TxtFixedAss = nullptr;
    QPushButton* CmdBrowseFixedAss = nullptr;
    QLineEdit* TxtPartOfWorkEffort = nullptr;
    QLineEdit* TxtName = nullptr;
    QPlainTextEdit* TxtDesc = nullptr;
    QLineEdit* TxtConID = nullptr;
    QLineEdit* TxtSpec = nullptr;
    QLineEdit* TxtQuanToProd = nullptr;
    QLineEdit* TxtQuanToProdCH = nullptr;
    QDateTimeEdit* TxtSchedStart = nullptr;
    QDateTimeEdit* TxtSchedComp = nullptr;
    QLineEdit* TxtInvAss = nullptr;
    QLineEdit* TxtBClass = nullptr;
    QRadioButton* Opt1 = nullptr;
    QGroupBox* FrameProcessPlan = nullptr;
    QLineEdit* TxtHours = nullptr;
    QLineEdit* TxtDollar = nullptr;
    controls::ButtonEx* CmdDetail = nullptr;
    controls::ButtonEx* CmdUpdate = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;
};

} // namespace production

#pragma once
// What the intake window and the defect window share: the work-effort, party,
// machine and product boxes, the pickers, the fill from the stage row and its
// parent, and the clearing of the lot boxes. Each window adds its own boxes
// and its own look-up and Update.
#include "core/AppContext.h"
#include "lookup/Lookup.h"
#include "platform/Form.h"
#include "production/StageRules.h"

#include <functional>

class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
namespace controls {
class ButtonEx;
}

namespace dyeing {

class InspectionFrame : public platform::Form, public lookup::LookupAsker {
    Q_OBJECT
public:
    explicit InspectionFrame(core::AppContext& ctx);

    void lookupAnswer(const lookup::LookupAnswer& answer) override;

protected:
    void onActivate() override;

    // The controls both windows have. `top` places the window's own boxes on the
    // id's row from column 2 on; `below` adds its own rows above the buttons.
    void buildSkeleton(const std::function<void(QGridLayout*, int row)>& top,
                       const std::function<void(QGridLayout*, int& row)>& below);
    virtual void lookUp() = 0;
    virtual void update() = 0;

    void fillText(const production::StageView& s);
    // Empties the lot boxes the clearing names (the product descriptors follow the product box).
    void bersih();
    // After a refused look-up: nothing of another lot stays in the window.
    void clearLot();
    QDate startDate() const;
    int levelOf() const;

    core::AppContext& ctx_;
    bool inLookUp_ = false;

    QLineEdit* TxtWorkEffortID = nullptr;
    QLineEdit* TxtAssignTo = nullptr;
    QPushButton* CmdBrowseAssignTo = nullptr;
    QLineEdit* TxtFixedAss = nullptr;
    QPushButton* CmdBrowseFixedAss = nullptr;
    QLineEdit* TxtPartOfWorkEffort = nullptr;
    QLineEdit* TxtName = nullptr;
    QPlainTextEdit* TxtDesc = nullptr;
    QLineEdit* TxtProductID = nullptr;
    QLineEdit* TxtProGrps = nullptr;
    QLineEdit* TxtProCount = nullptr;
    QLineEdit* TxtProLenght = nullptr;
    QLineEdit* TxtProColor = nullptr;
    QLineEdit* TxtConID = nullptr;
    QLineEdit* TxtSpec = nullptr;
    QLineEdit* TxtQuanToProd = nullptr;
    QLineEdit* TxtQuanToProdCH = nullptr;
    QDateEdit* TxtSchedStart = nullptr;
    QDateEdit* TxtSchedComp = nullptr;
    QLineEdit* TxtInvAss = nullptr;
    QLineEdit* TxtBClass = nullptr;
    QRadioButton* Opt1 = nullptr;
    QGroupBox* FrameProcessPlan = nullptr;
    QLineEdit* TxtHours = nullptr;
    QLineEdit* TxtDollar = nullptr;
    controls::ButtonEx* CmdDetail = nullptr;
    controls::ButtonEx* CmdUpdate = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;

private:
    void productLookUp();
    void partyLookUp();
};

// A refusal's box.
struct Refusal;
void showRefusal(core::AppContext& ctx, const Refusal& r);

} // namespace dyeing

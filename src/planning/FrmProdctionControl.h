#pragma once
// The production-control planning window: creates a work effort for a customer
// PO (the parent and its four stages), shows and changes a stored one, and
// cancels one (Cancel WE). The postings are the planning rules'; the window
// reads its boxes, calls them and tells the user.
//
// Openers that bring their own values (the dyeing-lot import) call
// prefillLot() after form("FrmProdctionControl") and before showing it.
#include "core/AppContext.h"
#include "lookup/Lookup.h"
#include "planning/PlanningPostings.h"
#include "planning/WorkEffortBoxes.h"
#include "planning/WorkEfforts.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
namespace controls {
class ButtonEx;
}

namespace planning {

class FrmProdctionControl : public platform::Form, public lookup::LookupAsker, protected PlannedBoxes {
    Q_OBJECT
public:
    explicit FrmProdctionControl(core::AppContext& ctx);

    enum class Mode { New, Existing };
    Mode mode() const { return mode_; }

    // The dyeing-lot import's values, written in its order: machine, id,
    // product, cheeses, description, the lot's kind; a special lot starts
    // dyeing at 19:00. Each write runs the box's own reaction.
    Q_INVOKABLE void prefillLot(const QString& machine, const QString& workEffortId, const QString& productId,
                                double cheeses, const QString& description, const QString& kind,
                                bool special);

    void lookupAnswer(const lookup::LookupAnswer& answer) override;

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void idCheck();
    void fillText(const StoredWorkEffort& w);
    void productLookUp();
    void conesTyped();
    void partyLookUp();
    void resetDates();
    void save();
    void lotOut();
    void browseOpenWorkEfforts();
    WorkEffortInput input() const;
    void setToday(QDateTimeEdit* e);
    void refused(const PlanningRefused& r);

    core::AppContext& ctx_;
    Mode mode_ = Mode::New;
    std::optional<StoredWorkEffort> shown_; // the stored work effort as the boxes show it
    QTime shownStartTime_; // the start time beside it: a change moves the start only when changed
    bool customerPicked_ = false;
    QString nextTerms_;
    ConeWeights weights_;
    bool assignFound_ = false;

    QLineEdit* TxtConID = nullptr;
    // Hidden: the system fills and reads them, the user never sees them.
    QLineEdit* TxtKd_Cust_Priroritas = nullptr;
    QTimeEdit* Picker_DateTime = nullptr;
    QLineEdit* Txt_DateTime = nullptr;
    QLineEdit* Txt_DateTime2 = nullptr;
    QLineEdit* TxtSpecTerms = nullptr;
    QLineEdit* TxtInvProd = nullptr;
    QLineEdit* TxtType = nullptr;
    QLineEdit* TxtProductID_2 = nullptr;
    QLineEdit* Txt_Control = nullptr;

    QPushButton* CmdBrwMtrl = nullptr;
    controls::ButtonEx* CmdDetail = nullptr;
    controls::ButtonEx* CmdUpdate = nullptr;
    controls::ButtonEx* CmdCancel = nullptr;
    controls::ButtonEx* CmdLotOut = nullptr;
};

} // namespace planning

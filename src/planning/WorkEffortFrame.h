#pragma once
// The frame the sub and the special work-effort windows share: one work effort
// shown in boxes, found by its id, by a party or through the open work-effort
// list, with its product's details and the cone to cheese conversion.
#include "core/AppContext.h"
#include "lookup/Lookup.h"
#include "planning/PlanningPostings.h"
#include "planning/WorkEffortBoxes.h"
#include "planning/WorkEfforts.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace controls {
class ButtonEx;
}

namespace planning {

class WorkEffortFrame : public platform::Form, public lookup::LookupAsker, protected PlannedBoxes {
    Q_OBJECT
public:
    // What the id in TxtWorkEffortID is to the window: nothing it admitted, a
    // new work effort (production control only) or a stored one it shows.
    enum class Shown { None, New, Stored };
    Shown shown() const { return shown_; }

    void lookupAnswer(const lookup::LookupAnswer& answer) override;

protected:
    explicit WorkEffortFrame(core::AppContext& ctx);

    // Builds the shared boxes; returns the grid and the next free row of it.
    QGridLayout* buildFrame(int& row, int fixedAssetRequest);
    QPushButton* button(const char* name, const char* caption);
    controls::ButtonEx* commandButton(const char* name, const char* caption);
    void onActivate() override;

    bool levelOne() const;
    // The id the look-up admitted, when the box still holds it.
    bool holdsAdmittedId() const;
    void idCheck();
    void resetDates();
    void proposeNextId();
    // The open work-effort list (stage tracking's FrmProdutionList) answers
    // through lookupAnswer() with the box TxtWorkEffortID.
    void browseOpenWorkEfforts();
    WorkEffortInput input() const;
    void databaseError(const db::Error& e, const QString& what);

    core::AppContext& ctx_;
    // The row of TxtMaterial, where a window adds the material's picker button.
    QHBoxLayout* materialRow_ = nullptr;
    Shown shown_ = Shown::None;
    std::optional<StoredWorkEffort> stored_; // Shown::Stored: the work effort as the boxes show it
    QString admittedId_;
    ConeWeights weights_;

private:
    void fillText(const StoredWorkEffort& w);
    void productLookUp();
    void conesTyped();
    void showCheeses(const std::optional<double>& chis);
    void partyLookUp();
    void notFound();
};

} // namespace planning

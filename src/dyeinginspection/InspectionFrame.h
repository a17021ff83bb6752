#pragma once
// What the intake window and the defect window share: the work-effort, party,
// machine and product boxes, the pickers, the fill from the stage row and its
// parent, and the clearing of the lot boxes. Each window adds its own boxes
// and its own look-up and Update.
#include "core/AppContext.h"
#include "lookup/Lookup.h"
#include "platform/Form.h"
#include "production/StageBoxes.h"
#include "production/StageRules.h"

#include <functional>

class QGridLayout;

namespace dyeing {

class InspectionFrame : public platform::Form, public lookup::LookupAsker, protected production::StageBoxes {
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
};

// A refusal's box.
struct Refusal;
void showRefusal(core::AppContext& ctx, const Refusal& r);

} // namespace dyeing

#pragma once
#include "admin/ProgramControl.h"
#include "core/AppContext.h"
#include "platform/Form.h"

#include <QString>
#include <array>

class QCheckBox;

namespace controls {
class ButtonEx;
}

namespace core {

// "Program Control": every ProgramControl row as a check box; "Update" writes
// the boxes back.
class Frm_PrgCtrl : public platform::Form {
    Q_OBJECT
public:
    static constexpr int kBoxes = 71;
    explicit Frm_PrgCtrl(AppContext& ctx);

    // Box k (1 to 71).
    QCheckBox* box(int k) const { return Check1[size_t(k - 1)]; }

protected:
    void onLoad() override;

private:
    void fill();
    void update();
    AppContext& ctx_;
    std::array<QCheckBox*, kBoxes> Check1{};
    // The row each box was loaded from, as it was then.
    std::array<admin::ProgramSwitch, kBoxes> loaded_;
    int rowCount_ = 0; // boxes beyond it have no row: Update never writes them
    controls::ButtonEx* CmdUpdate = nullptr;
};

} // namespace core

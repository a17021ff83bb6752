#pragma once
// "BackUp Beginning Stock": the launcher of the three backup steps.
#include "core/AppContext.h"
#include "platform/Form.h"

#include <array>

class QLabel;
class QPushButton;

namespace inventory {

class FrmProsesBckp : public platform::Form {
    Q_OBJECT
public:
    explicit FrmProsesBckp(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    core::AppContext& ctx_;
    std::array<QPushButton*, 3> steps_{};
    std::array<QLabel*, 3> active_{};
};

} // namespace inventory

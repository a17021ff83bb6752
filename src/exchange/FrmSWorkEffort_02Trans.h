#pragma once
// Stages every unfinished stage work effort, with its parent's product, for the
// dyeing-machine system: by the button, or by itself two seconds after opening.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace exchange {

class FrmSWorkEffort_02Trans : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSWorkEffort_02Trans(core::AppContext& ctx);
    ~FrmSWorkEffort_02Trans() override;

protected:
    void onLoad() override;

private:
    void copy();
    void tick();
    int sourceCount();

    core::AppContext& ctx_;
    std::unique_ptr<platform::Timer> Timer1;
    bool running_ = false;
    QPushButton* Command1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
};

} // namespace exchange

#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

#include <memory>

class QLabel;

namespace core {

// The splash window: three seconds, then the main window and the sign-in.
class FrmSplash : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSplash(AppContext& ctx);
    ~FrmSplash() override;

    // Label1's next width in twips, from its current one.
    static int nextLabelWidth(int currentTwips);
    int label1WidthTwips() const { return label1Width_; }

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent*) override {} // keys change nothing
    bool onUnload() override;

private:
    void growLabel();
    void blink();
    void handOver();

    AppContext& ctx_;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    int label1Width_ = 100;
    bool closing_ = false;
    std::unique_ptr<platform::Timer> Timer1, Timer2, Timer3;
};

} // namespace core

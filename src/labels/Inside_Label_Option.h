#pragma once
// The label menu: one button for each label entry window, each opened modally
// in its mode. The access dialog sets Lbl_IL to the admitted user and shows it.
#include "core/AppContext.h"
#include "platform/Form.h"

namespace labels {

class Inside_Label_Option : public platform::Form {
    Q_OBJECT
public:
    explicit Inside_Label_Option(core::AppContext& ctx) : ctx_(ctx) {}

protected:
    void onLoad() override;

private:
    struct Preset {
        const char* control;
        const char* property;
        QVariant value;
    };
    void openEntry(const QString& window, const std::vector<Preset>& presets);
    core::AppContext& ctx_;
};

} // namespace labels

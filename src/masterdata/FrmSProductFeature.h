/*
 * Declares the entry window for a single feature; its two string properties are its input.
 */
#pragma once
// "Procuct Feature": adds or replaces one feature of a group.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QTextEdit;

namespace masterdata {

class FrmSProductFeature : public platform::Form {
    Q_OBJECT
    Q_PROPERTY(QString StrProductFeatureID MEMBER StrProductFeatureID)
    Q_PROPERTY(QString StrProductID MEMBER StrProductID)
public:
    explicit FrmSProductFeature(core::AppContext& ctx);
    // Group key the feature is saved under. Like StrProductID it starts empty and is not checked
    // here before being passed on.
    QString StrProductFeatureID;
    QString StrProductID;

protected:
    void onLoad() override;
    bool onUnload() override;

private:
    void ok();
    core::AppContext& ctx_;
    QComboBox* CboProductFeat = nullptr;
    QTextEdit* TxtDescription = nullptr;
};

} // namespace masterdata

#pragma once
// "List Product Features": the features of one group, read only.
#include "core/AppContext.h"
#include "platform/Form.h"

class QStandardItemModel;

namespace masterdata {

class FrmSProductFeatureList : public platform::Form {
    Q_OBJECT
    Q_PROPERTY(QString StrProductFeatureID MEMBER StrProductFeatureID)
public:
    explicit FrmSProductFeatureList(core::AppContext& ctx);
    QString StrProductFeatureID;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    core::AppContext& ctx_;
    QStandardItemModel* model_ = nullptr;
};

} // namespace masterdata

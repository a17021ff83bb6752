#pragma once
// "Check Product" (the older one): a product traced through its part to the
// first inventory item with a status.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLineEdit;

namespace masterdata {

class FrmCheckSProduct : public platform::Form {
    Q_OBJECT
public:
    explicit FrmCheckSProduct(core::AppContext& ctx);
    static inline const QString kEmpty = QStringLiteral("Product ID can't null");
    static inline const QString kNotFound = QStringLiteral("Product ID Not Found ");

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void browse();
    void nameOf(const QString& code);
    void cmdCheck();
    core::AppContext& ctx_;
    QLineEdit* TxtProductID = nullptr;
    QLineEdit* TxtProductName = nullptr;
};

} // namespace masterdata

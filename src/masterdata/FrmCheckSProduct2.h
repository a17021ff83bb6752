#pragma once
// "Check Product": what the system knows of one thread product: its attributes,
// the open work efforts producing it and the quantity open on "SO/" orders.
#include "core/AppContext.h"
#include "platform/Form.h"

#include <QHash>

class QLineEdit;
class QListWidget;

namespace masterdata {

class FrmCheckSProduct2 : public platform::Form {
    Q_OBJECT
public:
    explicit FrmCheckSProduct2(core::AppContext& ctx);
    static inline const QString kNotFound = QStringLiteral("Product ID not Found");

protected:
    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void changed(const QString& code);
    void lookUp(const QString& code);
    void kosong();
    QLineEdit* box(const QString& name) const { return boxes_.value(name); }
    core::AppContext& ctx_;
    QLineEdit* TxtProductID = nullptr;
    QListWidget* List1 = nullptr;
    QHash<QString, QLineEdit*> boxes_;
};

} // namespace masterdata

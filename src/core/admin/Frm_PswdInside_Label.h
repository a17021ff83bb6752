#pragma once
// The access dialog. Its mode is the public variable `secure` ("Inspeksi",
// "Invoice", "Dyeing"), set by the opener before it loads.
//  - "Inspeksi": a grant opens the inside-label menu (Inside_Label_Option) with
//    the vouching user's ID, in upper case, in its label Lbl_IL.
//  - "Dyeing": a grant opens the dyeing-material window (FrmMaterial) captioned
//    "Pengambilan Material" with its picture Image2 hidden; the dialog closes
//    when that window returns.
//  - "Invoice": the grant (user and count) goes back to the window that asked,
//    which unlocks its own function: askAccess() returns it.
#include "core/AppContext.h"
#include "platform/Form.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace core {

struct AccessGrant {
    QString userId;   // as typed
    qint64 count = 0; // "Invoice": the number of edits granted
};

class Frm_PswdInside_Label : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_PswdInside_Label(AppContext& ctx);
    const std::optional<AccessGrant>& grant() const { return grant_; }

protected:
    void onLoad() override;

private:
    void ok();

    AppContext& ctx_;
    QString secure_;
    std::optional<AccessGrant> grant_;
    QLineEdit* Txt_User = nullptr;
    QLineEdit* Txt_Pass = nullptr;
    QLineEdit* Txt_For = nullptr;
};

// The captions of the two functions of the mode "Invoice".
inline const QString kInvoiceAccessCaption = QStringLiteral("Invoice Security Access..");
inline const QString kCustomerAccessCaption = QStringLiteral("Master Customer Security Access..");

// Shows the dialog modally in the mode `secure`; for "Invoice" with `caption`,
// the labels "Acc. name" and "Acc. Password" and the count box. Returns the
// grant, or nothing when the dialog closed without one.
std::optional<AccessGrant> askAccess(AppContext& ctx, const QString& secure, const QString& caption = {});

} // namespace core

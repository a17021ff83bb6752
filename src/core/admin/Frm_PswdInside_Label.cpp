/*
 * Asks for a user ID and password, has admin::checkAccess judge them and carries out what the
 * dialog's mode allows. askAccess presets the mode and captions, shows the dialog modally and
 * returns the grant it left behind. onLoad builds the controls and copies the mode into secure_,
 * so the mode has to be set before the form loads. ok() turns the verdict into a message, a close
 * or a grant; "Invoice" and "Dyeing" store the grant, while "Inspeksi" only hands the user ID to
 * the menu it opens.
 */
#include "admin/Frm_PswdInside_Label.h"

#include "admin/Access.h"
#include "admin/Users.h"
#include "controls/ButtonEx.h"
#include "controls/Holds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace core {

Frm_PswdInside_Label::Frm_PswdInside_Label(AppContext& ctx) : ctx_(ctx) {}

void Frm_PswdInside_Label::onLoad() {
    setWindowTitle(QStringLiteral("Inside Label Security Access ..."));
    auto* grid = new QGridLayout(this);
    // The object names matter: askAccess presets the texts of Label1 and Label2 by name, and ok()
    // finds the box to focus in the same way.
    auto label = [&](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* Label1 = label("Label1", QStringLiteral("User ID"));
    auto* Label2 = label("Label2", QStringLiteral("Password"));
    auto* Label3 = label("Label3", QStringLiteral("For"));
    auto* Label4 = label("Label4", QStringLiteral("Item"));
    Txt_User = new QLineEdit(this);
    Txt_User->setObjectName(QStringLiteral("Txt_User"));
    Txt_Pass = new QLineEdit(this);
    Txt_Pass->setObjectName(QStringLiteral("Txt_Pass"));
    Txt_Pass->setEchoMode(QLineEdit::Password);
    // The property takes a character code; 42 is the asterisk.
    Txt_Pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Starts at "0" because ok() passes this text to checkAccess in every mode, even when the box
    // is hidden.
    Txt_For = new QLineEdit(QStringLiteral("0"), this);
    Txt_For->setObjectName(QStringLiteral("Txt_For"));
    holdsColumn(*Txt_User, QStringLiteral("TblUser"), QStringLiteral("UserID"));
    platform::holdsValuesOf(*Txt_Pass, admin::kTypedPassword);
    platform::holdsFigure(*Txt_For, platform::Figure::Count); // the invoice edits granted
    auto* Cmd_OK = new controls::ButtonEx(QStringLiteral("OK"), this);
    Cmd_OK->setObjectName(QStringLiteral("Cmd_OK"));
    auto* Cmd_Cancel = new controls::ButtonEx(QStringLiteral("Cancel"), this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Txt_User, 0, 1, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Txt_Pass, 1, 1, 1, 3);
    grid->addWidget(Label3, 2, 0);
    // The count and its unit side by side.
    auto* count = new QHBoxLayout;
    count->addWidget(Txt_For);
    count->addWidget(Label4);
    grid->addLayout(count, 2, 1, 1, 3);
    // The buttons of the row side by side.
    auto* commands = new QHBoxLayout;
    commands->addWidget(Cmd_OK);
    commands->addWidget(Cmd_Cancel);
    grid->addLayout(commands, 3, 2, 1, 2);

    // Read once, here; changing the property after loading has no effect on ok().
    secure_ = property("secure").toString();
    const bool countBox = secure_ == QLatin1String("Invoice");
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Txt_For})
        w->setVisible(countBox);
    connect(Txt_Pass, &QLineEdit::returnPressed, this, &Frm_PswdInside_Label::ok);
    connect(Cmd_OK, &QAbstractButton::clicked, this, &Frm_PswdInside_Label::ok);
    // Closes without touching grant_, so askAccess returns nothing.
    connect(Cmd_Cancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

void Frm_PswdInside_Label::ok() {
    using Kind = admin::AccessVerdict::Kind;
    admin::AccessVerdict v;
    try {
        v = admin::checkAccess(ctx_.db, secure_, Txt_User->text(), Txt_Pass->text(), Txt_For->text());
    } catch (const db::Error& e) {
        // The dialog stays open after a database error, with the typed text in place for another
        // try.
        ctx_.ui.message(e.message(), QStringLiteral("Failed"), platform::Icon::Stop);
        return;
    }
    switch (v.kind) {
    case Kind::Nothing:
        return;
    case Kind::Retry:
        ctx_.ui.message(v.text, v.title, v.icon);
        // v.focus holds the object name of a line edit; if none has that name, the focus stays
        // where it is.
        if (auto* box = findChild<QLineEdit*>(v.focus)) box->setFocus();
        return;
    case Kind::Refuse:
        ctx_.ui.message(v.text, v.title, v.icon);
        // grant_ is still empty at this point, so to the caller a refusal looks the same as
        // Cancel.
        unloadForm();
        return;
    case Kind::CloseSilently:
        unloadForm();
        return;
    case Kind::Grant:
        // Only Grant gets past the switch; the other kinds return inside it.
        break;
    }

    if (secure_ == QLatin1String("Inspeksi")) {
        platform::Form* menu = ctx_.windows.form(QStringLiteral("Inside_Label_Option"));
        // The menu is fetched and preset while this dialog is still open, but shown only after it
        // has closed, so the two are not stacked. If the menu cannot be had, the dialog simply
        // closes.
        if (menu) menu->presetControl(QStringLiteral("Lbl_IL"), "text", v.userId.toUpper());
        unloadForm();
        if (menu) ctx_.windows.showModal(menu);
    } else if (secure_ == QLatin1String("Invoice")) {
        // The caption tells which function the asker guards; any other caption grants nothing.
        if (windowTitle() != kInvoiceAccessCaption && windowTitle() != kCustomerAccessCaption) return;
        // Stored before the close, because askAccess reads it as soon as showModal returns.
        grant_ = AccessGrant{v.userId, v.count};
        unloadForm();
    } else if (secure_ == QLatin1String("Dyeing")) {
        // The count has no meaning in this mode, hence 0. The material window runs modally on top
        // of this dialog, which closes afterwards, or at once if that window cannot be had.
        grant_ = AccessGrant{v.userId, 0};
        if (platform::Form* material = ctx_.windows.form(QStringLiteral("FrmMaterial"))) {
            material->presetCaption(QStringLiteral("Pengambilan Material"));
            material->presetControl(QStringLiteral("Image2"), "visible", false);
            ctx_.windows.showModal(material);
        }
        unloadForm();
    }
}

std::optional<AccessGrant> askAccess(AppContext& ctx, const QString& secure, const QString& caption) {
    // A QPointer turns null if the form is deleted while it is shown, so the last line then
    // returns nothing instead of reading a dead object.
    QPointer<Frm_PswdInside_Label> f =
        ctx.windows.form<Frm_PswdInside_Label>(QStringLiteral("Frm_PswdInside_Label"));
    if (!f) return std::nullopt;
    f->presetVariable("secure", secure);
    if (!caption.isEmpty()) f->presetCaption(caption);
    if (secure == QLatin1String("Invoice")) {
        f->presetControl(QStringLiteral("Label1"), "text", QStringLiteral("Acc. name"));
        f->presetControl(QStringLiteral("Label2"), "text", QStringLiteral("Acc. Password"));
    }
    ctx.windows.showModal(f);
    return f ? f->grant() : std::nullopt;
}

} // namespace core

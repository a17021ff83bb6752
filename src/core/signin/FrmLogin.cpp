#include "signin/FrmLogin.h"

#include "admin/Users.h"
#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "signin/SignIn.h"

#include <QLabel>
#include <QLineEdit>

namespace core {

using platform::twipsToPixels;

namespace {
QRect twips(int l, int t, int w, int h) {
    return QRect(twipsToPixels(l), twipsToPixels(t), twipsToPixels(w), twipsToPixels(h));
}
} // namespace

FrmLogin::FrmLogin(AppContext& ctx) : ctx_(ctx) {
    // No title text and no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FrmLogin::onLoad() {
    setFixedClientTwips(4230, 2835);
    auto* Label3 = new QLabel(QStringLiteral("Please enter user and password to Log on"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twips(240, 240, 3800, 255));
    auto* Label4 = new QLabel(QStringLiteral("Username"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(twips(240, 780, 1000, 285));
    TxtUser = new QLineEdit(this);
    TxtUser->setObjectName(QStringLiteral("TxtUser"));
    TxtUser->setGeometry(twips(1320, 720, 2655, 315));
    auto* Label5 = new QLabel(QStringLiteral("Password"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(twips(240, 1260, 1000, 285));
    TxtPass = new QLineEdit(this);
    TxtPass->setObjectName(QStringLiteral("TxtPass"));
    TxtPass->setGeometry(twips(1320, 1200, 2655, 315));
    TxtPass->setEchoMode(QLineEdit::Password);
    TxtPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    holdsColumn(*TxtUser, QStringLiteral("TblUser"), QStringLiteral("UserID"));
    platform::holdsValuesOf(*TxtPass, admin::kTypedPassword);
    Command1 = new controls::ButtonEx(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(1320, 1920, 1215, 495));
    Command2 = new controls::ButtonEx(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips(2760, 1920, 1215, 495));
    setTabOrder(TxtUser, TxtPass);
    setTabOrder(TxtPass, Command1);
    setTabOrder(Command1, Command2);

    connect(TxtUser, &QLineEdit::returnPressed, this, [this] { TxtPass->setFocus(); });
    connect(TxtPass, &QLineEdit::returnPressed, this, &FrmLogin::signIn); // whatever the OK button's state
    connect(TxtUser, &QLineEdit::textChanged, this, &FrmLogin::updateOk);
    connect(TxtPass, &QLineEdit::textChanged, this, &FrmLogin::updateOk);
    connect(Command1, &QAbstractButton::clicked, this, &FrmLogin::signIn);
    connect(Command2, &QAbstractButton::clicked, this, &FrmLogin::cancel);
    TxtUser->setFocus();
}

void FrmLogin::updateOk() {
    Command1->setEnabled(!TxtUser->text().isEmpty() && !TxtPass->text().isEmpty());
}

void FrmLogin::signIn() {
    using Outcome = signin::SignInResult::Outcome;
    const QString user = TxtUser->text();
    signin::SignInResult r;
    try {
        r = signin::checkSignIn(ctx_.db, user, TxtPass->text());
        switch (r.outcome) {
        case Outcome::UserNotFound:
            ctx_.ui.message(QStringLiteral("User not Found"), QStringLiteral("Login Failed"),
                            platform::Icon::Stop);
            retype(TxtUser);
            return;
        case Outcome::IncorrectPassword:
            ctx_.ui.message(QStringLiteral("Incorrect Password"), QStringLiteral("Login Failed"),
                            platform::Icon::Stop);
            retype(TxtPass);
            return;
        case Outcome::NoDivisionLevel:
            ctx_.ui.message(QStringLiteral("The division \"%1\" of this user has no rights level. "
                                           "Ask the administrator to set it up.")
                                .arg(r.division),
                            QStringLiteral("Login Failed"), platform::Icon::Stop);
            return;
        case Outcome::SignedIn:
            break;
        }
        signin::recordSignIn(ctx_.db, user, ctx_.clock.now());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Login Failed"), platform::Icon::Stop);
        return;
    }
    ctx_.session.CurrentUserID = user;
    ctx_.session.CurrentDivision = r.division;
    ctx_.session.CurrentDivisionID = r.level;
    closing_ = true;
    unloadForm();
    if (auto* target =
            dynamic_cast<signin::MenuGroupTarget*>(ctx_.windows.existing(QStringLiteral("FrmMain"))))
        signin::applySignInMenus(*target, r.level);
}

// After a refusal the user types again where the fault was, over the old text.
void FrmLogin::retype(QLineEdit* box) {
    activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void FrmLogin::cancel() {
    if (ctx_.ui.message(QStringLiteral("Are you sure ?"), {}, platform::Icon::Question,
                        platform::Buttons::YesNo) == platform::Answer::Yes) {
        closing_ = true;
        ctx_.windows.endProgram(0);
    }
}

// Neither Escape nor the window system closes the sign-in: only OK or Cancel.
bool FrmLogin::onUnload() {
    return closing_ || ctx_.windows.programEnded();
}

} // namespace core

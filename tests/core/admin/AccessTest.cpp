/*
 * Checks who may enter which function, first by calling checkAccess with a mode, user, password
 * and count, then through the Frm_PswdInside_Label dialog, which takes its mode from the "secure"
 * property. The fixture fills TblUser before each test, and the expected verdicts follow from the
 * divisi and Status of those rows. The dialog tests set the mode before the window opens, type
 * into its boxes and then look at what was shown and whether the dialog unloaded. The last test
 * asks through askAccess, so its onShow handlers, which play the user, must be registered before
 * each ask.
 */
#include "admin/Access.h"
#include "AppTest.h"
#include "TypedQuantities.h"
#include "admin/Frm_PswdInside_Label.h"

#include <QLabel>
#include <QLineEdit>

using namespace testsupport;
using Kind = core::admin::AccessVerdict::Kind;

namespace {

// Users come as an accepted one beside near misses: insp0 fails by Status, Insp by the capital in
// divisi. IDs are found whatever their case, so a new row needs an ID that differs from the others
// by more than its case.
class Access : public AppTest {
protected:
    Access() {
        const char* rows[][4] = {
            {"insp1", "pw", "inspection", "1"}, {"insp0", "pw", "inspection", "0"},
            {"Insp", "pw", "Inspection", "1"},  {"sales2", "pw", "sales", "2"},
            {"sales0", "pw", "sales", "0"},     {"SalesCap", "pw", "Sales", "2"},
            {"dye3", "pw", "PC", "3"},          {"dye2", "pw", "dyeing", "2"},
            {"dyeA", "pw", "dyeing", "A"},
        };
        for (const auto& r : rows)
            db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, ?, ?, ?)",
                      {r[0], r[1], r[2], r[3]});
        // The NULL is written into the statement because the table above binds each value as text.
        // The Dyeing case with user nopw and an empty password relies on it: a missing password
        // must not match an empty one.
        db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('nopw', NULL, 'PC', '3')");
    }
};

// User IDs match in either case, while passwords, divisions and mode names must match exactly:
// INSP1 is granted as insp1, but the password PW, the division Inspection and the mode dyeing are
// not accepted. Quotes typed as user or password are compared as plain text and match no row. For
// an invoice the division and Status refusals differ in their code line, " 02" against " 03".
TEST_F(Access, EveryModeDivisionStatusAndPassword) {
    struct Case {
        const char *mode, *user, *pass, *count;
        Kind kind;
        const char* line; // the message's first line, or its code line for a refusal
        // Compared for a grant only; in the other rows the 0 is a filler.
        qint64 granted;
    } cases[] = {
        {"Inspeksi", "insp1", "pw", "0", Kind::Grant, "", 0},
        {"Inspeksi", "INSP1", "pw", "0", Kind::Grant, "", 0},
        {"Inspeksi", "insp1", "PW", "0", Kind::Retry, "Password salah, ulangi...!", 0},
        {"Inspeksi", "ghost", "pw", "0", Kind::Retry, "User ID tidak ada, ulangi...!", 0},
        {"Inspeksi", "insp0", "pw", "0", Kind::Refuse, " ", 0},
        {"Inspeksi", "Insp", "pw", "0", Kind::Refuse, " ", 0},
        {"Inspeksi", "sales2", "pw", "0", Kind::Refuse, " ", 0},
        {"Invoice", "sales2", "pw", "3", Kind::Grant, "", 3},
        {"Invoice", "sales2", "pw", "2", Kind::Grant, "", 2},
        {"Invoice", "sales2", "pw", " 4 ", Kind::Grant, "", 4},
        {"Invoice", "sales2", "pw", "0", Kind::CloseSilently, "", 0},
        {"Invoice", "sales2", "pw", "-4", Kind::CloseSilently, "", 0},
        {"Invoice", "sales0", "pw", "3", Kind::Refuse, " 03", 0},
        {"Invoice", "SalesCap", "pw", "3", Kind::Refuse, " 02", 0},
        {"Invoice", "dye3", "pw", "3", Kind::Refuse, " 02", 0},
        {"Invoice", "ghost", "pw", "3", Kind::Retry, "UserID Not Found... ", 0},
        {"Invoice", "sales2", "x", "3", Kind::Retry, "Invalid Password... ", 0},
        {"Dyeing", "dye3", "pw", "0", Kind::Grant, "", 0},
        {"Dyeing", "dyeA", "pw", "0", Kind::Grant, "", 0}, // "A" does not sort before "3"
        {"Dyeing", "dye2", "pw", "0", Kind::Retry, "Invalid ACCESS... ", 0},
        {"Dyeing", "insp1", "pw", "0", Kind::Retry, "Invalid ACCESS... ", 0},
        {"Dyeing", "dye3", "PW", "0", Kind::Retry, "UserID or Password Invalid... ", 0},
        {"Dyeing", "nopw", "", "0", Kind::Retry, "UserID or Password Invalid... ", 0},
        {"Dyeing", "x' OR '1'='1", "x' OR '1'='1", "0", Kind::Retry, "UserID or Password Invalid... ", 0},
        {"Dyeing", "dye3' --", "", "0", Kind::Retry, "UserID or Password Invalid... ", 0},
        {"Dyeing", "dye3", "' OR ''='", "0", Kind::Retry, "UserID or Password Invalid... ", 0},
        {"dyeing", "dye3", "pw", "0", Kind::Nothing, "", 0},
        {"", "dye3", "pw", "0", Kind::Nothing, "", 0},
    };
    // Each verdict promises different fields, so only those are compared: a refusal its code line
    // and title, a retry its first line, a grant the user and count. For CloseSilently and Nothing
    // the kind alone is checked.
    for (const auto& c : cases) {
        const auto v = core::admin::checkAccess(db(), c.mode, c.user, c.pass, c.count);
        const std::string what = std::string(c.mode) + " " + c.user + " " + c.pass + " " + c.count;
        EXPECT_EQ(v.kind, c.kind) << what;
        // Splitting an empty text still gives one empty element, so lines[0] exists even if a
        // retry came back without text.
        const QStringList lines = v.text.split("\r\n");
        if (c.kind == Kind::Refuse) {
            // The assertion stops the test before lines[4] is read from a shorter list. The
            // refusal has its code on the fifth of seven lines, as the whole text further down
            // shows.
            ASSERT_EQ(lines.size(), 7) << what;
            EXPECT_EQ(lines[4], c.line) << what;
            EXPECT_EQ(v.title, "Failed");
        } else if (c.kind == Kind::Retry) {
            EXPECT_EQ(lines[0], c.line) << what;
        } else if (c.kind == Kind::Grant) {
            // The user comes back as typed, not as stored: INSP1 is expected as INSP1 although the
            // row holds insp1.
            EXPECT_EQ(v.userId, c.user) << what;
            EXPECT_EQ(v.count, c.granted) << what;
        }
    }
    // The count read whole, as every typed figure is: a text that is no count is
    // told, naming it and why, and the dialog stays open at the count box.
    const struct {
        // None of these yields a count, and so each leads to a retry. That differs from "0" and
        // "-4" above, which are whole numbers and close the dialog silently.
        const char* count;
        const char* told;
    } counts[] = {
        {"2.5", "The number of items: \"2.5\" is not a count: a count is a whole number"},
        {" 12,5 ", "The number of items: \"12,5\" is not a number: the decimal point is \".\""},
        {"1,500", "The number of items: \"1,500\" is not a number: the decimal point is \".\", and a figure "
                  "has no thousands separator"},
        {"3 kali", "The number of items: \"3 kali\" is not a number: a figure is its digits alone"},
        {"many", "The number of items: \"many\" is not a number"},
        {"", "The number of items: \"\" is not a number: the box is empty"},
        {"1e400", "The number of items: \"1e400\" is not a count"},
        {"NaN", "The number of items: \"NaN\" is not a count"},
        {"1e10", "The number of items: \"1e10\" is not a count"},
    };
    // User and password are ones that the Invoice mode grants, so the count alone decides the
    // verdict.
    for (const auto& c : counts) {
        const auto v = core::admin::checkAccess(db(), "Invoice", "sales2", "pw", c.count);
        EXPECT_EQ(v.kind, Kind::Retry) << c.count;
        // Only the start is compared, which leaves the text free to go on after the reason.
        EXPECT_TRUE(v.text.startsWith(QLatin1String(c.told))) << c.count << ": " << v.text.toStdString();
        EXPECT_EQ(v.focus, "Txt_For") << c.count;
    }
    // Whole texts of a refusal and of a notice.
    EXPECT_EQ(
        core::admin::checkAccess(db(), "Invoice", "sales0", "pw", "1").text,
        "Anda tidak mempunyai hak akses\r\nuntuk mengedit invoice ...!\r\nketerangan lebih lanjut silahkan "
        "hubungi :\r\nManager/Supervisor/Admin\r\n 03\r\nAdmin by \r\n-RUDOK-");
    // A wrong password is answered with a notice that has its own code line, " 01", and an
    // information icon. Its layout differs from the refusal's, so the two texts are pinned
    // separately.
    const auto notice = core::admin::checkAccess(db(), "Invoice", "sales2", "x", "1");
    EXPECT_EQ(notice.text,
              "Invalid Password... \r\n\r\nPlease, Contact your Manager/Supervisor/Admin\r\n \r\n 01"
              "\r\n    Admin  by\r\n    - RUDOK -");
    EXPECT_EQ(notice.title, "mo nginformasiin nich..");
    EXPECT_EQ(notice.icon, platform::Icon::Information);
}

// Stand-ins for the guarded windows of other subsystems.
class Guarded : public platform::Form {
public:
    // The label belongs to the form, which deletes it. Its object name is what lets the program
    // and the tests find it, so it must equal the name the opening code looks for.
    explicit Guarded(const char* child) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(child));
    }
};

TEST_F(Access, InsideLabelsGetTheVouchingUserInUpperCase) {
    windows().registerForm("Inside_Label_Option", [] { return new Guarded("Lbl_IL"); });
    auto* dialog = windows().form("Frm_PswdInside_Label");
    // The mode has to be set before the window opens; under Inspeksi the count box is expected
    // hidden, under Invoice visible.
    dialog->setProperty("secure", "Inspeksi");
    open("Frm_PswdInside_Label");
    EXPECT_EQ(dialog->windowTitle(), "Inside Label Security Access ...");
    EXPECT_TRUE(control<QWidget>(dialog, "Txt_For")->isHidden());
    type(dialog, "Txt_User", "insp1");
    // The password is still empty here, so a check run by this key would have left a notice
    // behind.
    pressKey(dialog, "Txt_User", Qt::Key_Return);
    EXPECT_TRUE(ui().boxes().empty()) << "Enter in the user box does nothing";
    type(dialog, "Txt_Pass", "pw");
    QString handed;
    bool dialogClosed = false;
    // Both values are taken while the target window is being shown. Read after the key press, they
    // could not tell whether the dialog had closed before or after that moment.
    windows().onShow("Inside_Label_Option", [&](platform::Form& f) {
        handed = text(&f, "Lbl_IL");
        dialogClosed = dialog->isUnloaded();
    });
    pressKey(dialog, "Txt_Pass", Qt::Key_Return);
    EXPECT_EQ(handed, "INSP1");
    EXPECT_TRUE(dialogClosed);
}

// A dyeing user with Status 2 gets a notice and may type again, while an inspection user with
// Status 0 is refused and loses the dialog.
TEST_F(Access, RefusalClosesTheDialogAndNoticesKeepItOpen) {
    auto* dialog = windows().form("Frm_PswdInside_Label");
    dialog->setProperty("secure", "Dyeing");
    open("Frm_PswdInside_Label");
    type(dialog, "Txt_User", "dye2");
    type(dialog, "Txt_Pass", "pw");
    click(dialog, "Cmd_OK");
    EXPECT_FALSE(dialog->isUnloaded());
    EXPECT_EQ(lastBox().icon, platform::Icon::Exclamation);

    // The notice left the dialog loaded, so it is unloaded by hand before the same form is opened
    // under another mode.
    dialog->forceUnload();
    auto* insp = windows().form("Frm_PswdInside_Label");
    insp->setProperty("secure", "Inspeksi");
    open("Frm_PswdInside_Label");
    type(insp, "Txt_User", "insp0");
    type(insp, "Txt_Pass", "pw");
    click(insp, "Cmd_OK");
    EXPECT_TRUE(
        lastBox().text.startsWith("Anda tidak mempunyai hak akses\r\nuntuk membuat Inside Label ...!"));
    EXPECT_TRUE(insp->isUnloaded());
}

TEST_F(Access, DyeingMaterialOpensFromTheDialog) {
    windows().registerForm("FrmMaterial", [] { return new Guarded("Image2"); });
    auto* dialog = windows().form("Frm_PswdInside_Label");
    dialog->setProperty("secure", "Dyeing");
    open("Frm_PswdInside_Label");
    type(dialog, "Txt_User", "dye3");
    type(dialog, "Txt_Pass", "pw");
    // The flag proves that the handler ran; without it the expectations inside could be skipped
    // unnoticed.
    bool shown = false;
    windows().onShow("FrmMaterial", [&](platform::Form& f) {
        shown = true;
        EXPECT_EQ(f.windowTitle(), "Pengambilan Material");
        EXPECT_TRUE(control<QWidget>(&f, "Image2")->isHidden());
        // Here the order is the reverse of the inside label's: the dialog is still loaded while
        // the material window shows and unloads once that has returned.
        EXPECT_FALSE(dialog->isUnloaded()) << "the dialog waits for the material window";
    });
    click(dialog, "Cmd_OK");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialog->isUnloaded());
}

TEST_F(Access, InvoiceGrantGoesBackToTheAsker) {
    // Prepares one showing of the dialog. The handler runs after this lambda has returned, so it
    // copies user and count instead of referring to the parameters.
    auto answer = [&](const char* user, const char* count) {
        windows().onShow("Frm_PswdInside_Label", [=](platform::Form& f) {
            EXPECT_EQ(text(&f, "Label1"), "Acc. name");
            EXPECT_EQ(text(&f, "Label2"), "Acc. Password");
            EXPECT_FALSE(control<QWidget>(&f, "Txt_For")->isHidden());
            type(&f, "Txt_User", user);
            type(&f, "Txt_Pass", "pw");
            type(&f, "Txt_For", count);
            click(&f, "Cmd_OK");
        });
    };
    answer("sales2", "3");
    auto g = core::askAccess(ctx(), "Invoice", core::kInvoiceAccessCaption);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->userId, "sales2");
    EXPECT_EQ(g->count, 3);

    answer("sales2", "1");
    g = core::askAccess(ctx(), "Invoice", core::kCustomerAccessCaption);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->count, 1);

    // A count of 0 ends the asking without a grant and without a word. The empty box list covers
    // the two granted asks before it as well.
    answer("sales2", "0");
    EXPECT_FALSE(core::askAccess(ctx(), "Invoice", core::kInvoiceAccessCaption).has_value());
    EXPECT_TRUE(ui().boxes().empty());

    // A count that is no count is told and typed again, under either desktop language.
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        // One showing takes two clicks on OK: " 12,5 " is told and leaves the dialog open, then 12
        // is granted. The comma must not pass as a decimal point even where the desktop language
        // writes it so.
        windows().onShow("Frm_PswdInside_Label", [&](platform::Form& f) {
            type(&f, "Txt_User", "sales2");
            type(&f, "Txt_Pass", "pw");
            type(&f, "Txt_For", " 12,5 ");
            click(&f, "Cmd_OK");
            EXPECT_FALSE(f.isUnloaded());
            EXPECT_TRUE(lastBox().text.contains("the decimal point is \".\""))
                << lastBox().text.toStdString();
            EXPECT_EQ(ui().boxes().size(), 1u);
            type(&f, "Txt_For", "12");
            click(&f, "Cmd_OK");
        });
        // Boxes of the previous language are dropped, or the count of one box inside the handler
        // would fail in the second round.
        ui().clearBoxes();
        g = core::askAccess(ctx(), "Invoice", core::kInvoiceAccessCaption);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->count, 12);
    }

    answer("sales0", "2");
    EXPECT_FALSE(core::askAccess(ctx(), "Invoice", core::kInvoiceAccessCaption).has_value());
    EXPECT_TRUE(lastBox().text.contains("\r\n 03\r\n"));

    // Under a caption of neither function OK grants nothing and the dialog stays open.
    windows().onShow("Frm_PswdInside_Label", [&](platform::Form& f) {
        type(&f, "Txt_User", "sales2");
        type(&f, "Txt_Pass", "pw");
        type(&f, "Txt_For", "2");
        click(&f, "Cmd_OK");
        EXPECT_FALSE(f.isUnloaded());
        // OK left the dialog open, so Cancel has to end the asking; the ask then returns no value.
        click(&f, "Cmd_Cancel");
    });
    EXPECT_FALSE(core::askAccess(ctx(), "Invoice", "Something else").has_value());
}

} // namespace

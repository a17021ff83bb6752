/*
 * Clicks the buttons of FrmDataAdmin and checks that button n opens FrmMasterInv2field with n in
 * its TypeForm property, the list having unloaded by then. The first click uses the program's own
 * editor, to see the list return; the loop then puts a bare form in its place.
 */
#include "AppTest.h"

#include <QLabel>

using namespace testsupport;

namespace {

TEST_F(AppTest, DataAdminHandsEachNumberToTheCodeTableEditor) {
    // The editor brings the list back, modeless, when it closes.
    windows().onShow("FrmMasterInv2field", [&](platform::Form& f) {
        EXPECT_EQ(f.property("TypeForm"), QVariant(15));
        f.unloadForm();
    });
    click(open("FrmDataAdmin"), "Command15");
    ASSERT_NE(windows().existing("FrmDataAdmin"), nullptr);
    EXPECT_FALSE(windows().existing("FrmDataAdmin")->isModal());
    windows().existing("FrmDataAdmin")->forceUnload();

    // A bare form does not bring the list back, so each round opens a fresh one.
    windows().registerForm("FrmMasterInv2field", [] { return new platform::Form; });
    for (int n = 1; n <= 23; ++n) {
        auto* list = open("FrmDataAdmin");
        EXPECT_EQ(list->windowTitle(), "Data Admin");
        EXPECT_EQ(text(list, QStringLiteral("Command%1").arg(n)), QString::number(n));
        QVariant typeForm;
        bool listGone = false;
        // The list's state is read during the showing, which proves that it unloads before the
        // editor appears.
        windows().onShow("FrmMasterInv2field", [&](platform::Form& f) {
            typeForm = f.property("TypeForm");
            listGone = list->isUnloaded();
            EXPECT_FALSE(f.isModal()) << "the editor is shown modeless";
            f.forceUnload();
        });
        click(list, QStringLiteral("Command%1").arg(n));
        EXPECT_EQ(typeForm, QVariant(n));
        EXPECT_TRUE(listGone);
    }
    auto* list = open("FrmDataAdmin");
    // These two captions are compared with each other, so they may change together but not apart.
    EXPECT_EQ(text(list, "Label3"), text(list, "Label15"));
    EXPECT_EQ(text(list, "Label12"), "Master Work Effort Type");
    EXPECT_EQ(text(list, "Label21"), "Master Work Effort Type");
    EXPECT_EQ(text(list, "Label6"), "Master Facilty");
    EXPECT_EQ(text(list, "Label22"), "Master Preference Type");
    EXPECT_EQ(text(list, "Label23"), "Master Supplier Rating");
}

} // namespace

/*
 * Drives frmDefaultPrinter against a fixed list of three printers and checks the settings it
 * leaves behind. A printer is stored as "name,driver,port", and the row of the current default is
 * the ticked one. Opening the form saves the current default and sets the shutdown flag to "0";
 * closing it sets "1", so a "0" found at the next opening means the last run did not end cleanly.
 * Tests therefore write the settings before opening the form, and queue an answer before the step
 * that raises a box.
 */
#include "AppTest.h"
#include "desktop/Printers.h"
#include "desktop/frmDefaultPrinter.h"

#include <QCheckBox>
#include <QLabel>
#include <QTreeWidget>

using namespace testsupport;
using namespace desktop;
using platform::Answer;

namespace {

class DefaultPrinter : public AppTest {
protected:
    DefaultPrinter() {
        fixed.list = {{"Epson LX", "winspool", "LPT1:"},
                      {"HP Laser", "winspool", "Ne01:"},
                      {"PDF", "winspool", "FILE:"}};
        // Registered by pointer, so a test can change fixed.list and open the form again to see
        // the effect.
        setPrinters(&fixed);
        // A bare form with just the label that setting a printer updates.
        windows().registerForm("FrmInvLaporan", [] {
            auto* f = new platform::Form;
            auto* l = new QLabel("...", f);
            l->setObjectName("LblPrinter");
            return f;
        });
    }
    // The list dies with the fixture, so its pointer is withdrawn first.
    ~DefaultPrinter() override { setPrinters(nullptr); }
    QString s(const QString& key) { return settings().value(key, {}).toString(); }
    // Returns the text of each ticked row, so comparing it with a one-entry list also proves that
    // no other row is ticked.
    static QStringList checked(QObject* f) {
        QStringList out;
        auto* list = control<QTreeWidget>(f, "lvwPrinter");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked) out << list->topLevelItem(i)->text(0);
        return out;
    }
    static void select(QObject* f, int row) {
        auto* list = control<QTreeWidget>(f, "lvwPrinter");
        list->setCurrentItem(list->topLevelItem(row));
    }
    FixedPrinters fixed;
};

TEST_F(DefaultPrinter, SettingAPrinterReportsItAndCloses) {
    settings().setValue(kDeviceKey, "HP Laser,winspool,Ne01:");
    // Opened first so that its label exists when the new printer is reported.
    auto* reportsWindow = open("FrmInvLaporan");
    auto* w = open("frmDefaultPrinter");
    EXPECT_EQ(w->windowTitle(), "Default Printer Selection");
    EXPECT_EQ(checked(w), QStringList{"HP Laser,winspool,Ne01:"});
    EXPECT_EQ(s(kPrinterNameKey), "HP Laser,winspool,Ne01:");
    EXPECT_EQ(s(kShutdownProperlyKey), "0");
    EXPECT_FALSE(control<QWidget>(w, "cmdSet")->isEnabled());

    select(w, 2);
    EXPECT_TRUE(control<QWidget>(w, "cmdSet")->isEnabled());
    select(w, 1);
    EXPECT_FALSE(control<QWidget>(w, "cmdSet")->isEnabled()) << "the default itself";
    // The user cannot tick an entry.
    control<QTreeWidget>(w, "lvwPrinter")->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(checked(w), QStringList{"HP Laser,winspool,Ne01:"});

    // Row 1 is still current and keeps cmdSet disabled, so row 2 has to be selected again before
    // the click.
    select(w, 2);
    click(w, "cmdSet");
    EXPECT_EQ(s(kDeviceKey), "PDF,winspool,FILE:");
    EXPECT_EQ(defaultPrinterDevice(settings()), "PDF");
    EXPECT_EQ(text(reportsWindow, "LblPrinter"), "PDF,winspool,FILE:");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(s(kShutdownProperlyKey), "1");
    EXPECT_EQ(s(kConfirmKey), "0");
    EXPECT_TRUE(ui().boxes().empty());
}

TEST_F(DefaultPrinter, ConfirmAndRestoreOnExit) {
    settings().setValue(kDeviceKey, "Epson LX,winspool,LPT1:");
    auto* w = open("frmDefaultPrinter");
    control<QCheckBox>(w, "chkConfirm")->setChecked(true);
    control<QCheckBox>(w, "chkRestore")->setChecked(true);
    select(w, 1);
    ui().expectMessage(Answer::No);
    click(w, "cmdSet");
    EXPECT_EQ(lastBox().title, "Set Default Printer?");
    EXPECT_EQ(lastBox().text,
              "You are about to set\r\nHP Laser,winspool,Ne01:\r\nas the default printer.\r\n\r\n"
              "Are you sure you want to do this?");
    EXPECT_EQ(lastBox().defaultButton, 2);
    // Answering No keeps the form open with row 1 still selected, so the second click needs no new
    // selection.
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(s(kDeviceKey), "Epson LX,winspool,LPT1:");

    ui().expectMessage(Answer::Yes);
    click(w, "cmdSet");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(s(kDeviceKey), "Epson LX,winspool,LPT1:") << "the default at opening came back on exit";
    EXPECT_EQ(s(kConfirmKey), "1");
}

TEST_F(DefaultPrinter, AnUncleanEndOffersTheSavedPrinter) {
    struct Case {
        const char* device;
        const char* saved;
        const char* shutdown;
        // True only where the flag is "0" and the saved printer differs from the current one.
        bool asked;
        Answer answer;
        const char* defaultAfter;
    } cases[] = {
        {"PDF,winspool,FILE:", "", "", false, Answer::No, "PDF,winspool,FILE:"}, // first opening ever
        {"PDF,winspool,FILE:", "Epson LX,winspool,LPT1:", "0", true, Answer::Yes, "Epson LX,winspool,LPT1:"},
        {"PDF,winspool,FILE:", "Epson LX,winspool,LPT1:", "0", true, Answer::No, "PDF,winspool,FILE:"},
        {"PDF,winspool,FILE:", "PDF,winspool,FILE:", "0", false, Answer::No, "PDF,winspool,FILE:"},
        {"PDF,winspool,FILE:", "Epson LX,winspool,LPT1:", "1", false, Answer::No, "PDF,winspool,FILE:"},
    };
    for (const auto& c : cases) {
        settings().setValue(kDeviceKey, c.device);
        settings().setValue(kPrinterNameKey, c.saved);
        settings().setValue(kShutdownProperlyKey, c.shutdown);
        // Boxes from earlier cases would otherwise be included in the count below.
        ui().clearBoxes();
        if (c.asked) ui().expectMessage(c.answer);
        auto* w = open("frmDefaultPrinter");
        EXPECT_EQ(ui().boxes().size(), c.asked ? 1u : 0u) << c.saved << c.shutdown;
        if (c.asked) {
            EXPECT_EQ(lastBox().title, "Restore Original Default Printer?");
            EXPECT_EQ(lastBox().text,
                      QStringLiteral("It appears that the reruved ivevuva revore zodo crashed and has "
                                     "saved\r\n%1\r\nas the original default printer.\r\n\r\n"
                                     "Do you want to restore it now?")
                          .arg(c.saved));
        }
        EXPECT_EQ(checked(w), QStringList{c.defaultAfter});
        // The saved name is rewritten after the question, so it matches whichever printer is the
        // default by then.
        EXPECT_EQ(s(kPrinterNameKey), c.defaultAfter);
        // Closing the form here lets the next case open it afresh with its own settings.
        click(w, "cmdExit");
        EXPECT_EQ(s(kShutdownProperlyKey), "1");
    }
}

TEST_F(DefaultPrinter, NoPrintersAndAnUnknownDefault) {
    settings().setValue(kDeviceKey, "Gone,winspool,LPT9:");
    auto* w = open("frmDefaultPrinter");
    // The stored printer matches no row of the list, so nothing is ticked.
    EXPECT_TRUE(checked(w).isEmpty());
    fixed.list.clear();
    // The open form was filled from the old list, so it is unloaded and opened again to read the
    // empty one.
    w->forceUnload();
    w = open("frmDefaultPrinter");
    EXPECT_EQ(control<QTreeWidget>(w, "lvwPrinter")->topLevelItemCount(), 0);
    EXPECT_FALSE(control<QWidget>(w, "cmdSet")->isEnabled());
}

} // namespace

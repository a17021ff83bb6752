// The dyeing-inspection windows worked as the dyeing division works them: the
// material request behind the access dialog and the process behind its menu,
// an inspector taking a lot in (and back), the defects of the lot, and the
// toolbar's prints read back from PDF.
#include "AppTest.h"
#include "DyeingFixture.h"
#include "WindowChecks.h"
#include "dyeinginspection/FrmDyeingIns.h"
#include "dyeinginspection/FrmDyeingIns_Masalah.h"
#include "dyeinginspection/FrmMaterial.h"
#include "mainwindow/FrmMain.h"
#include "platform/WindowShape.h"
#include "reports/ReportEngine.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

using namespace dyeingtest;

namespace {

// Fixture for the single-user tests: each one starts on a fixed clock with the master data seeded
// and one lot planned. `parent` is the lot's id and `a` the id of its A stage. The helpers drive
// the windows through their controls, so a test sees what a user would see, and then reads the
// tables to check what was stored.
class DyeingWindows : public testsupport::AppTest {
protected:
    // The user added here carries status 3 in the dyeing division. The access dialog is answered
    // with this name and password, and the inspector list of the intake window has to offer the
    // name too. The clock is set before the lot is planned, so planning already runs at kNow.
    DyeingWindows() {
        seedMasters(db());
        db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('KEPALA', 'rahasia', "
                  "'dyeing', '3')");
        clock().setNow(kNow);
        parent = plan(db());
        a = stage('A', parent);
    }

    core::FrmMain* mainWindow() {
        windows().showModeless(windows().form("FrmMain"));
        return windows().existing<core::FrmMain>("FrmMain");
    }
    // A command of the main window, chosen as the user chooses it.
    void command(bool toolbar, const char* item) {
        // Shows the main window anew on each call, so a test can issue several commands in a row.
        // A missing entry ends only this helper, because ASSERT returns from the function it
        // stands in; the test itself goes on with the failure recorded.
        core::FrmMain* m = mainWindow();
        QAction* act = toolbar ? m->toolbarEntry(QLatin1String(item)) : m->menuItem(QLatin1String(item));
        ASSERT_NE(act, nullptr) << item;
        act->setVisible(true); // offered at this level or not, the command is the same
        act->trigger();
    }
    // Signs in before the window is opened, so that it opens under the given level; the windows
    // under test show the division in their title and refuse lots at level 0. The result is the
    // window registered under that name, cast to T, and several tests assert that it is not null
    // before using it.
    template <class T> T* openAs(const char* name, const char* level) {
        signInAs("ANI", "dyeing", level);
        windows().showModeless(QLatin1String(name));
        return windows().existing<T>(QLatin1String(name));
    }
    bool enabled(QObject* f, const char* name) { return control(f, name)->isEnabled(); }
    // Picks an entry as a user would. Setting the index from code does not make Qt send
    // activated(), which is reserved for user interaction, so the signal is emitted by hand;
    // without it, handlers that listen for a user's choice would not run. The entry must exist, or
    // the helper stops before touching the box.
    static void choose(QObject* f, const char* combo, const QString& item) {
        auto* c = control<QComboBox>(f, combo);
        const int i = c->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Renders a recorded request through the real report service to PDF and reads it back.
    QString renderToText(report::ReportRequest r) {
        // The templates are copied from the source tree into the program folder, where the engine
        // is to find them. QFile::copy does not overwrite, so on a second call within one test the
        // copies fail quietly and the files of the first call stay in use.
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f : src.entryList({"*.rpt"}, QDir::Files))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        // The engine works on the test's own database, so the PDF shows the rows the test has just
        // written. The request came in by value: turning its destination to PDF leaves the
        // recorded one unchanged.
        reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/out.pdf";
        EXPECT_TRUE(engine.runReport(r)) << engine.lastError().toStdString();
        // The dash sends the text to standard output, where it can be read without a second file.
        // The wait ends after 30 seconds, so a hanging tool fails the test instead of blocking the
        // run.
        QProcess p;
        p.start("pdftotext", {"-layout", r.pdfFile, "-"});
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << "pdftotext (poppler-utils) is needed";
        // With -layout the columns are padded with runs of spaces and line breaks. simplified()
        // reduces each run to one space, which is why the tests can search for strings such as
        // "Grand Total 2 60".
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    QString parent, a;
};

TEST_F(DyeingWindows, MaterialIsRequestedBehindTheAccessDialogAndProcessedBehindItsMenu) {
    signInAs("KEPALA", "dyeing", "2");
    // The handler is registered before the command, because the command itself opens the dialog
    // and the handler has to answer it while it is open. The same holds for each onShow in these
    // tests.
    windows().onShow("Frm_PswdInside_Label", [](platform::Form& f) {
        type(&f, "Txt_User", "KEPALA");
        type(&f, "Txt_Pass", "rahasia");
        click(&f, "Cmd_OK");
    });
    // The checks inside the handler run only if the window really opens. Without this flag, a
    // command that opened nothing would let the test pass with none of them made.
    bool shown = false;
    windows().onShow("FrmMaterial", [&](platform::Form& m) {
        shown = true;
        EXPECT_EQ(m.windowTitle(), "Pengambilan Material");
        // Image2 and Label8 tell the two modes of this window apart: a request shows Label8, while
        // the process mode further down has to hide it.
        EXPECT_TRUE(control(&m, "Image2")->isHidden());
        EXPECT_FALSE(control(&m, "Label8")->isHidden());
        EXPECT_LE(m.width(), platform::kScreenWidth);
        EXPECT_LE(m.height(), platform::kScreenHeight);
        EXPECT_FALSE(enabled(&m, "CmdSave"));
        // An id of full length whose first letter is not A is refused with a message, and Save
        // stays off.
        type(&m, "TxtWorkEffortID", "B00001");
        EXPECT_EQ(lastBox().text, dyeing::kNotLetterA);
        EXPECT_FALSE(enabled(&m, "CmdSave"));
        // The id is typed in lower case, and the look-up has to find the stage all the same. Only
        // a successful look-up fills the display and turns Save on.
        type(&m, "TxtWorkEffortID", a.toLower());
        EXPECT_EQ(text(&m, "TxtJenis"), "TKT");
        EXPECT_EQ(control<QLabel>(&m, "Label7")->text(), "( G1   C1   5000m )");
        EXPECT_EQ(text(&m, "TxtColor"), "RED");
        EXPECT_EQ(text(&m, "TxtMesin"), kMachine);
        EXPECT_EQ(text(&m, "TxtQty"), "30");
        EXPECT_EQ(text(&m, "TxtMaterial"), "Polyester 40/2");
        EXPECT_TRUE(enabled(&m, "CmdSave"));
        // Shortened below six: the display empties and Save goes off.
        pressKey(&m, "TxtWorkEffortID", Qt::Key_Backspace);
        EXPECT_EQ(text(&m, "TxtJenis"), "");
        EXPECT_FALSE(enabled(&m, "CmdSave"));
        type(&m, "TxtWorkEffortID", a);
        // Enter and Escape do nothing here.
        showOnScreen(&m);
        // Counts button clicks in the window. Enter could press a default button and Escape a
        // cancel button, so a count of zero together with the window still being loaded shows that
        // neither key reached one.
        const auto clicks = countClicks(&m);
        pressKey(&m, "TxtWorkEffortID", Qt::Key_Return);
        pressKey(&m, "TxtWorkEffortID", Qt::Key_Escape);
        EXPECT_EQ(*clicks, 0);
        EXPECT_FALSE(m.isUnloaded());
        // A null value means there is no row yet: looking an id up, however often, must not store
        // a request. Only the click on Save below does.
        EXPECT_EQ(col(db(), "DyeingMaterial", "WorkEffortID", a), QVariant());
        click(&m, "CmdSave");
        // A successful save empties the id box and turns Save off, so the same request cannot be
        // sent by a second click.
        EXPECT_EQ(text(&m, "TxtWorkEffortID"), "");
        EXPECT_FALSE(enabled(&m, "CmdSave"));
        // The second request of the same work effort names the first one.
        type(&m, "TxtWorkEffortID", a);
        // The time in the message is that of the first save. The clock has not moved since the
        // fixture set it, so it is kNow, written with the day first.
        EXPECT_EQ(lastBox().text,
                  "This WE already been request of MATERIAL !!!\r\n10/03/2026 14:30:00\r\n \r\n"
                  "Sorry, System can not process this WE");
        EXPECT_EQ(lastBox().title, "Attention !");
        EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
        EXPECT_EQ(text(&m, "TxtWorkEffortID"), "");
        click(&m, "CmdKeluar");
    });
    command(true, "InpMtr");
    EXPECT_TRUE(shown);
    // The request row also keeps the lot the stage belongs to, not just the stage's own id.
    EXPECT_EQ(col(db(), "DyeingMaterial", "PartOfWorkEffort", a).toString(), parent);

    // The process mode: the next process, one save at a time, and a fifth is refused.
    int saves = 0;
    // All five handlers are registered before the first command runs, one for each showing of the
    // window. `round` is captured by value because the handlers run after this loop has ended,
    // when its counter no longer exists; `saves` and `a` outlive them and can be captured by
    // reference.
    for (int round = 1; round <= 5; ++round)
        windows().onShow("FrmMaterial", [&, round](platform::Form& m) {
            EXPECT_EQ(m.windowTitle(), "Dyeing Process");
            EXPECT_EQ(control<QLabel>(&m, "Label9")->text(), "Dyeing Process");
            EXPECT_TRUE(control(&m, "Label8")->isHidden());
            // One minute, in milliseconds, passes in each round so that every process gets a time
            // of its own. The second one is saved at kNow plus 2 x 60 seconds, which is the 120
            // seconds checked in DyProsesDate2 below.
            clock().advance(60000);
            type(&m, "TxtWorkEffortID", a);
            // The window works out the next process from what is already recorded: rounds 1 to 4
            // show their own number, and in round 5 both labels are blank because the row has no
            // fifth process to fill.
            EXPECT_EQ(control<QLabel>(&m, "Label13")->text(),
                      round <= 4 ? QString::number(round) : QString());
            EXPECT_EQ(control<QLabel>(&m, "Label12")->text(), round == 1   ? "st Process"
                                                              : round <= 4 ? "th Process"
                                                                           : "");
            click(&m, "CmdSave");
            if (round == 5) {
                EXPECT_EQ(lastBox().text, "All four dyeing processes of " + a + " are already recorded.");
            }
            // Counts the handlers that ran to their end, not the processes stored: it reaches 5
            // although the fifth round is refused.
            ++saves;
        });
    for (int round = 1; round <= 5; ++round)
        command(false, "MnuPrsDy");
    EXPECT_EQ(saves, 5);
    // No WHERE is needed, since the only request in the table is the one made above. The four
    // processes are four columns of that single row, each set to 1 when its process is saved.
    const auto r =
        db().query("SELECT DyProses, DyProses2, DyProses3, DyProses4, DyProsesDate2 FROM DyeingMaterial");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.at(0, i).toInt(), 1);
    EXPECT_EQ(r.at(0, 4).toDateTime(), kNow.addSecs(120));

    // An id without a request in process mode.
    windows().onShow("FrmMaterial", [&](platform::Form& m) {
        // A newly planned lot has an A stage but no material request, so there is no row in which
        // a process could be recorded, and Save has to stay off.
        type(&m, "TxtWorkEffortID", stage('A', plan(db())));
        EXPECT_EQ(lastBox().title, "Perhatian !");
        EXPECT_FALSE(enabled(&m, "CmdSave"));
    });
    command(false, "MnuPrsDy");
}

// A seven-character id is looked up as the stage of its last five digits, and the
// request is kept under that stage, where the processes find it.
TEST_F(DyeingWindows, ASevenCharacterIdRequestsTheStageOfItsLot) {
    signInAs("KEPALA", "dyeing", "2");
    windows().onShow("Frm_PswdInside_Label", [](platform::Form& f) {
        type(&f, "Txt_User", "KEPALA");
        type(&f, "Txt_Pass", "rahasia");
        click(&f, "Cmd_OK");
    });
    // For the first lot, with the stage A00001, this gives A100001: a different prefix in front of
    // the same last five digits.
    const QString seven = QStringLiteral("A1") + a.right(5);
    windows().onShow("FrmMaterial", [&](platform::Form& m) {
        type(&m, "TxtWorkEffortID", seven);
        EXPECT_EQ(text(&m, "TxtJenis"), "TKT");
        EXPECT_EQ(text(&m, "TxtQty"), "30");
        EXPECT_TRUE(enabled(&m, "CmdSave"));
        click(&m, "CmdSave");
        click(&m, "CmdKeluar");
    });
    command(true, "InpMtr");
    // Read back by the six-character id and not by the one typed. A row stored under the seven
    // characters would not be found here, nor by a process looked up with the short id.
    EXPECT_EQ(col(db(), "DyeingMaterial", "PartOfWorkEffort", a).toString(), parent);
    windows().onShow("FrmMaterial", [&](platform::Form& m) {
        // Pasted whole: typed one key at a time, its first six would name a lot without a request.
        control<QLineEdit>(&m, "TxtWorkEffortID")->setText(seven);
        // The process mode has resolved the long id to the request saved above; with no request
        // found there would be no next process to number.
        EXPECT_EQ(control<QLabel>(&m, "Label13")->text(), "1");
        click(&m, "CmdSave");
    });
    command(false, "MnuPrsDy");
    EXPECT_EQ(col(db(), "DyeingMaterial", "DyProses", a).toInt(), 1);
}

TEST_F(DyeingWindows, AnInspectorTakesALotInAndBackAndDescribesItsDefects) {
    // The order matters: the lot is dyed first and the dyeing stage is reported afterwards. Both
    // come before the window is opened, because the look-up below is expected to admit the lot at
    // once.
    dye(db(), parent);
    reportDyeing(db(), parent); // the dyeing division's stage report, before the drying room
    // A second lot that is planned but never dyed. It is needed near the end of the intake part,
    // where its look-up must be refused for lack of material.
    const QString untouched = plan(db());

    auto* f = openAs<dyeing::FrmDyeingIns>("FrmDyeingIns", "2");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Form Dyeing Inspeksi Masuk - For dyeing");
    EXPECT_LE(f->width(), platform::kScreenWidth);
    EXPECT_LE(f->height(), platform::kScreenHeight);
    EXPECT_FALSE(enabled(f, "CmdUpdate"));
    EXPECT_EQ(control<QComboBox>(f, "Cmb_BClass")->count(), 4)
        << "a blank entry and the dyeing B-class codes";
    auto* names = control<QComboBox>(f, "Cmb_Nama");
    QStringList listed;
    // The whole list is compared, order and blank first entry included, so a user of another
    // division or of too low a status would show up as a difference.
    for (int i = 0; i < names->count(); ++i)
        listed << names->itemText(i);
    EXPECT_EQ(listed, (QStringList{"", "ANI", "BUDI", "KEPALA"})) << "the dyeing division above status 1";

    // Typed in lower case; the box is then rewritten with the id as it is stored, so later steps
    // work with the stored spelling.
    type(f, "TxtWorkEffortID", a.toLower());
    EXPECT_EQ(text(f, "TxtWorkEffortID"), a) << "the stored id";
    EXPECT_TRUE(enabled(f, "CmdUpdate"));
    EXPECT_EQ(text(f, "TxtPartOfWorkEffort"), parent);
    EXPECT_EQ(text(f, "TxtProductID"), kProduct);
    EXPECT_EQ(text(f, "TxtProGrps"), "G1");
    EXPECT_EQ(text(f, "TxtQuanToProd"), "120");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "30");
    EXPECT_EQ(text(f, "TxtFixedAss"), kMachine);
    showOnScreen(f);
    auto clicks = countClicks(f);
    // Each box is tried, since a key could be handled by a single box rather than by the window.
    for (const char* box : {"TxtWorkEffortID", "TxtBClass", "Txt_BclassQty", "Txt_WasteQty"}) {
        pressKey(f, box, Qt::Key_Return);
        pressKey(f, box, Qt::Key_Escape);
    }
    EXPECT_EQ(*clicks, 0);
    EXPECT_FALSE(f->isUnloaded()) << "Enter and Escape do nothing";

    // Sent back first: the question names what the return changes.
    click(f, "Opt1");
    // Two answers are queued because one click asks two questions: first whether to return the
    // lot, then whether to continue. That is why the return question is found as the last box but
    // one, and the other one as the last.
    ui().expectMessage(platform::Answer::Yes);
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdUpdate");
    EXPECT_EQ(ui().boxes().at(ui().boxes().size() - 2).title, "Confirm");
    EXPECT_TRUE(ui().boxes()
                    .at(ui().boxes().size() - 2)
                    .text.startsWith("Return lot 00001 to production? Its 5 "
                                     "work efforts"));
    EXPECT_EQ(lastBox().text, "Work Effort Updated, Continue....?");
    // The option goes back after one Update. If it stayed chosen, the next Update, meant as an
    // intake, would return the lot a second time.
    EXPECT_FALSE(control<QRadioButton>(f, "Opt1")->isChecked()) << "chosen for one Update";
    EXPECT_FALSE(enabled(f, "CmdUpdate"));
    // The return reaches all the work efforts the question spoke of, five for this lot, and not
    // only the A stage that was typed.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SWorkEffort WHERE Name = 'Masalah'"), 5);
    // The gate for the following stage shows the effect of the return: the B stage cannot be
    // reported until the lot has been taken in again.
    EXPECT_EQ(production::stageGate(db(), stage('B', parent), "3").refusal.text, production::kNotOnDyeing);

    // Taken in again, with B-class and waste.
    type(f, "TxtWorkEffortID", a);
    ASSERT_TRUE(enabled(f, "CmdUpdate"));
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, dyeing::kNameMissing) << "no inspector chosen";
    // The answer is queued only after the refused attempt, so it is there for the Continue
    // question of the Update that succeeds.
    ui().expectMessage(platform::Answer::Yes);
    names->setCurrentText("ANI");
    type(f, "Txt_BclassQty", "4");
    control<QComboBox>(f, "Cmb_BClass")->setCurrentText("BD02");
    type(f, "Txt_WasteQty", "1.5");
    control<QComboBox>(f, "Cmb_Waste")->setCurrentText("WD01");
    clock().advance(60000);
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Work Effort Updated, Continue....?");
    // Exactly one row: neither the earlier return nor the attempt without an inspector has left an
    // intake behind. The result is kept, because its ID is compared again at the end of the test.
    const auto in = db().query("SELECT * FROM Lapinsdye");
    ASSERT_EQ(in.size(), 1);
    EXPECT_EQ(in.value(0, "Keterangan").toString(), "ANI");
    EXPECT_EQ(in.value(0, "BClassQty").toDouble(), 4.0);
    EXPECT_EQ(in.value(0, "KodeBClass").toString(), "BD02");
    EXPECT_EQ(in.value(0, "WasteQty").toDouble(), 1.5);
    EXPECT_EQ(in.value(0, "KodeWaste").toString(), "WD01");
    // The intake undoes the return: the A stage is finished, and the gate that refused the B stage
    // above now admits it.
    EXPECT_EQ(col(db(), "SWorkEffort", "Finish", a).toInt(), 1);
    EXPECT_EQ(production::stageGate(db(), stage('B', parent), "3").kind,
              production::GateResult::Kind::Admitted)
        << "the winding division can report the lot";

    // The lot again: the earlier intake is shown, and taking it in stays possible.
    type(f, "TxtWorkEffortID", a);
    EXPECT_EQ(lastBox().title, "Confirm");
    EXPECT_TRUE(lastBox().text.endsWith("Name     : ANI")) << lastBox().text.toStdString();
    EXPECT_TRUE(enabled(f, "CmdUpdate"));
    // A refused look-up after an admission leaves nothing of the lot to post.
    type(f, "TxtWorkEffortID", stage('A', untouched));
    EXPECT_EQ(lastBox().text, dyeing::kNoMaterial);
    EXPECT_FALSE(enabled(f, "CmdUpdate"));
    EXPECT_EQ(text(f, "TxtProductID"), "");
    EXPECT_EQ(text(f, "TxtPartOfWorkEffort"), "");
    click(f, "CmdCancel");

    // The defects of the lot; it was listed on a hand-over report meanwhile.
    db().exec("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES (?, ?)", {a, kNow});
    // The second window opens on a lot that now has both an intake and a hand-over entry. The
    // intake gives the findings a row to be written to, and the hand-over entry triggers the
    // question about a repeated update.
    auto* m = openAs<dyeing::FrmDyeingIns_Masalah>("FrmDyeingIns_Masalah", "2");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->windowTitle(), "FrmProdctionActivUPdate - For dyeing");
    EXPECT_LE(m->width(), platform::kScreenWidth);
    EXPECT_LE(m->height(), platform::kScreenHeight);
    auto* kind = control<QComboBox>(m, "Cmb_Pilih");
    // The box shows the prompt although its list has just twelve entries, the defect kinds. The
    // prompt is text in an editable box and not an entry, so it cannot be picked as a kind.
    EXPECT_EQ(kind->currentText(), dyeing::kKindPrompt);
    EXPECT_EQ(kind->count(), 12);
    // Unlike in the intake window, Update is on from the start here; what is missing is reported
    // when it is clicked.
    EXPECT_TRUE(enabled(m, "CmdUpdate"));
    showOnScreen(m);
    clicks = countClicks(m);
    for (const char* box : {"Txt_Ket", "Txt_ProductID"}) {
        pressKey(m, box, Qt::Key_Return);
        pressKey(m, box, Qt::Key_Escape);
    }
    EXPECT_EQ(*clicks, 0);
    EXPECT_FALSE(m->isUnloaded()) << "Enter and Escape do nothing";
    // Queued before the typing, because the question comes up from the look-up itself, as soon as
    // the id is complete.
    ui().expectMessage(platform::Answer::Yes);
    type(m, "TxtWorkEffortID", a);
    EXPECT_EQ(lastBox().text, "Data Sudah Pernah dikirim, update lagi ?");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM SWorkEffortFinish"), 0)
        << "listed again on the next hand-over";
    EXPECT_EQ(text(m, "TxtProductID"), kProduct);
    // The finding is a pair: the kind chosen here and the value typed next. Update stores both for
    // the lot that is still in the id box.
    choose(m, "Cmb_Pilih", "Belang");
    type(m, "Txt_Ket", "12");
    ui().expectMessage(platform::Answer::Yes);
    click(m, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Work Effort Updated, Continue....?");
    EXPECT_EQ(lastBox().title, "Kestrova Consulting");
    // After a save the box holds a prompt again and no kind, so the next finding cannot be saved
    // under the previous kind by mistake.
    EXPECT_EQ(kind->currentText(), dyeing::kKindPromptCleared);
    EXPECT_EQ(text(m, "Txt_Ket"), "");
    EXPECT_EQ(text(m, "TxtWorkEffortID"), a) << "the next finding needs only kind and value";
    EXPECT_EQ(text(m, "Txt_ProductID"), kProduct);
    // With the prompt still in the kind box nothing is recorded.
    type(m, "Txt_Ket", "3");
    click(m, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Choose one of the twelve defect kinds from the list.");
    // Choosing this kind asks a question instead of waiting for a typed value: No writes NO into
    // the value box. The second No, queued below, answers the Continue question, which comes after
    // the finding has been stored and only decides whether the window stays open.
    ui().expectMessage(platform::Answer::No);
    choose(m, "Cmb_Pilih", "Fastness");
    EXPECT_EQ(lastBox().text, "FASTNESS OK ..? ");
    EXPECT_EQ(text(m, "Txt_Ket"), "NO");
    ui().expectMessage(platform::Answer::No);
    click(m, "CmdUpdate");
    EXPECT_TRUE(m->isUnloaded()) << "No closes the window";
    // Two findings, Belang and Fastness. The attempt made with the prompt still in the kind box
    // has added nothing.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM DyeInsMasalah"), 2);
    // Both findings have to stand in one intake row, each in the column named after its kind, and
    // the ID shows that it is the row written by the intake above and not a new one.
    EXPECT_EQ(in.value(0, "ID"),
              db().value("SELECT ID FROM Lapinsdye WHERE Belang = 12 AND Fastness = 'NO'"));
    // An answer left over would mean that a question the test counted on was never asked.
    EXPECT_EQ(ui().pendingAnswers(), 0u);
}

// A lot whose cheeses run to fifteen digits, of a product with the longest
// descriptors: the inspection shows every figure and code whole, and taking
// the lot up moves nothing in the window.
TEST_F(DyeingWindows, TheInspectionShowsTheLongestLotWholeAndMovesNothing) {
    // Written as 168.0 so that the database divides with decimals; a division of whole numbers
    // would give 15. The result, 15.272727..., has no exact decimal form and fills every digit a
    // floating-point column can hold. It is set before the lot is dyed and looked up.
    db().exec("UPDATE SWorkEffort SET QtyToProduceChis = 168.0 / 11 WHERE WorkEffortID = ?", {parent});
    db().exec("UPDATE SProduct SET Grup = 'FINE-U POLYESTER 40', jenis = 'TKT 40/2 POLYESTER 1', "
              "Panjang = '5000 M PER CONE 0001', ConID = 'C1-2026-0000000001' WHERE ProductID = ?",
              {kProduct});
    dye(db(), parent);
    reportDyeing(db(), parent);
    auto* f = openAs<dyeing::FrmDyeingIns>("FrmDyeingIns", "2");
    ASSERT_TRUE(f);
    showOnScreen(f);
    // Taken after the window is on screen but before the lot is typed, so any difference found
    // later comes from filling the fields.
    const testsupport::WindowShape opened = testsupport::shapeOf(*f);
    type(f, "TxtWorkEffortID", a);
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "15.2727"); // 168 / 11 at the quantities' scale
    EXPECT_EQ(text(f, "TxtProCount"), "TKT 40/2 POLYESTER 1");
    // The differences are joined into one text and compared with an empty one, so a failure prints
    // which controls moved and not just that something did.
    EXPECT_EQ(
        testsupport::shapeChangedBy(QStringLiteral("the lot typed"), opened, *f).join('\n').toStdString(),
        "");
    EXPECT_EQ((testsupport::textFaults(*f) + testsupport::sizeFaults(*f)).join('\n').toStdString(), "");
}

TEST_F(DyeingWindows, OnlyTheDyeingDivisionTakesLotsIn) {
    dye(db(), parent);
    // The sign-in still names the dyeing division; what differs is the level, 0 instead of 2. The
    // lot exists and is dyed, yet the look-up reports no data and Update stays off.
    auto* f = openAs<dyeing::FrmDyeingIns>("FrmDyeingIns", "0");
    type(f, "TxtWorkEffortID", a);
    EXPECT_EQ(lastBox().text, dyeing::kDataNotFound);
    EXPECT_FALSE(enabled(f, "CmdUpdate"));
    click(f, "CmdCancel");
    // The defect window at level 0: the same refusal; Update checks the id box only.
    auto* m = openAs<dyeing::FrmDyeingIns_Masalah>("FrmDyeingIns_Masalah", "0");
    click(m, "CmdUpdate");
    EXPECT_EQ(lastBox().text, dyeing::kMustFill);
    // The look-up is refused, but the id stays in the box. That is why the Update below gets past
    // the check for an empty id and ends at the missing intake instead.
    type(m, "TxtWorkEffortID", a);
    EXPECT_EQ(lastBox().text, dyeing::kDataNotFound);
    choose(m, "Cmb_Pilih", "Belang");
    type(m, "Txt_Ket", "2");
    click(m, "CmdUpdate");
    EXPECT_EQ(lastBox().text, dyeing::kNoIntake);
    EXPECT_EQ(text(m, "TxtWorkEffortID"), "");
    // The finding goes into the log even though there is no intake row to carry it. The message
    // tells the user about the missing intake; it does not mean that nothing was stored.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM DyeInsMasalah"), 1) << "logged without an intake";
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Lapinsdye"), 0);

    // Text typed into the kind box asks nothing, Enter included, even a kind that asks when chosen.
    showOnScreen(m);
    QLineEdit* typed = control<QComboBox>(m, "Cmb_Pilih")->lineEdit();
    typed->setFocus();
    // The prompt is selected first, so the typed word replaces it instead of being added to it.
    typed->selectAll();
    // Earlier messages stay in this list, so the number of boxes is remembered and compared
    // instead of expecting an empty list.
    const size_t boxes = ui().boxes().size();
    QTest::keyClicks(typed, "Fastness");
    QTest::keyClick(typed, Qt::Key_Return);
    control(m, "Txt_Ket")->setFocus(); // leaving the box
    // Lets events still waiting after the change of focus be handled before the check, so a
    // question raised late would be counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui().boxes().size(), boxes);
    EXPECT_EQ(text(m, "Txt_Ket"), "");
}

TEST_F(DyeingWindows, TheToolbarPrintsTheDaysRequestsAndTheOutstandingOnes) {
    // The lots are planned in this order, so their stages are A00001, A00002 and A00003, which is
    // how the printed texts below are told apart.
    dye(db(), parent, 0);                       // requested today, not dyed
    dye(db(), plan(db()), 1);                   // requested and dyed today
    dye(db(), plan(db()), 0, kNow.addDays(-1)); // yesterday, still outstanding
    signInAs("KEPALA", "dyeing", "2");
    command(true, "PrMtr");
    // One command yields two requests, the day's list and its summary. They are recorded here
    // without being printed, and renderToText() then runs each through the real engine.
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, "report/DyeingMaterial.rpt");
    const QString list = renderToText(reports().requests[0]);
    EXPECT_TRUE(list.contains("MATERIAL REQUEST FORM")) << list.toStdString();
    EXPECT_TRUE(list.contains("10/03/2026"));
    EXPECT_TRUE(list.contains("A00001"));
    EXPECT_TRUE(list.contains("A00002"));
    EXPECT_FALSE(list.contains("A00003")) << "requested on another day";
    EXPECT_TRUE(list.contains("Page 1 of 1"));
    const QString recap = renderToText(reports().requests[1]);
    EXPECT_TRUE(recap.contains("REKAP MATERIAL REQUEST")) << recap.toStdString();
    // The two requests of today at 30 each make 60; yesterday's request would have made it 3 and
    // 90.
    EXPECT_TRUE(recap.contains("Grand Total 2 60")) << recap.toStdString();
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM DyeingMaterial WHERE Status = 1"), 2);

    // Emptied so that the request at index 0 below belongs to the second command and not to the
    // list printed before.
    reports().requests.clear();
    command(true, "OsMtrDy");
    ASSERT_EQ(reports().requests.size(), 1u);
    // This list goes by what is still undyed and not by the day: yesterday's A00003 is on it,
    // while A00002, requested today, is not.
    const QString os = renderToText(reports().requests[0]);
    EXPECT_TRUE(os.contains("OUTSTANDING MATERIAL DYEING")) << os.toStdString();
    EXPECT_TRUE(os.contains("A00001"));
    EXPECT_TRUE(os.contains("A00003"));
    EXPECT_FALSE(os.contains("A00002")) << "dyed";
}

TEST_F(DyeingWindows, TheDefectListOfAPeriod) {
    dye(db(), parent);
    // The intake comes first, so the findings have an intake row to be written to as well as the
    // log.
    dyeing::postIntake(db(), intakeOf(db(), parent, "ANI"));
    dyeing::recordDefect(db(), {a, "Belang", "12", kNow});
    dyeing::recordDefect(db(), {a, "Belang", "5", kNow.addSecs(60)});
    // Forty days after 10 March is 19 April, past the end of the period selected below, so this
    // finding must not be printed or counted.
    dyeing::recordDefect(db(), {a, "Tension", "2", kNow.addDays(40)});
    report::ReportRequest r;
    r.templatePath = "\\report\\DyeInsMasalah.rpt";
    r.selectionFormula = "{DyeInsMasalah.Tanggal} In Date(2026,03,01) To Date(2026,03,31)";
    const QString pdf = renderToText(r);
    EXPECT_TRUE(pdf.contains("DYEING INSPECTION - B CLASS / DEFECTS")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Defect: Belang"));
    // Two findings fall in the period and their values add up to 12 + 5 = 17.
    EXPECT_TRUE(pdf.contains("Total findings 2 17")) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("Tension")) << "outside the period";
}

// Two inspectors at two desks, each with the intake window on a connection of
// its own, both looked the lot up before either took it in.
class TwoInspectors : public testsupport::TwoClerksTest {
protected:
    // Each clerk's program has a clock of its own, so both are set; the lot is planned and dyed
    // once, in the database they share.
    TwoInspectors() {
        seedMasters(db());
        clock().setNow(kNow);
        clerkB().clock().setNow(kNow);
        parent = plan(db());
        dye(db(), parent);
    }
    // Leaves the window one click short of an intake: the lot looked up and the inspector chosen.
    // Calling it for both clerks before either clicks Update creates the overlap the test needs.
    dyeing::FrmDyeingIns* intakeWindow(testsupport::TestApp& clerk, const char* inspector) {
        signInAs(clerk, QLatin1String(inspector), "dyeing", "2");
        auto* f = open<dyeing::FrmDyeingIns>(clerk, "FrmDyeingIns");
        type(f, "TxtWorkEffortID", stage('A', parent));
        control<QComboBox>(f, "Cmb_Nama")->setCurrentText(QLatin1String(inspector));
        return f;
    }
    QString parent;
};

TEST_F(TwoInspectors, TheSecondIntakeOfALotIsRefusedUntilItIsLookedUpAgain) {
    auto* a = intakeWindow(clerkA(), "ANI");
    auto* b = intakeWindow(clerkB(), "BUDI");
    // Neither look-up has shown an earlier intake, which proves that both windows started from the
    // state before the first Update.
    EXPECT_TRUE(messages().isEmpty() && messages(clerkB()).isEmpty()) << "no earlier intake shown";
    ui().expectMessage(platform::Answer::Yes);
    click(a, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Work Effort Updated, Continue....?");

    // This window still relies on what it read before the other intake. Update has to notice the
    // change and store nothing, so the table keeps its single row.
    click(b, "CmdUpdate");
    EXPECT_EQ(lastBox(clerkB()).text,
              QStringLiteral("Work effort %1 was taken in by another user meanwhile; nothing was saved.")
                  .arg(stage('A', parent)));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Lapinsdye"), 1);

    // Looked up again, the window shows ANI's intake; BUDI's intake then goes through.
    type(b, "TxtWorkEffortID", stage('A', parent));
    EXPECT_EQ(lastBox(clerkB()).title, "Confirm");
    EXPECT_TRUE(lastBox(clerkB()).text.endsWith("Name     : ANI")) << lastBox(clerkB()).text.toStdString();
    clerkB().ui().expectMessage(platform::Answer::Yes);
    click(b, "CmdUpdate");
    EXPECT_EQ(lastBox(clerkB()).text, "Work Effort Updated, Continue....?");
    // A confirmed second intake adds a row; the first inspector's row stays.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Lapinsdye"), 2);
}

} // namespace

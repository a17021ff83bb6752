// The dyeing-lot windows worked as a user works them: a lot file imported and
// a lot planned from it, the lots sent to the dyeing side with its converter,
// and the staging window that runs by itself.
#include "../planning/PlanningFixture.h"
#include "AppTest.h"
#include "exchange/DyeingLotFile.h"
#include "exchange/Shell.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QTimeEdit>

using namespace planningtest;

namespace {

class DyeingLotWindows : public testsupport::AppTest {
protected:
    DyeingLotWindows() {
        seed(db());
        addProduct(db(), QStringLiteral("13310150"));
        clock().setNow(kNow);
        signInAs("pc1", "PC", "1");
        lotFile = QDir(programDir()).filePath(QStringLiteral("diskette/OKA.TRA"));
        settings().setValue(QStringLiteral("Exchange/DyeingLotImportFile"), lotFile);
        exchange::setShellOpen([this](const QString& f) {
            opened << f;
            return true;
        });
    }
    ~DyeingLotWindows() override { exchange::setShellOpen({}); }

    void writeLotFile(const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(lotFile).absolutePath());
        QFile f(lotFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray lot(const char* no, const char* spc = "\"\"") {
        // Machine C-07 comes back as MC-07; group 1, count 33, colour 101, length 5.
        return QByteArray("C-07\r\n1\r\n33\r\n5\r\n101\r\n40\r\n0\r\n") + no + "\r\n" + spc +
               "\r\n\"Lot 420\"\r\n";
    }
    platform::Form* openImport() {
        windows().showModeless(QStringLiteral("OKA_TRA"));
        return windows().existing(QStringLiteral("OKA_TRA"));
    }
    static void doubleClickRow(QObject* f, int row) {
        auto* g = control<QTableWidget>(f, "DataGrid1");
        emit g->doubleClicked(g->model()->index(row, 0));
    }
    static int rows(QObject* f, const char* grid) { return control<QTableWidget>(f, grid)->rowCount(); }

    QString lotFile;
    QStringList opened;
};

TEST_F(DyeingLotWindows, ImportedLotIsPlannedThroughThePlanningWindow) {
    writeLotFile(lot("420") + lot("421"));
    auto* f = openImport();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Transfer WE");
    EXPECT_EQ(text(f, "Text1"), "1");
    EXPECT_EQ(rows(f, "Isi"), 2);
    EXPECT_EQ(control<QTableWidget>(f, "Isi")->item(1, 7)->text(), "421");
    EXPECT_EQ(rows(f, "DataGrid1"), 0);

    // No leaves the table as it was.
    ui().expectMessage(platform::Answer::No);
    click(f, "Cmd_Transfer");
    EXPECT_EQ(rows(f, "DataGrid1"), 0);

    ui().expectMessage(platform::Answer::Yes);
    click(f, "Cmd_Transfer");
    EXPECT_EQ(messages().mid(messages().size() - 2), (QStringList{"Transfer now..", "Transfer Completed"}));
    EXPECT_EQ(rows(f, "DataGrid1"), 2);
    EXPECT_FALSE(control(f, "Cmd_Transfer")->isEnabled());
    EXPECT_EQ(control<QTableWidget>(f, "DataGrid1")->item(0, 1)->text(), "420");

    // The planner answers Yes (special lot), then saves the work effort.
    bool planned = false;
    windows().onShow("FrmProdctionControl", [&](platform::Form& p) {
        EXPECT_EQ(text(&p, "TxtFixedAss"), "MC-07");
        EXPECT_EQ(text(&p, "TxtWorkEffortID"), "W00420");
        EXPECT_EQ(text(&p, "TxtProductID"), "13310150");
        EXPECT_EQ(text(&p, "TxtQuanToProdCH"), "40");
        EXPECT_EQ(text(&p, "Txt_Control"), "1");
        EXPECT_EQ(control<QTimeEdit>(&p, "Picker_DateTime")->time(), QTime(19, 0));
        ui().expectMessage(platform::Answer::No);
        click(&p, "CmdUpdate");
        planned = true;
    });
    ui().expectMessage(platform::Answer::Yes);
    doubleClickRow(f, 0);
    EXPECT_TRUE(planned);
    EXPECT_EQ(db().value("SELECT QtyToProduceChis FROM SWorkEffort WHERE WorkEffortID = 'W00420'").toDouble(),
              40.0);
    EXPECT_EQ(db().value("SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = 'W00420'")
                  .toString(),
              "13310150");
    // The lot is used; the other one is still listed.
    EXPECT_EQ(rows(f, "DataGrid1"), 1);
    EXPECT_EQ(control<QTableWidget>(f, "DataGrid1")->item(0, 1)->text(), "421");
}

TEST_F(DyeingLotWindows, OtherDivisionsAndUnusableLots) {
    writeLotFile(lot("420") + lot("123456") + lot("421"));
    auto* f = openImport();
    ui().expectMessage(platform::Answer::Yes);
    click(f, "Cmd_Transfer");
    ASSERT_EQ(rows(f, "DataGrid1"), 3);

    // A lot number too long for a work effort is refused and stays listed.
    doubleClickRow(f, 1);
    EXPECT_EQ(lastBox().text, "Lot number 123456 is longer than 5 characters");
    EXPECT_EQ(rows(f, "DataGrid1"), 3);
    EXPECT_FALSE(windows().shownLog().contains("FrmProdctionControl"));

    // A dyeing user gets the stage window; the lot counts as used all the same.
    signInAs("dy1", "DYEING", "2");
    doubleClickRow(f, 0);
    EXPECT_TRUE(windows().shownLog().contains("FrmProdctionActivUPdate"));
    EXPECT_EQ(rows(f, "DataGrid1"), 2);
}

TEST_F(DyeingLotWindows, MissingOrEmptyFileIsTold) {
    auto* f = openImport();
    EXPECT_TRUE(lastBox().text.startsWith("Can not read " + lotFile)) << lastBox().text.toStdString();
    EXPECT_FALSE(control(f, "Cmd_Transfer")->isEnabled());
    f->forceUnload();

    writeLotFile({});
    f = openImport();
    EXPECT_EQ(lastBox().text, lotFile + " holds no lot.");
    EXPECT_FALSE(control(f, "Cmd_Transfer")->isEnabled());
    EXPECT_EQ(rows(f, "Isi"), 0);
}

class LotExportWindow : public DyeingLotWindows {
protected:
    LotExportWindow() {
        db().exec("INSERT INTO SProduct (ProductID, Type, ConID, Panjang, Color, Grup) VALUES "
                  "('P1', 1, '05', '5000', '123', 'TSP'), ('P2', 1, '33', '12000', 'A1234', 'lofty')");
        for (const char* n : {"1", "2"}) {
            const QString parent = QStringLiteral("W0000") + QLatin1String(n);
            db().exec("INSERT INTO SWorkEffort (WorkEffortID, Description) VALUES (?, 'PT MAJU JAYA')",
                      {parent});
            db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, ?)",
                      {parent, QStringLiteral("P") + QLatin1String(n)});
            db().exec(
                "INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES (?, 'M12')",
                {parent});
            db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyToProduceChis) VALUES (?, "
                      "?, 24)",
                      {QStringLiteral("A0000") + QLatin1String(n), parent});
        }
        exportFile = QDir(programDir()).filePath(QStringLiteral("TransLOTDY_LAN/DT/OKA.TRA"));
    }
    platform::Form* openTransfer(const QString& mode) {
        platform::Form* f = windows().form(QStringLiteral("FrmTransferToDy"));
        f->presetVariable("StatusTrans", mode);
        windows().showModeless(f);
        return f;
    }
    QString exportFile;
};

TEST_F(LotExportWindow, SendsTheLotsThenStartsTheConverter) {
    QPointer<platform::Form> f = openTransfer(QStringLiteral("DyeingTra"));
    EXPECT_EQ(f->windowTitle(), "Transfer To DY System");
    EXPECT_EQ(text(f, "Label1"), "2 Lot");
    EXPECT_FALSE(control(f, "CmdTrans")->isHidden());
    EXPECT_TRUE(control(f, "DTPicker1")->isHidden());

    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdTrans");
    EXPECT_EQ(lastBox().text, "Finish. This form will be close.");
    EXPECT_TRUE(f.isNull() || f->isUnloaded());
    QFile file(exportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto records = exchange::decodeLots(file.readAll());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][7], "00001");
    EXPECT_EQ(records[1][4], "996");
    EXPECT_EQ(opened, QStringList{QDir(programDir()).filePath("TransLOTDY_LAN/KOUTRA.bas")});
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkEffort_02Trans").toInt(), 2);

    // Every lot dyed: the message, and the file stays as it is.
    db().exec("UPDATE SWorkEffort SET Finish = 1");
    f = openTransfer(QStringLiteral("DyeingTra"));
    EXPECT_EQ(lastBox().text, "Nothing Data to Transfer ..!");
    EXPECT_EQ(lastBox().title, "Empty");
    EXPECT_TRUE(f.isNull() || f->isUnloaded());
    EXPECT_EQ(opened.size(), 1);
}

// Whether the label draws its whole text, not elided.
bool drawnWhole(const QLabel* l) {
    return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() - 2 * l->margin();
}

// What the window tells while it works shows whole where the window stands:
// the lots waiting, then "Transfer Data. Please Wait .." while the clerk is
// asked to go on.
TEST_F(LotExportWindow, TellsWhatItDoesWhole) {
    QPointer<platform::Form> f = openTransfer(QStringLiteral("DyeingTra"));
    showOnScreen(f);
    auto* told = control<QLabel>(f, "Label1");
    EXPECT_EQ(told->text(), "2 Lot");
    EXPECT_TRUE(drawnWhole(told));
    const QRect frame = f->frameGeometry();
    QString asked;
    bool whole = false;
    QRect frameAsked;
    // The question comes unqueued: the label is read as it stands then, and
    // the first button (Yes) sends the lots.
    ui().onUnexpected = [&](const QString&) {
        asked = told->text();
        whole = drawnWhole(told);
        frameAsked = f->frameGeometry();
    };
    click(f, "CmdTrans");
    ui().onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    EXPECT_EQ(asked, "Transfer Data. Please Wait ..");
    EXPECT_TRUE(whole);
    EXPECT_EQ(frameAsked, frame);
}

TEST_F(LotExportWindow, DeclinedOrFailedExportWritesNothingAndStartsNoConverter) {
    QPointer<platform::Form> f = openTransfer(QStringLiteral("DyeingTra"));
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdTrans");
    EXPECT_TRUE(f.isNull() || f->isUnloaded());
    EXPECT_FALSE(QFile::exists(exportFile));

    // The exchange folder is a file: the export stops with a message.
    QFile(QDir(programDir()).filePath("TransLOTDY_LAN")).open(QIODevice::WriteOnly);
    f = openTransfer(QStringLiteral("DyeingTra"));
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdTrans");
    EXPECT_EQ(lastBox().title, "Error");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkEffort_02Trans").toInt(), 0);

    // A mode nobody knows does nothing.
    f = openTransfer(QStringLiteral("dyeingtra"));
    EXPECT_TRUE(control(f, "CmdTrans")->isHidden());
}

TEST_F(LotExportWindow, StagingRunsByItselfOnceAndStopsItsTimer) {
    QPointer<platform::Form> f = windows().form(QStringLiteral("FrmSWorkEffort_02Trans"));
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "Transfer WorkEffort");
    clock().advance(2000);
    EXPECT_EQ(lastBox().text, "Transfer WorkEffort is Finish");
    EXPECT_EQ(lastBox().title, "Transfer Finish");
    EXPECT_TRUE(f.isNull() || f->isUnloaded());
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkEffort_02Trans").toInt(), 2);
    const size_t boxes = ui().boxes().size();
    clock().advance(10000);
    EXPECT_EQ(ui().boxes().size(), boxes);

    // Everything finished: it closes at the first tick without a word.
    db().exec("UPDATE SWorkEffort SET Finish = 1");
    f = windows().form(QStringLiteral("FrmSWorkEffort_02Trans"));
    windows().showModeless(f);
    clock().advance(2000);
    EXPECT_TRUE(f.isNull() || f->isUnloaded());
    EXPECT_EQ(ui().boxes().size(), boxes);
}

} // namespace

// The beginning-stock backup: real dBASE III files, read back by a second
// reader (Debian's python3-dbf), the dated copy, and the failures that stop a
// step before it changes anything.
#include "inventory/StockBackup.h"
#include "AppTest.h"
#include "DbfReader.h"
#include "DesktopLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace testsupport;
using namespace inventory;
using platform::Answer;

namespace {

// Every record of a dBASE table as "field=value;..." lines, through python3-dbf.
QStringList readDbf(const QString& file) {
    // Prints the code page, then the field names, then one line of values for each record. In the
    // returned list, index 0 is therefore the code page, index 1 the names and index 2 the first
    // record, and a table of n records gives n + 2 lines.
    static const char* kScript = R"(
import sys, dbf
t = dbf.Table(sys.argv[1])
t.open()
print(t.codepage.name if hasattr(t.codepage, 'name') else t.codepage)
print(','.join(t.field_names))
for r in t:
    print(';'.join(str(v).strip() if v is not None else '' for v in r))
t.close()
)";
    // The system interpreter comes first because Debian's package installs the module for it;
    // another python3 on the PATH may not have it.
    const QString python =
        QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QLatin1String(kScript), file});
    // A run past 30 seconds and a non-zero exit code are both recorded as a test failure. The
    // caller then gets an empty list, so it should assert the size before it indexes.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "python3-dbf could not read " << file.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    // Skipping empty parts drops the piece after the last newline. A record with blank values
    // still has its semicolons and is kept.
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Sets up a backup folder with its StokAWal subfolder, a fixed clock and four products, two of
// which belong in the backup. The tests run the steps in their working order: create the table,
// transfer the products, copy it under the day's name.
class StockBackup : public AppTest {
protected:
    StockBackup() {
        folder = programDir() + "/share";
        QDir().mkpath(folder + "/StokAWal");
        settings().setValue(kStockBackupFolderKey, folder);
        // The dated file name comes from this clock: 5 March 2014 becomes 050314.dbf.
        clock().setNow(QDateTime(QDate(2014, 3, 5), QTime(16, 0)));
        // P0000002 goes in before P0000001, so the order of the records in the file shows that the
        // transfer sorts by id.
        product("P0000002", 1, "Fine B", 250, 200, 80, 30, 0);
        product("P0000001", 1, "Fine A", 100, 90, 20, 5, -5);
        // Types 4 and 2 are not thread products. If either were taken, the transfer would return
        // more than 2.
        product("AR00001", 4, "Rejected Product From DYEING", 3, 0, 0, 0, 0);
        product("RM00001", 2, "Raw", 999, 0, 0, 0, 0);
    }
    void product(const char* id, int type, const char* name, double qty, double awal, double masuk,
                 double keluar, double adjust) {
        db().exec("INSERT INTO SProduct (ProductID, Type, Name, jenis, Chis, Berat, ConID, Color, Quantity, "
                  "StokAwal, "
                  "Masuk, Keluar, KodeVUR, Warna, Adjust) VALUES (?, ?, ?, '50/3', 1250, 125.5, '12', "
                  "'RED01', ?, ?, ?, ?, "
                  "'FG0012', 'Red', ?)",
                  {id, type, name, qty, awal, masuk, keluar, adjust});
    }
    // The limit is not held in this object and would outlast it, so it is lifted here even when a
    // test ends early.
    ~StockBackup() override { limitBackupDiskRoomForTest(std::nullopt); }
    QString working() const { return folder + "/SProduct.dbf"; }
    // Returns an empty array for a file that cannot be opened, so a missing file and an empty one
    // look alike to the caller.
    QByteArray contents(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString dated() const { return folder + "/StokAWal/050314.dbf"; }
    QString folder;
};

TEST_F(StockBackup, ThreeStepsWriteTheThreadProductsAndTheDatedCopy) {
    createWorkingTable(folder);
    EXPECT_EQ(readDbf(working()).size(), 2); // code page and fields, no record
    int steps = 0;
    // The callback is expected once for each record, with done running 1, 2 and total staying at
    // 2.
    EXPECT_EQ(transferProducts(db(), folder,
                               [&](int done, int total) {
                                   EXPECT_EQ(total, 2);
                                   EXPECT_EQ(done, ++steps);
                               }),
              2);
    EXPECT_EQ(copyDatedBackup(folder, clock().today()), dated());
    for (const QString& file : {working(), dated()}) {
        const QStringList lines = readDbf(file);
        // Code page, field names and two records.
        ASSERT_EQ(lines.size(), 4) << file.toStdString();
        EXPECT_EQ(lines[1].toLower(),
                  "productid,name,jenis,chis,berat,conid,color,quantity,stokawal,masuk,keluar,"
                  "kodevur,warna,adjust");
        EXPECT_EQ(lines[2], "P0000001;Fine A;50/3;1250.0;125.5;12;RED01;100.0;90.0;20.0;5.0;FG0012;Red;-5.0");
        EXPECT_EQ(lines[3],
                  "P0000002;Fine B;50/3;1250.0;125.5;12;RED01;250.0;200.0;80.0;30.0;FG0012;Red;0.0");
    }
}

// Asterisks in a number are a value too wide for its field to a dBASE program.
TEST_F(StockBackup, ANullNumberIsBlanksInTheTable) {
    db().exec("UPDATE SProduct SET Chis = NULL WHERE ProductID = 'P0000001'");
    createWorkingTable(folder);
    transferProducts(db(), folder);
    // This reader hands over the characters as stored. The Python script prints an empty string
    // for a missing value and could not tell blanks from another filler.
    const auto table = dbftest::readDbf(working());
    ASSERT_TRUE(table.ok) << table.error.toStdString();
    ASSERT_EQ(table.raw.size(), 2u);
    ASSERT_EQ(table.fields[3].name.toLower(), "chis");
    // Field 3 is 12 characters wide, and a missing number fills the whole width with blanks.
    EXPECT_EQ(table.rawField(0, 3).toStdString(), std::string(12, ' '));
    // The other record acts as a control: it shows that index 3 really is the chis field and that
    // numbers there carry two decimals.
    EXPECT_EQ(table.rawField(1, 3).trimmed(), "1250.00");
}

TEST_F(StockBackup, ASecondRunTheSameDayReplacesTheTableAndTheDatedCopy) {
    // The clock stands still, so both rounds use the same dated name. The 77 found below can come
    // only from the second round.
    for (double qty : {100.0, 77.0}) {
        db().exec("UPDATE SProduct SET Quantity = ? WHERE ProductID = 'P0000001'", {qty});
        createWorkingTable(folder);
        transferProducts(db(), folder);
        copyDatedBackup(folder, clock().today());
    }
    EXPECT_EQ(QDir(folder + "/StokAWal").entryList(QDir::Files), QStringList{"050314.dbf"});
    const QStringList lines = readDbf(dated());
    // Still two records: creating the table again starts it empty, so the second transfer does not
    // add to the first.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].startsWith("P0000001;Fine A;50/3;1250.0;125.5;12;RED01;77.0;"))
        << lines[2].toStdString();
}

TEST_F(StockBackup, TheSitesTemplateGivesTheTableItsLayout) {
    // A template of the site's own: a copy of a table the program made, with one record in it.
    const QString other = programDir() + "/other";
    QDir().mkpath(other);
    createWorkingTable(other);
    transferProducts(db(), other);
    // QFile::copy does not overwrite an existing file, so this relies on the folder having no
    // MASTER.DBF yet.
    QFile::copy(other + "/SProduct.dbf", folder + "/MASTER.DBF");
    createWorkingTable(folder);
    // The template brings its two records along: 2 + 2 lines.
    EXPECT_EQ(readDbf(working()).size(), 4); // the template as it is
    transferProducts(db(), folder);
    // The transfer appends to what the table holds, which makes 2 template records + 2 products +
    // 2 leading lines = 6.
    EXPECT_EQ(readDbf(working()).size(), 6);
}

TEST_F(StockBackup, FailuresAreReportedAndLeaveTheFilesAsTheyWere) {
    createWorkingTable(folder);
    transferProducts(db(), folder);
    const QByteArray before = [&] {
        QFile f(working());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // No thread product.
    db().exec("DELETE FROM SProduct WHERE Type = 1");
    // An empty selection is an error, not an empty backup: the table filled above has to survive
    // it.
    EXPECT_THROW(transferProducts(db(), folder), BackupError);
    QFile f(working());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // A leftover SProduct_new.dbf would show that the failed step did not clean up after itself.
    EXPECT_FALSE(QFile::exists(folder + "/SProduct_new.dbf"));
    // No dated folder, no backup folder, none configured.
    QDir(folder + "/StokAWal").removeRecursively();
    // Three different missing places: the dated subfolder, the backup folder itself, and no
    // configured folder at all, given as a null string.
    EXPECT_THROW(copyDatedBackup(folder, clock().today()), BackupError);
    EXPECT_THROW(createWorkingTable(programDir() + "/missing"), BackupError);
    EXPECT_THROW(createWorkingTable(QString()), BackupError);
}

TEST_F(StockBackup, AFullDiskIsAFailureAndLeavesTheTableAsItWas) {
    createWorkingTable(folder);
    transferProducts(db(), folder);
    const QByteArray before = contents(working());
    // Records of 330 bytes: the disk fills up before the first record, between the
    // records, at the last record (written when the table closes), at the end-of-file
    // mark and at the header's new record count.
    for (qint64 room : {0, 100, 330, 660, 680}) {
        limitBackupDiskRoomForTest(room);
        try {
            transferProducts(db(), folder);
            ADD_FAILURE() << "a full disk after " << room << " bytes went unnoticed";
        } catch (const BackupError& e) {
            EXPECT_EQ(e.message(), working() + " could not be written completely (is the disk full?). "
                                               "Nothing was changed.")
                << room;
        }
        EXPECT_EQ(contents(working()), before) << room;
        EXPECT_FALSE(QFile::exists(folder + "/SProduct_new.dbf")) << room;
    }
    // Step 1 as well: a new table that cannot be written whole replaces nothing.
    for (qint64 room : {0, 200}) {
        limitBackupDiskRoomForTest(room);
        EXPECT_THROW(createWorkingTable(folder), BackupError) << room;
        EXPECT_EQ(contents(working()), before) << room;
    }
    limitBackupDiskRoomForTest(std::nullopt);
    // The same call works once the limit is gone. The 6 lines below are two records from the first
    // transfer, two from this one and the two leading lines, so the failed runs added nothing.
    EXPECT_EQ(transferProducts(db(), folder), 2);
    EXPECT_EQ(readDbf(working()).size(), 6);
}

TEST_F(StockBackup, TheWindowSaysWhenTheTableWasNotWritten) {
    createWorkingTable(folder);
    // Room for one record of 330 bytes but not for two.
    limitBackupDiskRoomForTest(340);
    auto* f = open("FrmStokAwalBckp");
    click(f, "Command1");
    EXPECT_EQ(lastBox().text,
              working() + " could not be written completely (is the disk full?). Nothing was changed.");
    EXPECT_NE(text(f, "Label1"), "Transfer Complete");
    // Command2 leads on to step 3, so it must stay disabled while the table is not filled.
    EXPECT_FALSE(control(f, "Command2")->isEnabled());
    EXPECT_EQ(readDbf(working()).size(), 2) << "the table stays empty";
}

TEST_F(StockBackup, TheStepWindowsLeadFromOneToTheNext) {
    const DesktopLanguage english(QLocale::c()); // the month as C settings name it
    // Answers and window handlers are set up before the first window opens, because the questions
    // and the later windows appear while open and click are still running.
    ui().expectMessage(Answer::Yes);             // step 1
    windows().onShow("FrmStokAwalBckp", [](platform::Form& f) {
        EXPECT_FALSE(control(&f, "Command2")->isEnabled());
        click(&f, "Command1");
        EXPECT_EQ(text(&f, "Label1"), "Transfer Complete");
        EXPECT_EQ(text(&f, "Label2"), "Beginning Stock BackUp step 2 completed, Please goto next step..!");
        EXPECT_FALSE(control(&f, "Command1")->isEnabled());
        // This click shows the step 3 window, so its handler runs inside this one.
        click(&f, "Command2");
    });
    ui().expectMessage(Answer::Yes); // step 3
    windows().onShow("FrmCopyDbStokAwal", [](platform::Form& f) {
        EXPECT_EQ(text(&f, "Label1"), "BackUp Stok Awal '05 March 2014' Sudah Selesai");
        click(&f, "Command1");
    });
    auto* step1 = open("FrmCreatDbStokAwal");
    EXPECT_EQ(ui().boxes()[0].text, "Start Backup of the database now...?");
    EXPECT_EQ(ui().boxes()[0].title, folder + "\\Master.DatabaseName");
    EXPECT_EQ(text(step1, "Label1"), "Step 1 finish");
    // Sets off the rest of the chain: step 2 opens, its handler transfers the products, and that
    // in turn opens step 3.
    click(step1, "Command1");
    // Step 1 was opened directly by the test and is not in this log.
    EXPECT_EQ(windows().shownLog(), QStringList({"FrmStokAwalBckp", "FrmCopyDbStokAwal"}));
    EXPECT_EQ(ui().boxes()[1].title, folder + "\\SProduct.DatabaseName");
    EXPECT_EQ(readDbf(dated()).size(), 4);

    // The month in the desktop's language.
    const DesktopLanguage indonesian(kIndonesian);
    ui().expectMessage(Answer::Yes);
    // Step 3 works without the earlier windows here because the table from the run above is still
    // in the folder. The dated copy of the same day is simply replaced.
    EXPECT_EQ(text(open("FrmCopyDbStokAwal"), "Label1"), "BackUp Stok Awal '05 Maret 2014' Sudah Selesai");
}

TEST_F(StockBackup, NoAtStepOneCopiesNothingAndAFailureIsShown) {
    ui().expectMessage(Answer::No);
    auto* f = open("FrmCreatDbStokAwal");
    // Answering No closes the window as well, and no table is created.
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_FALSE(QFile::exists(working()));

    // The setting is changed before the window opens again, so this second opening meets the
    // missing folder.
    settings().setValue(kStockBackupFolderKey, programDir() + "/missing");
    ui().expectMessage(Answer::Yes);
    f = open("FrmCreatDbStokAwal");
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(lastBox().text, "The backup folder " + programDir() + "/missing does not exist.");
}

TEST_F(StockBackup, LauncherOffersStepOneOnly) {
    auto* f = open("FrmProsesBckp");
    EXPECT_TRUE(control(f, "Command1")->isEnabled());
    EXPECT_FALSE(control(f, "Command2")->isEnabled());
    EXPECT_FALSE(control(f, "Command3")->isEnabled());
    // Labels and buttons go together: only the label of the one enabled step is visible.
    EXPECT_FALSE(control(f, "Label1")->isHidden());
    EXPECT_TRUE(control(f, "Label2")->isHidden());
    EXPECT_TRUE(control(f, "Label3")->isHidden());
}

} // namespace

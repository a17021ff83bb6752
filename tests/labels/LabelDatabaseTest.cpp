/*
 * Tests the label database in temporary program folders. The masters come from CSV files: opening
 * loads a table when it is empty or its file is newer, unless the caller turns loading off, and
 * importMasterData loads a folder on demand. A faulty file is refused with its name and line. The
 * print jobs lie in the tables Inside and Caselabel, where a job stays across openings until it is
 * cleared or dropped as abandoned. The cases also cover how a typed copy count is read.
 */
#include "labels/LabelDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace labels;

namespace {

// Makes the missing folders as well, so a test can write into a program folder that is still
// empty. ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
// calling test.
void writeFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

const QByteArray kThreads = "Id,Code,Panjang,Ket1,Ket2,CodeLabel,KodeLbl,ReportName,CaseReport\r\n"
                            "71,60,\"10,000 m\",TSP,,60/3,K,Lbl71,Case60\r\n"
                            "95,50,\"5,000 m\",,,50/2,L,Lbl95,Case50\r\n"
                            "95B,50,\"5,000 m\",,,50/2B,M,Lbl95B,Case50\r\n";

// Numbers 1 to count, with letters going on from first and starting again after 26. From 'A',
// number 31 gives (31 - 1) % 26 = 4, which is E; from 'M', number 12 gives X.
QByteArray letters(int count, char first) {
    QByteArray out = "Angka,Huruf\n";
    for (int i = 1; i <= count; ++i)
        out += QByteArray::number(i) + "," + char(first + (i - 1) % 26) + "\n";
    return out;
}

class LabelDatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    platform::ProgramFolder folder{dir.path()};
    QString master() const { return LabelDatabase::masterFolder(folder); }
    void writeMasters() {
        writeFile(master() + "/DataBenang.csv", kThreads);
        writeFile(master() + "/Tanggal.csv", letters(31, 'A'));
        writeFile(master() + "/Bulan.csv", letters(12, 'M'));
    }
    std::unique_ptr<LabelDatabase> open() { return LabelDatabase::open(folder, "label_test"); }
    // A file changed later than now by some seconds, as a site's corrected copy is.
    static void laterBy(const QString& file, int seconds) {
        // Setting the time forward makes the file newer beyond doubt, where two writes within one
        // test could fall too close together to tell apart. Each later use adds another hour, so
        // every copy is newer than the one before.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }
};

} // namespace

TEST_F(LabelDatabaseTest, OpensItsOwnFileBesideTheProgramAndLoadsTheMasterFiles) {
    writeMasters();
    auto l = open();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/Inside_Label/Label.db"));
    EXPECT_EQ(l->db().connectionName(), "label_test");

    const auto t = l->findThread("71");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->code, "60");
    EXPECT_EQ(t->panjang, "10,000 m");
    EXPECT_EQ(t->codeLabel, "60/3");
    EXPECT_EQ(t->kodeLbl, "K");
    EXPECT_EQ(t->reportName, "Lbl71");
    EXPECT_EQ(t->caseReport, "Case60");
    EXPECT_EQ(t->ket2, "");

    // Thread codes compare as text: "95B" finds its own row, not the one of 95.
    EXPECT_EQ(l->findThread("95B")->kodeLbl, "M");
    EXPECT_EQ(l->findThread("95")->kodeLbl, "L");
    EXPECT_FALSE(l->findThread("96").has_value());

    EXPECT_EQ(l->dayLetter(31), "E"); // 31st letter from A, wrapping after Z
    EXPECT_EQ(l->dayLetter(5), "E");
    EXPECT_EQ(l->monthLetter(12), "X");
    EXPECT_FALSE(l->dayLetter(0).has_value()); // a box holding no number reads as 0
    EXPECT_FALSE(l->monthLetter(13).has_value());
}

TEST_F(LabelDatabaseTest, OpeningLoadsEmptyTablesAndNewerFiles) {
    writeMasters();
    // This opening fills the empty tables and closes the database at once, so the openings below
    // start from a loaded one.
    open().reset();
    // A corrected file, newer than the one its table was loaded from, replaces
    // that table at the next opening; the other tables stay.
    const QString threads = master() + "/DataBenang.csv";
    writeFile(threads, "Id,Code\n99,30\n");
    laterBy(threads, 3600);
    {
        auto l = open();
        EXPECT_EQ(l->masterFault(), "");
        EXPECT_FALSE(l->findThread("71").has_value());
        EXPECT_EQ(l->findThread("99")->code, "30");
        EXPECT_EQ(l->dayLetter(1), "A");
        // A row that no file holds: it survives the next opening unless the table is loaded again.
        l->db().exec("INSERT INTO DataBenang (Id, Code) VALUES ('98', '20')");
    }
    EXPECT_TRUE(open()->findThread("98").has_value()) << "the same file is not loaded again";
    // A newer file with a fault is named; the tables stay as they were.
    writeFile(threads, "Id,Code\n71,60\n71,50\n");
    laterBy(threads, 7200);
    {
        auto l = open();
        EXPECT_TRUE(l->masterFault().startsWith("DataBenang.csv, line 3")) << l->masterFault().toStdString();
        EXPECT_TRUE(l->findThread("99").has_value());
    }
    // A print job's opening loads nothing.
    writeFile(threads, kThreads);
    laterBy(threads, 10800);
    // The third argument turns loading off, so 71 is missing although the file on disk is newer
    // and has it. The ordinary opening after it picks the file up.
    EXPECT_FALSE(LabelDatabase::open(folder, "label_job", false)->findThread("71").has_value());
    {
        auto l = open();
        EXPECT_TRUE(l->findThread("71").has_value());
        // The site may also load another folder's files at once.
        QTemporaryDir src;
        writeFile(src.path() + "/DataBenang.csv", "Id,Code\n97,30\n");
        const ImportCounts c = l->importMasterData(src.path());
        EXPECT_EQ(c.threads, 1);
        // A count of -1 means that the folder had no file for that table, which sets it apart from
        // a file that was loaded.
        EXPECT_EQ(c.days, -1);
        EXPECT_EQ(l->findThread("97")->code, "30");
        EXPECT_TRUE(l->isEmpty(MasterTable::Threads) == false);
    }
    // Without master files the database opens all the same, with empty masters.
    QTemporaryDir other;
    auto bare = LabelDatabase::open(platform::ProgramFolder(other.path()), "label_bare");
    EXPECT_FALSE(bare->findThread("71").has_value());
    EXPECT_TRUE(bare->isEmpty(MasterTable::Threads));
    EXPECT_TRUE(bare->isEmpty(MasterTable::Months));
    EXPECT_THROW(bare->importMasterData(LabelDatabase::masterFolder(platform::ProgramFolder(other.path()))),
                 LabelDatabaseError);
}

// A job whose program ended before it printed or deleted it is not kept for ever.
TEST_F(LabelDatabaseTest, JobsLeftByAProgramThatEndedAreDropped) {
    auto l = open();
    const QDateTime now(QDate(2026, 1, 15), QTime(10, 0));
    auto inside = [&](const char* key, const QDateTime& made) {
        InsideJob j;
        j.lot = "K26MO";
        j.copies = 1;
        j.jobKey = key;
        j.made = made;
        l->addInsideJob(j);
    };
    inside("two-days", now.addDays(-2));
    inside("this-morning", now.addSecs(-3 * 3600));
    inside("before-times", now);
    // A job with no time can't be shown to be recent, so it is dropped as well.
    l->db().exec("UPDATE Inside SET Made = NULL WHERE JobKey = 'before-times'");
    CaseJob c;
    c.lot = "P26M";
    c.box = "1";
    c.copies = 1;
    c.jobKey = "case-old";
    c.made = now.addSecs(-25 * 3600);
    l->addCaseJob(c);
    c.jobKey = "case-now";
    c.made = now.addSecs(-60);
    l->addCaseJob(c);
    // Dropped are the jobs of two days and of 25 hours ago and the one with no time; those of
    // three hours and one minute ago stay.
    EXPECT_EQ(l->dropAbandonedJobs(now), 3);
    EXPECT_TRUE(l->job(JobTable::Inside, "this-morning").has_value());
    EXPECT_TRUE(l->job(JobTable::Caselabel, "case-now").has_value());
    EXPECT_EQ(l->pendingCount(JobTable::Inside), 1);
    EXPECT_EQ(l->pendingCount(JobTable::Caselabel), 1);
}

TEST_F(LabelDatabaseTest, AFaultyMasterFileChangesNoTable) {
    writeMasters();
    auto l = open();
    // Together the cases set out what a master file must keep to: a known header with Id, no row
    // longer than the header, closed quotes, keys present and not repeated, days up to 31, numbers
    // in digits, and a letter for each number.
    struct Case {
        const char* file;
        QByteArray text;
        const char* where; // the message names the file and line
    } cases[] = {
        {"DataBenang.csv", "Id,Code\n71,60\n71,50\n", "DataBenang.csv, line 3"},
        {"DataBenang.csv", "Id,Code\n,60\n", "DataBenang.csv, line 2"},
        {"DataBenang.csv", "Code,Panjang\n60,x\n", "DataBenang.csv, line 1"},
        {"DataBenang.csv", "Id,Colour\n71,x\n", "DataBenang.csv, line 1"},
        {"DataBenang.csv", "Id,Code\n71,60,extra\n", "DataBenang.csv, line 2"},
        {"DataBenang.csv", "Id,Code\n71,\"60\n", "DataBenang.csv, line 2"},
        {"Tanggal.csv", "Angka,Huruf\n32,Z\n", "Tanggal.csv, line 2"},
        {"Tanggal.csv", "Angka,Huruf\nfive,Z\n", "Tanggal.csv, line 2"},
        {"Bulan.csv", "Angka,Huruf\n1,A\n1,B\n", "Bulan.csv, line 3"},
        {"Bulan.csv", "Angka,Huruf\n2,\n", "Bulan.csv, line 2"},
    };
    for (const auto& c : cases) {
        QTemporaryDir src;
        // The good files beside the faulty one: none of them may be loaded.
        writeFile(src.path() + "/DataBenang.csv", "Id,Code\n10,10\n");
        writeFile(src.path() + "/Tanggal.csv", letters(31, 'a'));
        writeFile(src.path() + "/Bulan.csv", letters(12, 'a'));
        // Written last, it replaces the good file of the same name, so one file is faulty and the
        // other two would load.
        writeFile(src.path() + "/" + c.file, c.text);
        try {
            l->importMasterData(src.path());
            ADD_FAILURE() << c.file << " was accepted: " << c.text.constData();
        } catch (const LabelDatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(c.where)) << e.message().toStdString();
        }
        // Row 10 and the lower-case letters come from the good files, so either one showing up
        // would mean that an import had stopped halfway.
        EXPECT_TRUE(l->findThread("71").has_value()) << c.text.constData();
        EXPECT_FALSE(l->findThread("10").has_value()) << c.text.constData();
        EXPECT_EQ(l->dayLetter(1), "A") << c.text.constData();
        EXPECT_EQ(l->monthLetter(1), "M") << c.text.constData();
    }
}

TEST_F(LabelDatabaseTest, AJobLivesFromItsEntryUntilThePrintJobClearsIt) {
    auto l = open();
    EXPECT_EQ(l->pendingCount(JobTable::Inside), 0);
    EXPECT_FALSE(l->firstCopyCount(JobTable::Inside).has_value());

    // A row left by an interrupted job stays first; the next job clears both.
    l->addInsideJob({"60", "10,000 m", "998", "K13MD", "", "", "60/3", "1", "71", 12, "job-1"});
    l->addInsideJob({"60", "10,000 m", "999", "K13ME", "", "", "60/3", "2", "71", 40, "job-2"});
    EXPECT_EQ(l->pendingCount(JobTable::Inside), 2);
    // The first row added decides, so the count is 12 and not 40.
    EXPECT_EQ(l->firstCopyCount(JobTable::Inside), 12);
    EXPECT_EQ(l->pendingCount(JobTable::Caselabel), 0);

    // The job survives the window (and the program) until it is cleared.
    l.reset();
    // The old object is let go before the new one is made, since both use the connection name
    // label_test.
    l = open();
    EXPECT_EQ(l->pendingCount(JobTable::Inside), 2);
    EXPECT_EQ(l->clearJobs(JobTable::Inside), 2);
    EXPECT_EQ(l->pendingCount(JobTable::Inside), 0);

    l->addCaseJob({"60", "10,000 m", "0", "K13MD", "B-17", "1", "71", 3, "job-3"});
    EXPECT_EQ(l->firstCopyCount(JobTable::Caselabel), 3);
    const db::Result r = l->db().query("SELECT Code, Color, Box, Id FROM Caselabel");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, "Box").toString(), "B-17");
    EXPECT_EQ(r.value(0, "Id").toString(), "71");
    EXPECT_EQ(l->clearJobs(JobTable::Caselabel), 1);

    // A job whose copy count is no 16-bit whole number is refused.
    EXPECT_THROW(l->addInsideJob({"60", "", "", "", "", "", "", "1", "71", 0, "job-5"}), LabelDatabaseError);
    EXPECT_THROW(l->addCaseJob({"60", "", "", "", "", "1", "71", 40000, "job-4"}), LabelDatabaseError);
    EXPECT_EQ(l->pendingCount(JobTable::Inside) + l->pendingCount(JobTable::Caselabel), 0);
}

TEST(LabelCopyCount, IsAWholeNumberFromOneTo32767) {
    // Blanks around the number are ignored, and a half goes to the even neighbour: 2.5 gives 2,
    // 3.5 gives 4. An exponent is read too, so 1e3 is 1000, but trailing words are refused. Values
    // below 1 or above 32767, the largest signed 16-bit number, give no count.
    struct Case {
        const char* text;
        std::optional<int> copies;
    } cases[] = {
        {"12", 12}, {" 7 ", 7},    {"2.5", 2}, {"3.5", 4},     {"32767", 32767}, {"0", {}},
        {"-3", {}}, {"32768", {}}, {"", {}},   {"12 pcs", {}}, {"abc", {}},      {"1e3", 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelDatabase::parseCopyCount(QString::fromUtf8(c.text)), c.copies) << c.text;
}

TEST(LabelDatabaseFile, AFileThatIsNoDatabaseGivesAClearError) {
    QTemporaryDir dir;
    // The file exists and isn't empty, so it can't pass for a new database; the message has to
    // name it.
    writeFile(dir.path() + "/Inside_Label/Label.db", QByteArray(4096, 'x'));
    try {
        LabelDatabase::open(platform::ProgramFolder(dir.path()), "label_bad");
        ADD_FAILURE() << "a broken file was opened";
    } catch (const LabelDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Label.db")) << e.message().toStdString();
    }
}

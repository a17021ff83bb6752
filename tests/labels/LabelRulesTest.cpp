/*
 * Checks the label rules in two parts: the pure functions for lots, marks, stock, template names
 * and counts against tables of cases, and the thread look-up and job tables against a real label
 * database. For the second part a fixture fills a temporary label folder and opens the database
 * from it. A job goes in under its key, is printed by a JobPrinter, and is deleted by finishing or
 * dropping it. Two tests let the report engine write a PDF and read it back, which needs the
 * pdftotext and pdfinfo programs; another uses a recording service so that a print can be made to
 * fail.
 */
#include "labels/LabelRules.h"
#include "LabelFixture.h"
#include "labels/LabelJobs.h"
#include "labels/LabelLookups.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "reports/ReportEngine.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace labels;

namespace {

// A lot is the prefix, the year as a number and the two letters, so year 09 gives K9MD and an
// empty year K0MD. The export rule writes year 10 as A (KAQU) but 11 as 11, and gives code 95B the
// plain date 131205. A missing part leaves a shorter text with complete false, not an empty lot.
TEST(LabelLots, LocalAndExportLotCodes) {
    struct Case {
        const char* rule;
        const char *code, *prefix, *year, *month, *day, *monthLetter, *dayLetter;
        const char* lot;
        bool complete;
    };
    const Case cases[] = {
        {"local", "71", "K", "13", "05", "21", "M", "D", "K13MD", true},
        {"local", "71", "K", "09", "05", "21", "M", "D", "K9MD", true},
        {"local", "71", "K", "", "05", "21", "M", "D", "K0MD", true},
        {"local", "71", "", "13", "05", "21", "M", "D", "13MD", false}, // no prefix: refused at save
        {"local", "71", "K", "13", "05", "21", "", "D", "K13D", false}, // no month letter
        {"export", "95B", "M", "13", "12", "05", "X", "E", "131205", true},
        {"export", "95b", "M", "13", "12", "05", "X", "E", "M13XE", true}, // the date rule is exact text
        {"export", "71", "K", "10", "05", "21", "Q", "U", "KAQU", true},
        {"export", "71", "K", "09", "05", "21", "Q", "U", "K9QU", true},
        {"export", "71", "K", "11", "05", "21", "Q", "U", "K11QU", true},
        {"export", "71", "K", "11", "05", "21", "Q", "", "K11Q", false},
    };
    for (const Case& c : cases) {
        // localLot takes no code and no numeric month or day, so those columns are filler in the
        // local rows.
        const Lot lot = QLatin1String(c.rule) == QLatin1String("local")
                            ? localLot(c.prefix, c.year, c.monthLetter, c.dayLetter)
                            : exportLot(c.code, c.prefix, c.year, c.month, c.day, c.monthLetter, c.dayLetter);
        EXPECT_EQ(lot.text, QString::fromLatin1(c.lot)) << c.rule << " " << c.code << " " << c.year;
        EXPECT_EQ(lot.complete, c.complete) << c.rule << " " << c.code << " " << c.lot;
    }
}

// Two outcomes are kept apart: a lot with complete false still has a text but lacks its prefix,
// while no lot at all means the month was empty or 00.
TEST(LabelLots, PalmaAndCaseLotCodes) {
    struct Case {
        const char* rule;
        const char *code, *colour, *prefix, *year, *month, *day, *monthLetter;
        const char* lot; // nullptr: the lot stays as it was
        bool complete;
    };
    // Palma: code 66 gives year, month and prefix (2405N); 69, 169 and C60 give the whole date
    // (240521). Case: colour 998 or G998 brings NB, after the date for 66 and 166 and before it
    // for 60. In colour 12, 166 gives 2405K and 60 gives prefix, year number and month letter, so
    // year 05 becomes K5Q.
    const Case cases[] = {
        {"palma", "69", "", "N", "24", "05", "21", "", "240521", true},
        {"palma", " 169", "", "N", "24", "05", "21", "", "240521", true},
        {"palma", "C60", "", "", "24", "05", "21", "", "240521", true},
        {"palma", "66", "", "N", "24", "05", "21", "", "2405N", true},
        {"palma", "66", "", "", "24", "05", "21", "", "2405", false},
        {"palma", "66", "", "N", "24", "00", "21", "", nullptr, false},
        {"case", "166", "998", "K", "24", "05", "", "Q", "2405NB", true},
        {"case", "66", "G998", "", "24", "05", "", "Q", "2405NB", true},
        {"case", "60", "998", "K", "24", "05", "", "Q", "NB2405", true},
        {"case", "166", "12", "K", "24", "05", "", "Q", "2405K", true},
        {"case", "60", "12", "K", "24", "05", "", "Q", "K24Q", true},
        {"case", "60", "12", "K", "05", "05", "", "Q", "K5Q", true},
        {"case", "60", "12", "", "24", "05", "", "Q", "24Q", false}, // needs KodeLbl
        {"case", "60", "12", "K", "24", "", "", "Q", nullptr, false},
        {"case", "60", "12", "K", "24", "00", "", "Q", nullptr, false},
    };
    for (const Case& c : cases) {
        // palmaLot gets no colour or month letter and caseLot gets no day, so those columns do not
        // matter in the rows of that rule.
        const std::optional<Lot> lot =
            QLatin1String(c.rule) == QLatin1String("palma")
                ? palmaLot(c.code, c.prefix, c.year, c.month, c.day)
                : caseLot(c.code, c.colour, c.prefix, c.year, c.month, c.monthLetter);
        if (!c.lot) {
            EXPECT_FALSE(lot.has_value()) << c.rule << " " << c.code << " month " << c.month;
            continue;
        }
        // The lot is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(lot.has_value()) << c.rule << " " << c.code;
        EXPECT_EQ(lot->text, QString::fromLatin1(c.lot)) << c.rule << " " << c.code << " " << c.colour;
        EXPECT_EQ(lot->complete, c.complete) << c.rule << " " << c.code << " " << c.lot;
    }
}

// The two Z checks differ on 071: as text it is not 71, read as a number it is.
TEST(LabelMarks, ZMarkColourKeysAndTemplates) {
    for (const char* code : {"71", "72", "87", "88"}) {
        EXPECT_TRUE(zMarkByText(code)) << code;
        EXPECT_TRUE(zMarkByNumber(code)) << code;
    }
    EXPECT_FALSE(zMarkByText("071"));
    EXPECT_TRUE(zMarkByNumber("071"));
    for (const char* code : {"710", "70", "95B", "", "C60"}) {
        EXPECT_FALSE(zMarkByText(code)) << code;
        EXPECT_FALSE(zMarkByNumber(code)) << code;
    }

    EXPECT_EQ(stockOf("998"), Stock::Black);
    EXPECT_EQ(stockOf("998NB"), Stock::Black);
    EXPECT_EQ(stockOf("999"), Stock::White);
    EXPECT_EQ(stockOf("10"), Stock::RsWhite);
    // The colour key is compared as exact text: 010 is not 10, and a trailing blank is enough to
    // lose 999.
    for (const char* other : {"", "123", "G998", "010", "999 "})
        EXPECT_EQ(stockOf(other), Stock::None) << other;

    struct T {
        PrintWindow w;
        const char* kodePrt;
        const char* file;
    };
    // On white stock the exact text 71 adds RW, while 72, 071 and 71 with a leading blank add W.
    // RS white adds R, black adds K, and the general window leaves the base name alone.
    const T templates[] = {
        {PrintWindow::White, "71", "Lbl71RW.rpt"},  {PrintWindow::White, "72", "Lbl71W.rpt"},
        {PrintWindow::White, "071", "Lbl71W.rpt"},  {PrintWindow::White, " 71", "Lbl71W.rpt"},
        {PrintWindow::RsWhite, "71", "Lbl71R.rpt"}, {PrintWindow::Black, "95B", "Lbl71K.rpt"},
        {PrintWindow::General, "71", "Lbl71.rpt"},
    };
    for (const T& t : templates)
        EXPECT_EQ(insideTemplateFile(t.w, "Lbl71", t.kodePrt), QString::fromLatin1(t.file)) << t.kodePrt;
}

// A quantity may have blanks around it and leading zeros, but no fraction, exponent or trailing
// letter. 32767 is the largest signed 16-bit value, and 99999999999 checks that a number beyond 32
// bits is refused, not wrapped into the range.
TEST(LabelCounts, QuantitiesAreWholeNumbersFrom1To32767) {
    for (const char* ok : {"1", "32767", " 12 ", "007"})
        EXPECT_TRUE(wholeCount(ok).has_value()) << ok;
    for (const char* bad : {"", "0", "-1", "32768", "2.5", "1e3", "12a", "abc", "99999999999"})
        EXPECT_FALSE(wholeCount(bad).has_value()) << bad;
    // leadingInt stops at the first character that is no digit, gives 0 when no digit comes before
    // it, and stays at the largest signed 32-bit value when the digits run past it.
    EXPECT_EQ(leadingInt("05"), 5);
    EXPECT_EQ(leadingInt("95B"), 95);
    EXPECT_EQ(leadingInt("x1"), 0);
    EXPECT_EQ(leadingInt("99999999999999999999"), 2147483647);
    // The parent id is W and the last five characters, so C001234 loses a zero and becomes W01234.
    // An id that starts with W or has five characters gets no parent.
    EXPECT_EQ(parentWorkEffort("C00123"), QStringLiteral("W00123"));
    EXPECT_EQ(parentWorkEffort("c00123"), QStringLiteral("W00123"));
    EXPECT_EQ(parentWorkEffort("C001234"), QStringLiteral("W01234"));
    EXPECT_FALSE(parentWorkEffort("W00123").has_value());
    EXPECT_FALSE(parentWorkEffort("C0012").has_value());
}

// Gives a test its own label folder and database. The order of the members matters: the folder
// object takes its path from dir, and labels, declared last, is destroyed first, so it is gone
// before the temporary directory is removed.
class LabelFileTest : public ::testing::Test {
protected:
    LabelFileTest() {
        // The folder is filled before the database is opened, because the thread codes the tests
        // look up come from its CSV files.
        labelfixture::makeLabelFolder(dir.path());
        labels = LabelDatabase::open(folder, QStringLiteral("label_rules"));
    }
    QTemporaryDir dir;
    platform::ProgramFolder folder{dir.path()};
    std::unique_ptr<LabelDatabase> labels;

    // A job of thread 71, the one with the Z mark; the code 60 is a separate field. Lot, copies
    // and key are what the tests tell jobs apart by.
    static InsideJob job(const QString& lot, int copies, const QString& key) {
        InsideJob j;
        j.code = "60";
        j.panjang = "10,000 m";
        j.color = "RED01";
        j.lot = lot;
        j.codeLbl = "TKT 60/3";
        j.rec = "1";
        j.id = "71";
        j.copies = copies;
        j.jobKey = key;
        return j;
    }
};

// 095 and 0095 have no exact match, so they are sought as the number 95. C060 is not all digits
// and is not turned into C60.
TEST_F(LabelFileTest, CaseLabelThreadSeek) {
    // Only an all-digit code is sought again by its number; text codes find themselves only.
    struct Seek {
        const char* typed;
        const char* found; // nullptr: not found
    };
    const Seek seeks[] = {{"95B", "95B"},   {"C60", "C60"},    {"095", "95"},  {"95", "95"},  {"0095", "95"},
                          {"95X", nullptr}, {"C060", nullptr}, {"0", nullptr}, {"", nullptr}, {"071", "71"}};
    for (const Seek& s : seeks) {
        const auto t = findCaseThread(*labels, s.typed);
        if (!s.found) {
            EXPECT_FALSE(t.has_value()) << s.typed;
            continue;
        }
        ASSERT_TRUE(t.has_value()) << s.typed;
        EXPECT_EQ(t->id, QString::fromLatin1(s.found)) << s.typed;
    }
    // A thread stored with its leading zero is found by its exact text first.
    labels->db().exec("INSERT INTO DataBenang (Id, Code, KodeLbl) VALUES ('095', '50', 'Z')");
    // Both 95 and 095 now exist; Z is the prefix of the new row, where the search by number would
    // have brought L.
    EXPECT_EQ(findCaseThread(*labels, "095")->kodeLbl, QStringLiteral("Z"));
}

// Both jobs lie in one table, so the job key must keep the print and the deletion to the rows of
// one job.
TEST_F(LabelFileTest, TwoJobsInOneFileArePrintedAndDeletedApart) {
    labels->addInsideJob(job("LOTAAA", 2, "job-a"));
    labels->addInsideJob(job("LOTBBB", 3, "job-b"));

    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    reports::ReportEngine engine(labels->db(), ui, settings, folder);
    const QString pdfA = dir.filePath("a.pdf");
    // Replaces the choice of a printer by one that writes a PDF. The path is captured by value
    // because the engine keeps the function.
    engine.choosePrinter = [pdfA] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdfA);
        return p;
    };
    JobPrinter a(engine, *labels, JobTable::Inside, "job-a");
    EXPECT_EQ(a.job()->copies, 2);
    ASSERT_TRUE(a.print("InsideLabel.rpt")) << engine.lastError().toStdString();
    const QString text = labelfixture::pdfText(pdfA);
    EXPECT_EQ(text.count("LOTAAA"), 2) << text.toStdString(); // its copies, laid out on one sheet
    EXPECT_FALSE(text.contains("LOTBBB")) << text.toStdString();
    EXPECT_EQ(labelfixture::pdfPages(pdfA), 1);
    EXPECT_TRUE(text.contains("Z")); // thread 71 carries the Z mark

    ASSERT_TRUE(a.finish());
    // After finish the same JobPrinter finds no job, so what it returns follows the table.
    EXPECT_FALSE(a.job().has_value());
    JobPrinter b(engine, *labels, JobTable::Inside, "job-b");
    ASSERT_TRUE(b.job().has_value());
    EXPECT_EQ(b.job()->copies, 3);
    EXPECT_EQ(labels->pendingCount(JobTable::Inside), 1);
}

// The copy count becomes labels on the sheet: one job of 25 gives one document with 25 lots in it.
TEST_F(LabelFileTest, ASheetHoldsTwentyFourInsideLabels) {
    labels->addInsideJob(job("LOTMANY", 25, "job-m"));
    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    reports::ReportEngine engine(labels->db(), ui, settings, folder);
    const QString pdf = dir.filePath("m.pdf");
    engine.choosePrinter = [pdf] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    JobPrinter m(engine, *labels, JobTable::Inside, "job-m");
    ASSERT_TRUE(m.print("InsideLabelK.rpt")) << engine.lastError().toStdString();
    EXPECT_EQ(labelfixture::pdfPages(pdf), 2); // 3 across, 8 down, then the 25th
    const QString text = labelfixture::pdfText(pdf);
    EXPECT_EQ(text.count("LOTMANY"), 25);
    // The black template prints KURO once on a label, so the count must equal that of the lots.
    EXPECT_EQ(text.count("KURO"), 25);
}

// finish deletes only after a print that went out, so the job survives a failure and the same
// JobPrinter can print again; drop deletes without a print.
TEST_F(LabelFileTest, AFailedPrintKeepsTheJobUntilTheUserDropsIt) {
    labels->addInsideJob(job("LOTAAA", 2, "job-a"));
    report::RecordingReportService reports;
    reports.failWhen = [](const report::ReportRequest&) { return true; };
    JobPrinter a(reports, *labels, JobTable::Inside, "job-a");
    EXPECT_FALSE(a.print("InsideLabel.rpt"));
    EXPECT_FALSE(a.finish()); // nothing went out: nothing is deleted
    EXPECT_TRUE(a.job().has_value());
    ASSERT_EQ(reports.failed.size(), 1u);
    EXPECT_EQ(reports.failed[0].templatePath, QStringLiteral("\\Inside_Label\\InsideLabel.rpt"));
    // This formula is what ties the report to the job; the template path is the same for other
    // jobs.
    EXPECT_EQ(reports.failed[0].selectionFormula, QStringLiteral("{Inside.JobKey} = 'job-a'"));
    EXPECT_EQ(reports.failed[0].destination, report::Destination::Printer);

    reports.failWhen = nullptr;
    EXPECT_TRUE(a.print("InsideLabel.rpt"));
    EXPECT_TRUE(a.finish());
    EXPECT_FALSE(a.job().has_value());

    labels->addInsideJob(job("LOTCCC", 1, "job-c"));
    JobPrinter c(reports, *labels, JobTable::Inside, "job-c");
    c.drop();
    EXPECT_EQ(labels->pendingCount(JobTable::Inside), 0);
}

TEST_F(LabelFileTest, OldLabelFilesGetTheJobKey) {
    // A file made before jobs had keys: opening it adds the column and keeps its rows.
    const QString file = dir.filePath("old.db");
    {
        db::ConnectionSpec spec;
        spec.dataSource = file;
        auto d = db::Database::open(spec, dir.path(), "old_fixture");
        d->execScript(
            "CREATE TABLE Inside (Code TEXT, Panjang TEXT, Color TEXT, Lot TEXT, Ket1 TEXT, Ket2 TEXT, "
            "CodeLBL TEXT, Rec TEXT, Copy INTEGER, Id TEXT, Seq INTEGER PRIMARY KEY)");
        d->execScript("CREATE TABLE Caselabel (Code TEXT, Panjang TEXT, Color TEXT, Lot TEXT, Box TEXT, "
                      "Copy INTEGER, Rec TEXT, Id TEXT, Seq INTEGER PRIMARY KEY)");
        d->execScript("CREATE TABLE SchemaVersion (Component TEXT PRIMARY KEY, Version INTEGER NOT NULL)");
        // The recorded version 1 goes with tables that have no JobKey column yet, so opening the
        // file has to upgrade them.
        d->exec("INSERT INTO SchemaVersion VALUES ('labels', 1)");
        d->exec("INSERT INTO Inside (Lot, Copy) VALUES ('OLD', 1)");
    }
    // The scope above has ended, so the connection that built the old file is released before the
    // file is opened as a label database.
    auto l = LabelDatabase::openFile(file, {}, "old_label");
    EXPECT_EQ(l->pendingCount(JobTable::Inside), 1);
    // Writing a job and reading it back by its key works only if the column was added.
    l->addInsideJob(job("NEW", 1, "job-n"));
    EXPECT_EQ(l->job(JobTable::Inside, "job-n")->lot, QStringLiteral("NEW"));
}

} // namespace

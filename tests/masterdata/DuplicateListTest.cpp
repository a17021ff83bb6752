// The duplicate product list: which codes, the text file, and what a run
// without duplicates leaves alone.
#include "AppTest.h"
#include "masterdata/DuplicateProducts.h"

#include <QFile>
#include <QTemporaryDir>

using namespace testsupport;
using namespace masterdata;

namespace {

// The marker "<absent>" keeps a file that cannot be opened apart from an empty one, which would
// read as an empty array.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

TEST(DuplicateList, CodesWithHashStoredMoreThanOnce) {
    // A product table as old data left it: no key, so codes can repeat.
    TestDb t(false);
    t.db().execScript("CREATE TABLE SProduct (ProductID VARCHAR(20))");
    // D4 is stored twice but has no hash sign, so neither list may hold it. B#2 is stored once and
    // belongs to the first list only.
    for (const char* id : {"A#1", "A#1", "A#1", "B#2", "C#3", "C#3", "D4", "D4"})
        t.db().exec("INSERT INTO SProduct (ProductID) VALUES (?)", {QString::fromLatin1(id)});
    EXPECT_EQ(hashCodes(t.db()), QStringList({"A#1", "B#2", "C#3"}));
    EXPECT_EQ(duplicateHashCodes(t.db()), QStringList({"A#1", "C#3"}));
}

TEST(DuplicateList, FileHoldsOneCodeALineAndIsLeftAloneWithoutDuplicates) {
    QTemporaryDir dir;
    const QString file = dir.filePath("Cek#.txt");
    // Nothing to write counts as success: the call returns true and does not even create the file.
    EXPECT_TRUE(writeDuplicateList(file, {}));
    EXPECT_EQ(contents(file), "<absent>");
    EXPECT_TRUE(writeDuplicateList(file, {"A#1", "C#3"}));
    EXPECT_EQ(contents(file), "A#1\r\nC#3\r\n");
    // An empty run keeps the older codes, so the file alone does not tell whether duplicates exist
    // now.
    EXPECT_TRUE(writeDuplicateList(file, {}));
    EXPECT_EQ(contents(file), "A#1\r\nC#3\r\n");
    // A run with codes replaces the whole file; it does not append to the two earlier lines.
    EXPECT_TRUE(writeDuplicateList(file, {"B#2"}));
    EXPECT_EQ(contents(file), "B#2\r\n");
}

class DuplicateWindow : public AppTest {};

TEST_F(DuplicateWindow, CountsTheCodesAndFinishes) {
    settings().setValue(kDuplicateListKey, programDir() + "/list/Cek#.txt");
    // Two of the three codes hold a hash sign, hence "2" in Label1. None repeats, so the run ends
    // with its message and no file.
    db().exec("INSERT INTO SProduct (ProductID) VALUES ('A#1'), ('B#2'), ('P0000001')");
    auto* w = open("FrmCekDouble");
    EXPECT_EQ(text(w, "Label1"), "2");
    EXPECT_TRUE(text(w, "Label2").endsWith("Cek#.txt"));
    click(w, "Command1");
    EXPECT_EQ(messages(), QStringList{"Finish !!!"});
    EXPECT_EQ(lastBox().title, platform::kProgramTitle);
    EXPECT_FALSE(QFile::exists(programDir() + "/list/Cek#.txt"));
    // With no path stored in the settings, the file falls back to Cek#.txt directly in the program
    // folder.
    platform::MemorySettings none;
    EXPECT_EQ(duplicateListFile(none, platform::ProgramFolder(programDir())), programDir() + "/Cek#.txt");
}

} // namespace

// The dyeing-lot file: the writer's table of kinds and lengths, the reader's
// handling of short, blank and odd files, and the two read back into each other.
#include "exchange/DyeingLotFile.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

LotSource source() {
    LotSource s;
    s.workEffortId = QStringLiteral("A00123");
    s.cheeses = QStringLiteral("24");
    s.machine = QStringLiteral("12");
    s.conId = QStringLiteral("05");
    s.length = QStringLiteral("5000");
    s.colour = QStringLiteral("123");
    s.comment = QStringLiteral("PT MAJU JAYA");
    s.kind = QStringLiteral("lofty ");
    return s;
}

QByteArray lines(std::initializer_list<const char*> ls) {
    QByteArray b;
    for (const char* l : ls)
        b += QByteArray(l) + "\r\n";
    return b;
}

} // namespace

TEST(DyeingLotFile, KindsLengthsAndCountsAsTheDyeingSideReadsThem) {
    struct Kind {
        const char* name;
        std::optional<int> code;
    };
    for (const Kind& k :
         {Kind{"TSP", 1}, Kind{"lofty ", 2}, Kind{" twst", 3}, Kind{"FINE-U", 4}, Kind{"TST", 5},
          Kind{"POLY-POLY", 7}, Kind{"MTY", 8}, Kind{"NST", 9}, Kind{"POLY", {}}, Kind{"", {}}})
        EXPECT_EQ(threadKindCode(QString::fromLatin1(k.name)), k.code) << k.name;

    struct Length {
        const char* value;
        std::optional<QString> code;
    };
    for (const Length& l : {Length{"12000", QStringLiteral("12")}, Length{"5000", QStringLiteral("5")},
                            Length{"500", QStringLiteral(".5")}, Length{"350", QStringLiteral(".35")},
                            Length{"400", {}}, Length{"", {}}, Length{"123456", {}}})
        EXPECT_EQ(lengthCode(QString::fromLatin1(l.value)), l.code) << l.value;

    for (const auto& [in, out] : std::vector<std::pair<const char*, const char*>>{
             {"05", "5"}, {"5", "5"}, {"33", "33"}, {"105", "105"}, {" 33 ", "33"}, {"005", "005"}})
        EXPECT_EQ(conIdCode(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(DyeingLotFile, RecordOfAWorkEffortLineByLine) {
    const auto r = lotRecordOf(source());
    ASSERT_TRUE(r.record);
    const LotRecord expected = {"12", "2", "5", "5", "123", "24", "0", "00123", "\"\"", "\"PT MAJU\""};
    EXPECT_EQ(*r.record, expected);

    LotSource special = source();
    special.colour = QStringLiteral("10234");
    special.comment = QString();
    special.workEffortId = QStringLiteral("W00123");
    const auto s = lotRecordOf(special);
    ASSERT_TRUE(s.record);
    EXPECT_EQ((*s.record)[4], "996");
    EXPECT_EQ((*s.record)[8], "\"10234\"");
    EXPECT_EQ((*s.record)[9], "\"\"");
    EXPECT_EQ((*s.record)[7], "00123");

    // A kind or length without a code leaves the lot out with the reason; it
    // never borrows the value of another lot.
    LotSource badKind = source();
    badKind.kind = QStringLiteral("SILK");
    EXPECT_FALSE(lotRecordOf(badKind).record);
    EXPECT_TRUE(lotRecordOf(badKind).error.contains("SILK"));
    LotSource badLength = source();
    badLength.length = QStringLiteral("400");
    EXPECT_FALSE(lotRecordOf(badLength).record);
    EXPECT_TRUE(lotRecordOf(badLength).error.contains("400"));
}

TEST(DyeingLotFile, WrittenFileReadsBackLineForLine) {
    LotSource second = source();
    second.colour = QStringLiteral("A1234");
    second.comment = QStringLiteral("Kain \"biru\"\r\nbaru");
    second.kind = QStringLiteral("NST");
    const std::vector<LotRecord> written = {*lotRecordOf(source()).record, *lotRecordOf(second).record};
    const QByteArray bytes = encodeLots(written);
    EXPECT_EQ(bytes.count("\r\n"), 20);
    EXPECT_TRUE(bytes.startsWith("12\r\n2\r\n5\r\n5\r\n123\r\n24\r\n0\r\n00123\r\n\"\"\r\n\"PT MAJU\"\r\n"));
    EXPECT_EQ(decodeLots(bytes), written);
    // A character the single-byte side has no place for travels as "?".
    LotSource accented = source();
    accented.comment = QStringLiteral("Café ★");
    const QByteArray b = encodeLots({*lotRecordOf(accented).record});
    EXPECT_TRUE(b.endsWith("\"Caf\xE9 ?\"\r\n"));
    EXPECT_EQ(decodeLots(b)[0][9], QStringLiteral("\"Café ?\""));
}

TEST(DyeingLotFile, ShortBlankAndOddFiles) {
    // 25 lines: three records, the third with lines 6 to 10 empty.
    QByteArray b;
    for (int i = 1; i <= 25; ++i)
        b += QByteArray::number(i) + "\r\n";
    auto r = decodeLots(b);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2][0], "21");
    EXPECT_EQ(r[2][4], "25");
    for (int i = 5; i < 10; ++i)
        EXPECT_TRUE(r[2][size_t(i)].isEmpty());

    // A blank line in the middle keeps its place; blanks only count as blank.
    r = decodeLots(lines({"1", "2", "   ", "4", "5", "6", "7", "8", "9", "10", "11"}));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][2], "");
    EXPECT_EQ(r[0][3], "4");
    EXPECT_EQ(r[1][0], "11");

    // Trailing blank lines are values too, not a broken file.
    r = decodeLots(lines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "", ""}));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1][0], "");

    EXPECT_TRUE(decodeLots({}).empty());
    // Lines ended by LF only, or a last line without its end, read the same.
    EXPECT_EQ(decodeLots("a\nb\nc"), decodeLots("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(decodeLots("a\rb")[0][1], "b");

    // No line limit: more than 32,768 lines are all read.
    QByteArray big;
    for (int i = 0; i < 40000; ++i)
        big += "7\r\n";
    r = decodeLots(big);
    EXPECT_EQ(r.size(), 4000u);
}

/*
 * Checks that parseCsv splits quoted text into records that know the line they start on, and that
 * a misplaced quote raises CsvError with its line.
 */
#include "labels/CsvReader.h"

#include <gtest/gtest.h>

using labels::parseCsv;

TEST(CsvReader, QuotedFieldsKeepCommasQuotesAndLineEnds) {
    const auto recs = parseCsv(QStringLiteral("\xFEFF"
                                              "Id,Panjang,Ket1\r\n"
                                              "71,\"10,000 m\",\"say \"\"hi\"\"\"\r\n"
                                              "\r\n"
                                              "95B,,\"two\nlines\"\n"
                                              "C60,\"5,000 m\" ,x"));
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0].fields, (QStringList{"Id", "Panjang", "Ket1"}));
    EXPECT_EQ(recs[1].fields, (QStringList{"71", "10,000 m", "say \"hi\""}));
    EXPECT_EQ(recs[2].line, 4); // the blank line 3 is no record
    EXPECT_EQ(recs[2].fields, (QStringList{"95B", "", "two\nlines"}));
    EXPECT_EQ(recs[3].line, 6);
    EXPECT_EQ(recs[3].fields, (QStringList{"C60", "5,000 m", "x"}));
}

TEST(CsvReader, MalformedQuotesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"a,b\n\"open,c\n", 2},
        {"a,b\nx,\"q\"z\n", 2},
    };
    for (const auto& c : cases) {
        try {
            parseCsv(QString::fromUtf8(c.text));
            // Without this a text that parses quietly would pass the test.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const labels::CsvError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
        }
    }
}

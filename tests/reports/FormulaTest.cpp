// The selection-formula parser on its own: what it refuses, and where.
#include "reports/Formula.h"
#include "report/ReportService.h"

#include <gtest/gtest.h>

namespace {

using reports::FormulaError;
using reports::parseFormula;

TEST(FormulaDate, WritesYearMonthDayWithLeadingZeros) {
    EXPECT_EQ(report::FormulaDate(QDate(2014, 1, 9)), QStringLiteral("2014,01,09"));
    // FormulaDate gives only the digits and commas; the caller writes the field, "In Date(" and
    // the closing bracket around them.
    EXPECT_EQ(QStringLiteral("{WEForReportDiv.TglMasuk} In Date(") + report::FormulaDate(QDate(2013, 12, 1)) +
                  QStringLiteral(") To Date(") + report::FormulaDate(QDate(2013, 12, 31)) +
                  QStringLiteral(")"),
              QStringLiteral("{WEForReportDiv.TglMasuk} In Date(2013,12,01) To Date(2013,12,31)"));
}

// Positions count characters from 1. In the first case the field takes 16 characters and "=" is
// the 17th, so 18 is the opening quote.
struct Malformed {
    const char* formula;
    int position;
    const char* message; // part of the message
};

TEST(FormulaParser, MalformedFormulasAreRefusedWithTheirPosition) {
    // An error points at the token that can't be used. When the text ends too early it points one
    // past the end: "{SWorkEffort.SubWE} = " has 22 characters and is refused at 23. A missing
    // closing quote or brace is reported where the text or field opens.
    const Malformed cases[] = {
        {"{SProduct.ConID}='C01", 18, "no closing quote"},
        {"{SProduct.ConID = 'x'", 1, "no closing"},
        {"{SOrder.OrderDate} In Date(2013,12,01)", 39, "\"To\""},
        {"{SOrder.OrderDate} In Date(2013,13,01) To Date(2013,12,31)", 23, "is not a date"},
        {"{SOrder.OrderDate} In Date(2013,12) To Date(2013,12,31)", 35, "\",\" expected"},
        {"{SWorkEffort.SubWE} = ", 23, "a value is expected"},
        {"{SWorkEffort.SubWE} = 1 And", 28, "a value is expected"},
        {"({SWorkEffort.SubWE} = 1", 25, "\")\" expected"},
        {"{SWorkEffort.SubWE} == 1", 22, "a value is expected, found \"=\""},
        {"{SProduct.ConID} = 'A' 'B'", 24, "unexpected text 'B'"},
        {"{SWorkEffort.SubWE} = 1; DROP TABLE SProduct", 24, "unexpected character \";\""},
        {"{SProduct.ConID}", 1, "not a condition"},
        {"{SProduct.ConID} Like 5", 23, "\"Like\" needs a text"},
        {"{SProduct.ConID} = 'A' And 5", 28, "joins conditions"},
        {"{SProduct.Con ID} = 'A'", 1, "not a field reference"},
        {"{SProduct.ConID} = 'A' Or", 26, "a value is expected"},
        {"Not 5", 5, "needs a condition"},
        {"   ", 1, "empty"},
        {"{SOrder.OrderDate} = Date(99999999999999999999,1,1)", 27, "is too large"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.formula);
        // Only FormulaError counts as a refusal; another exception leaves the test and fails it.
        try {
            parseFormula(QString::fromUtf8(c.formula));
            ADD_FAILURE() << "accepted";
        } catch (const FormulaError& e) {
            EXPECT_EQ(e.position(), c.position) << e.text().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.text().toStdString();
        }
    }
}

// These are only parsed, so the field names needn't exist. Apart from upper and lower case, the
// list covers a blank before the bracket, no blanks around "=", months and days of one digit, and
// "And" directly after a closing bracket.
TEST(FormulaParser, KeywordsAndDateSpellingsInEveryCase) {
    const char* accepted[] = {
        "{SOrder.OrderDate} in Date(2013,12,01) to Date(2013,12,31)",
        "{SOrder.OrderDate} IN DATE(2013,12,01) TO DATE(2013,12,31)",
        "{SOrderDeliveryDetail.TglCetak} In Date (2013,12,01) To Date (2013,12,31)",
        "{ado.Date}=date(2013,3,5)",
        "{SOrderDeliveryBack.ShipDate}  In Date(2013,12,01) To Date(2013,12,31)",
        "{SOrder.OrderDate} in Date(2013,12,01) to Date(2013,12,31)And {SPartyDetail.KD_Cust}='C01'",
        "Date(2013,12,20) - {SWorkEffort.Startdate} > 6 ",
        "NOT {a.b} = 1 OR {c} <> 'x' AND {@kurang} <0",
    };
    for (const char* f : accepted)
        EXPECT_NO_THROW(parseFormula(QString::fromUtf8(f))) << f;
}

} // namespace

namespace {

// Every field is a column of its own name; enough to turn a formula into SQL.
class Columns : public reports::FieldResolver {
public:
    // Takes what follows the last dot, so SProduct.ConID becomes ConID, and a name without a dot,
    // such as a, stays whole. It never returns an empty optional, so no formula here fails for an
    // unknown field.
    std::optional<QString> field(const QString& name) const override { return name.section('.', -1); }
    std::optional<QString> formulaField(const QString& name) const override { return name; }
};

// Goes the whole way from text to SQL and bound values, so a refusal shows whether it comes from
// parsing or from the conversion.
reports::SqlCondition toSql(const QString& formula) {
    return reports::formulaToSql(formula, Columns(), db::Engine::SQLite);
}

void expectRefused(const QString& formula, int position, const QString& message) {
    try {
        toSql(formula);
        // Cut to 80 characters because some of the formulas below run to tens of thousands.
        ADD_FAILURE() << "accepted: " << formula.left(80).toStdString();
    } catch (const FormulaError& e) {
        EXPECT_EQ(e.position(), position) << e.text().toStdString();
        EXPECT_TRUE(e.message().contains(message)) << e.text().toStdString();
    }
}

QString repeated(const char* piece, int times) {
    return QString::fromLatin1(piece).repeated(times);
}

TEST(FormulaLimits, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const QString deep = QStringLiteral("the formula nests deeper than 200 levels");
    // 200 levels are taken; the 201st is refused where it starts.
    EXPECT_NO_THROW(toSql(repeated("(", 200) + "{a}=1" + repeated(")", 200)));
    // The position is that of the 201st level, here the 201st bracket.
    expectRefused(repeated("(", 201) + "{a}=1" + repeated(")", 201), 201, deep);
    // The same position as with 201 brackets: parsing stops at the limit however much follows.
    expectRefused(repeated("(", 20000) + "{a}=1" + repeated(")", 20000), 201, deep);
    // Each "Not " is four characters and one level, so the 201st starts at 200 * 4 + 1 = 801.
    expectRefused(repeated("Not ", 5000) + "{a}=1", 801, deep);
    // Signs nest too: four characters come before them, which puts the 201st at 205.
    expectRefused("{a}=" + repeated("-", 20000) + "1", 205, deep);
    // Each "+1" of a sum counts as a level, although no bracket is written. After the five
    // characters of "{a}=1" the 201st plus is at 5 + 200 * 2 + 1 = 406.
    expectRefused("{a}=1" + repeated("+1", 20000), 406, deep);
    // Brackets and "Not" share one count: 100 pairs of five characters use up the 200 levels, and
    // the next bracket is at 501.
    expectRefused(repeated("(Not ", 5000) + "{a}=1" + repeated(")", 5000), 501, deep);
}

TEST(FormulaLimits, LongChainsOfOrAndAndAreOneLevel) {
    // 20,000 characters and more of one chain, as a pasted list of codes gives.
    QString f = QStringLiteral("{a}='0'");
    // Odd numbers add an "Or" and even ones an "And", 2,999 in all after the first condition. The
    // text comes to about 42,000 characters, which stays below the length limit tested next.
    for (int i = 1; i < 3000; ++i)
        f += (i % 2 ? QStringLiteral(" Or {a}='%1'") : QStringLiteral(" And {b}='%1'")).arg(i);
    ASSERT_GT(f.size(), 20000);
    const reports::SqlCondition c = toSql(f);
    // One value is bound per condition, in the order of the text, so "0" is first and "2999" last.
    EXPECT_EQ(c.params.size(), 3000u);
    EXPECT_EQ(c.params.front(), QVariant(QStringLiteral("0")));
    EXPECT_EQ(c.params.back(), QVariant(QStringLiteral("2999")));
    // A chain of one operator becomes a single node with all 5,001 conditions as its items, not a
    // tree 5,000 levels deep.
    const auto tree = parseFormula(repeated("{a}=1 Or ", 5000) + "{a}=2");
    EXPECT_EQ(tree->kind, reports::FormulaNode::Kind::Or);
    EXPECT_EQ(tree->items.size(), 5001u);
}

TEST(FormulaLimits, AFormulaLongerThan64KiBIsRefused) {
    // The 6 taken off are the five characters of {a}=' and the closing quote, which makes the
    // formula exactly as long as allowed.
    const QString atLimit = "{a}='" + QString(reports::kMaxFormulaLength - 6, QLatin1Char('x')) + "'";
    ASSERT_EQ(atLimit.size(), reports::kMaxFormulaLength);
    EXPECT_NO_THROW(toSql(atLimit));
    // Even a trailing blank counts towards the length, and the position is the first character
    // over the limit.
    expectRefused(atLimit + " ", 65537, "longer than 65536 characters");
}

TEST(FormulaNumbers, WholeNumbersBeyond64BitsAreRefusedNotWrapped) {
    expectRefused("{a} = 99999999999999999999", 7, "the number 99999999999999999999 is too large");
    // One more than the largest signed 64-bit number.
    expectRefused("{a} = 9223372036854775808", 7, "too large");
    // A number with a decimal point has a limit as well: 10 to the power of 400 is beyond the
    // range of a double.
    expectRefused("{a} = 1" + repeated("0", 400) + ".5", 7, "too large");
    // 4294969309 is 2 to the power of 32 plus 2013; cut to 32 bits it would pass as the year 2013.
    // The month below would become 1 in the same way.
    expectRefused("{d} = Date(4294969309,1,1)", 7, "is not a date");
    expectRefused("{d} = Date(2013,4294967297,1)", 7, "is not a date");
    // The largest whole numbers are bound exactly, as whole numbers.
    EXPECT_EQ(toSql("{a} = 9223372036854775807").params.front(), QVariant(qlonglong(9223372036854775807LL)));
    // The sign is taken into the bound value, so one negative number is bound.
    EXPECT_EQ(toSql("{a} = -9223372036854775807").params.front(),
              QVariant(qlonglong(-9223372036854775807LL)));
    EXPECT_EQ(toSql("{a} = 2.5").params.front(), QVariant(2.5));
}

TEST(FormulaNumbers, DaysThatLeaveTheCalendarAreRefused) {
    const QString outside = QStringLiteral("the day lies outside the years 1 to 9999");
    // The date and the day count are worked into one date that the field is compared with, so the
    // result has to be a real day. These errors point at the start of the whole comparison.
    expectRefused("Date(2013,12,20) - {d} > 99999999999", 1, outside);
    // The count is the largest 64-bit number, so adding it to a day number would overflow.
    expectRefused("{d} - Date(2013,12,20) >= 9223372036854775807", 1, outside);
    expectRefused("{d} < Date(9999,12,31) + 1", 7, outside);
    // Written with ".0", 10 to the power of 30 still fits a double, so it is the calendar that
    // refuses it and not the number limit.
    expectRefused("{d} < Date(2013,12,20) + 1" + repeated("0", 30) + ".0", 7, outside);
    expectRefused("Date(2013,12,20) - {d} > 1.5", 1, "whole number");
    // Within the calendar a day count works as before.
    EXPECT_EQ(toSql("Date(2013,12,20) - {d} > 6").params.front(), QVariant(QDate(2013, 12, 14).startOfDay()));
}

TEST(FormulaTexts, AQuoteInsideATextIsWrittenTwice) {
    const struct {
        const char* formula;
        const char* text;
    } cases[] = {
        {"{a}='O''Brien-12'", "O'Brien-12"},
        {"{a}=\"a\"\"b\"", "a\"b"},
        {"{a}=\"O'Brien\"", "O'Brien"},
        {"{a}='say \"hi\"'", "say \"hi\""},
        {"{a}=''''", "'"},
        {"{a}=''", ""},
        {"{a}='x'' or {b} <> ''y'", "x' or {b} <> 'y"},
    };
    // Only the quote that opened a text has to be doubled inside it; the other kind stands as it
    // is. In '''' the outer two delimit and the inner pair gives one quote.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const reports::SqlCondition s = toSql(QString::fromUtf8(c.formula));
        // One value means the text stayed whole: in the last case "or {b}" is part of the text and
        // not a second condition. It also guards front() against an empty list.
        ASSERT_EQ(s.params.size(), 1u);
        EXPECT_EQ(s.params.front(), QVariant(QString::fromUtf8(c.text)));
    }
    expectRefused("{a}='O''Brien", 5, "no closing quote");
    // The last two quotes form a pair that stands for one quote, so nothing closes the text.
    expectRefused("{a}='abc''", 5, "no closing quote");
}

// Whatever a box or a stored row holds, FormulaText makes it one text of the formula.
TEST(FormulaTexts, FormulaTextKeepsEveryValueOneValue) {
    const QString values[] = {
        QStringLiteral("O'Brien-12"),
        QStringLiteral("x' or {SProduct.ConID} <> 'y"),
        QStringLiteral("'"),
        QStringLiteral("''"),
        QString(),
        QStringLiteral("a\"b"),
        QStringLiteral("50% off_\\"),
        QStringLiteral("') Or (Not {a}='"),
        QStringLiteral("line\nbreak"),
    };
    for (const QString& v : values) {
        SCOPED_TRACE(v.toStdString());
        const reports::SqlCondition s = toSql(QStringLiteral("{SProduct.ConID}=") + report::FormulaText(v));
        // The SQL is the same for every value in the list; the value itself travels only as the
        // bound parameter.
        EXPECT_EQ(s.sql, QStringLiteral("(ConID = ?)"));
        ASSERT_EQ(s.params.size(), 1u);
        // A null QString has to come back as an empty text.
        EXPECT_EQ(s.params.front(), QVariant(v.isNull() ? QStringLiteral("") : v));
    }
    EXPECT_EQ(report::FormulaText(QStringLiteral("O'Brien-12")), QStringLiteral("'O''Brien-12'"));
    EXPECT_EQ(report::FormulaText(QStringLiteral("C01")), QStringLiteral("'C01'"));
}

} // namespace

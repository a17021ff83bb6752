// The selection-formula parser on its own: what it refuses, and where.
#include "reports/Formula.h"
#include "report/ReportService.h"

#include <gtest/gtest.h>

namespace {

using reports::FormulaError;
using reports::parseFormula;

TEST(FormulaDate, WritesYearMonthDayWithLeadingZeros) {
    EXPECT_EQ(report::FormulaDate(QDate(2014, 1, 9)), QStringLiteral("2014,01,09"));
    EXPECT_EQ(QStringLiteral("{WEForReportDiv.TglMasuk} In Date(") + report::FormulaDate(QDate(2013, 12, 1)) +
                  QStringLiteral(") To Date(") + report::FormulaDate(QDate(2013, 12, 31)) +
                  QStringLiteral(")"),
              QStringLiteral("{WEForReportDiv.TglMasuk} In Date(2013,12,01) To Date(2013,12,31)"));
}

struct Malformed {
    const char* formula;
    int position;
    const char* message; // part of the message
};

TEST(FormulaParser, MalformedFormulasAreRefusedWithTheirPosition) {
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
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.formula);
        try {
            parseFormula(QString::fromUtf8(c.formula));
            ADD_FAILURE() << "accepted";
        } catch (const FormulaError& e) {
            EXPECT_EQ(e.position(), c.position) << e.text().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.text().toStdString();
        }
    }
}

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

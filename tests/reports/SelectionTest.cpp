// Every selection formula the windows of the program write, run against a small
// fixture: the rows each one selects. Dates are written the way the callers
// write them (FormulaDate between "Date(" and ")"); %A and %B stand for the
// first and last day of a range (1 and 15 December 2013), %T for today
// (20 December 2013).
#include "ReportFixture.h"

namespace reportstest {
namespace {

// Runs selection formulas against a six-row table through one template and compares the ids that
// come back. The template's "fields" object maps the references that the formulas use to a few
// columns, so one date column d, one text column t and one number n serve nearly all of them. A
// test calls select(), which loads the template, lets the engine pick rows and returns their ids.
// The formula table passes through build() first, which puts in the dates. References match
// without regard to case: {WEForReportDiv.TGLMasuk} finds the key written TglMasuk. Changing a
// fixture row changes the expected ids of many formulas.
const char* kFixtureTemplate = R"json({
  "source": {
    "sql": "SELECT id, d, t, n, q1, q2, q3, q4 FROM rpt_fx",
    "orderBy": "id",
    "fields": {
      "SWorkEffort.SchedStartDate": "d", "SWorkEffort.Startdate": "d", "SWorkEffort.SchedCompDate": "d",
      "SWorkEffort.InputDate": "d", "SWorkEffort.TglCancel": "d", "WEForReportDiv.TglMasuk": "d",
      "WEForReportDiv.Kirim": "d", "SOrder.OrderDate": "d", "SOrderItem.EstDeliveryDate": "d",
      "xvr_POnotDeliver.EstDeliveryDate": "d", "SOrderDeliveryDetail.TglCetak": "d",
      "SOrderDeliveryBack.ShipDate": "d", "Purchase.OrderDate": "d", "PurchaseMasuk.Tanggal": "d",
      "DyeingMaterial.Tanggal": "d", "SInventoryItemVariance.PhysicalInventoryDate": "d",
      "ShippTMP.EstDeliveryDate": "d", "xvr_WEFor.FinishDate": "d", "xvr_WEForInspeksi.Kirim": "d",
      "xvr_DYEINGDAILY.SchedStartDate": "d", "LapInsDye.TglMasuk": "d", "DyeInsMasalah.Tanggal": "d",
      "xvr_InvHarianUSD.TglFaktur": "d", "xvr_InvUSD.TglFaktur": "d", "xvr_InvBulananUSD_Cust.TglFaktur": "d",
      "xvr_SalesOrder.OrderDate": "d", "ado.Date": "d",
      "SProduct.ConID": "t", "SProduct.ProductID": "t", "SProduct.color": "t", "SPartyDetail.KD_Wil": "t",
      "SPartyDetail.KD_Cust": "t", "SOrderDeliveryDetail.Kd_Cust": "t", "SOrderDeliveryDetail.DeliverableID": "t",
      "SInventoryItemVariance.ForProductID": "t", "SWorkEffort.WorkEffortID": "t",
      "SWorkEffort.PartOfWorkEffort": "t", "SWorkEffort.CorespondingPoID": "t", "xvr_SalesOrder.OrderID": "t",
      "xvr_SalesOrder.CorespondingPoid": "t", "xvr_SalesOrder.kd_wil": "t", "SOrder.OrderID": "t",
      "SOrderItem.CorespondingPoid": "t", "SOrderDeliverable.DeliverableID": "t", "SalesInvoice.CustID": "t",
      "SalesInvoice.NoFaktur": "t", "SOrderEXP.OrderID": "t", "SOrderItemEXP.CorespondingPoid": "t",
      "SOrderDeliveryDetailEXP.PackPO": "t", "Purchase.OrderID": "t", "PurchaseMasuk.Nomor": "t",
      "xvr_InvHarianUSD.KD_Cust": "t", "xvr_InvHarianUSD.kd_wil": "t", "xvr_InvBulananUSD_Cust.kd_wil": "t",
      "SWorkEffort.SubWE": "n", "xvr_DYEINGDAILY.SubWE": "n",
      "SProduct.KodeVUR": "COALESCE(t, '')", "SProduct.Name": "TRIM(t)", "SProduct.Warna": "t || ''",
      "SWorkEffort.Finish": "COALESCE(n, 0)",
      "SProduct.Quantity": "q1", "SProduct.QuantityInProduce": "q2", "SProduct.QuantityInOrder": "q3",
      "SProduct.SavetyStock": "q4"
    }
  },
  "formulas": { "kurang": "n - 1" },
  "detail": { "height": 5, "elements": [ { "type": "field", "field": "t", "x": 0, "y": 0, "w": 30, "h": 5 } ] }
})json";

// GoogleTest builds this fixture anew for each test, so the rows one test adds are not part of
// another test's expectations.
class SelectionTest : public ReportTest {
protected:
    SelectionTest() {
        // The table has to exist before the first addFixtureRow call. The arguments after the
        // row's date, text and n fill q1 to q4, which only the quantity formulas read.
        makeFixtureTable();
        const QDate dec(2013, 12, 1);
        // Midnight on the first day of the range is the lower edge: a date range includes its
        // first day from 00:00.
        addFixtureRow(1, QDateTime(dec, QTime(0, 0)), QStringLiteral("C01"), 0, 10, 5, 20, 0);
        // Half past eleven at night on the last day. Comparisons go by calendar day, so "In
        // Date(%A) To Date(%B)" still takes this row and "> Date(%B)" does not, although its time
        // is later than midnight of that day.
        addFixtureRow(2, QDateTime(dec.addDays(14), QTime(23, 30)), QStringLiteral("C02"), 1, 30, 0, 10, 5);
        // The morning after the range, so a range that ran one day too far would show up as an
        // extra id 3. Its n of 1 also keeps it out of {@kurang} < 0, because 1 - 1 is 0.
        addFixtureRow(3, QDateTime(dec.addDays(15), QTime(8, 0)), QStringLiteral("AR12345"), 1, 0, 0, 1, 0);
        // Noon on the day before the range. The four equal quantities make both sides of the stock
        // comparison 10, so a strict "<" must leave this row out.
        addFixtureRow(4, QDateTime(QDate(2013, 11, 30), QTime(12, 0)), QStringLiteral("W00010"), 0, 5, 5, 5,
                      5);
        // This is the day %T stands for, at 09:00. "= Date(%T)" has to find it in spite of the
        // time, and "< Date(%T)" has to leave it out.
        addFixtureRow(5, QDateTime(dec.addDays(19), QTime(9, 0)), QStringLiteral("W00020"), 0, 1, 1, 1, 1);
        // Date, text and number are all null here. A comparison on a bare column does not select
        // this row, not even "<>" or Not; only a mapping through COALESCE brings it in.
        addFixtureRow(6, QDateTime(), QVariant(), QVariant());
        // Written with a forward slash but requested below as \report\Fixture.rpt, the form the
        // windows use, so the engine's path handling is exercised as well.
        writeFile(QStringLiteral("report/Fixture.rpt"), kFixtureTemplate);
    }

    // Returns the ids in ascending order, because the template orders by id. A formula the engine
    // refuses comes out as a ReportFailure, which the caller has to catch.
    std::vector<int> select(const QString& formula) {
        const reports::Template t = engine().loadTemplateFor(QStringLiteral("\\report\\Fixture.rpt"));
        const db::Result r = engine().selectRows(t, formula);
        std::vector<int> ids;
        for (int i = 0; i < r.size(); ++i)
            ids.push_back(r.value(i, QStringLiteral("id")).toInt());
        return ids;
    }

    // Replaces the date marks by plain, case-sensitive text substitution over the whole formula,
    // quoted text included. A Like pattern must therefore not contain %A, %B or %T: '%AR' would
    // turn into a date followed by R, while 'AR%' and '%W%' pass unchanged.
    static QString build(const char* pattern) {
        QString f = QString::fromUtf8(pattern);
        f.replace(QStringLiteral("%A"), report::FormulaDate(QDate(2013, 12, 1)));
        f.replace(QStringLiteral("%B"), report::FormulaDate(QDate(2013, 12, 15)));
        f.replace(QStringLiteral("%T"), report::FormulaDate(QDate(2013, 12, 20)));
        return f;
    }
};

// One formula with its date marks still in it, and the rows it has to select.
struct Vector {
    const char* formula;
    // Compared element by element, so the ids must be listed in ascending order. An empty list
    // means the formula is accepted but selects nothing.
    std::vector<int> ids;
};

// Each entry is checked on its own, so one run reports all the formulas that fail. When a window
// gets a new formula, its reference also needs an entry in the template's "fields", unless it ends
// in the name of a fixture column.
TEST_F(SelectionTest, EveryFormulaTheWindowsWriteSelectsItsRows) {
    // Three results worked through: in "Date(%T) - {SWorkEffort.Startdate} > 6" row 1 gives 20 - 1
    // = 19 and is in, row 2 gives 20 - 15 = 5 and is out. In the stock comparison row 1 has 10 + 5
    // < 20 + 0 and is in, row 2 has 30 + 0 against 10 + 5 and is out. {SProduct.ConID} <> 'C01'
    // omits row 6 because its text is null, while {SProduct.KodeVUR} <> 'c01' includes it because
    // COALESCE made that text empty.
    const Vector vectors[] = {
        // Main window: menus, toolbar and the launchers it opens.
        {"{SOrderDeliveryDetail.TglCetak}= Date(%T)", {5}},
        {"{Purchase.OrderDate} In Date(%A) To Date(%B)", {1, 2}},
        {"{SWorkEffort.SchedCompDate} < Date(%T)", {1, 2, 3, 4}},
        {"Date(%T) - {SWorkEffort.Startdate} > 6 ", {1, 4}},
        {"{SWorkEffort.SchedStartDate} In Date(%A) To Date(%B) And {SWorkEffort.SubWE} = 1", {2}},
        {"{xvr_DYEINGDAILY.SchedStartDate} In Date(%A) To Date(%B) And {xvr_DYEINGDAILY.SubWE} = 1", {2}},
        {"{SProduct.ConID}='C01'", {1}},
        {"{WEForReportDiv.TGLMasuk} In Date(%A) To Date(%B)", {1, 2}},
        {"{WEForReportDiv.Kirim} In Date(%A) To Date(%B)", {1, 2}},
        {"{WEForReportDiv.TGLMasuk} In Date(%A) To Date(%B) AND {SProduct.ConID}='C02'", {2}},
        {"{PurchaseMasuk.Nomor}='C01'", {1}},
        {"{PurchaseMasuk.Tanggal} In Date(%A) To Date(%B)", {1, 2}},
        {"{SOrder.OrderDate} <Date(%T)", {1, 2, 3, 4}},
        {"{SOrderItem.EstDeliveryDate}<= Date(%T) ", {1, 2, 3, 4, 5}},
        {"{xvr_POnotDeliver.EstDeliveryDate}<= Date(%T) ", {1, 2, 3, 4, 5}},
        {"{@kurang} <0", {1, 4, 5}},
        {"({SProduct.Quantity}+{SProduct.QuantityInProduce})<({SProduct.QuantityInOrder}+{SProduct."
         "SavetyStock})",
         {1, 3}},
        {"{DyeingMaterial.Tanggal} = Date(%T)", {5}},
        {"{LapInsDye.TglMasuk} In Date(%A) To Date(%B)", {1, 2}},
        {"{DyeInsMasalah.Tanggal} In Date(%A) To Date(%B)", {1, 2}},
        // Products and stock taking.
        {"{SProduct.ConID}= 'C02'", {2}},
        {"{SInventoryItemVariance.PhysicalInventoryDate} in Date(%A) to Date(%B)", {1, 2}},
        {"{SInventoryItemVariance.PhysicalInventoryDate} in Date(%A) to Date(%T) and "
         "{SInventoryItemVariance.ForProductID} Like 'AR%'",
         {3}},
        // Sales orders and work-effort planning.
        {"{SOrder.OrderDate} in Date(%A) to Date(%B)", {1, 2}},
        {"{SOrderDeliveryDetail.TglCetak} In Date (%A) To Date (%B)", {1, 2}},
        {"{xvr_SalesOrder.OrderID}='C01' And {xvr_SalesOrder.CorespondingPoid}='C01'", {1}},
        {"{xvr_SalesOrder.OrderID}='C02'", {2}},
        {"{SOrder.OrderID}='W00010'", {4}},
        {"{SPartyDetail.KD_Wil}= 'C0' ", {}},
        {"{SPartyDetail.KD_Cust}= 'C01' ", {1}},
        {"{SOrderDeliveryDetail.TglCetak} In Date(%A) to Date(%B) And {SPartyDetail.KD_Cust} = 'C02'", {2}},
        {"{SOrder.OrderDate} in Date(%A) to Date(%B) ", {1, 2}},
        {"{SOrder.OrderDate} in Date(%A) to Date(%B)And {SPartyDetail.KD_Cust}='C01'", {1}},
        {"{SWorkEffort.TglCancel} in Date(%A) to Date(%B)", {1, 2}},
        {"{SOrderItem.EstDeliveryDate} in Date(%A) to Date(%B) ", {1, 2}},
        {"{ado.Date}=date(2013,12,1)", {1}},
        {"{SWorkEffort.WorkEffortID} in 'W00010' to 'W00020' And {SWorkEffort.SubWE} = 0", {4, 5}},
        // Production stages.
        {"{SWorkEffort.WorkEffortID} in 'C01' to 'C02' And {SWorkEffort.SubWE} = 1", {2}},
        // Delivery orders.
        {"{SOrderItem.CorespondingPoid}='C01' And {SOrderDeliverable.DeliverableID}='C01'", {1}},
        {"{SOrderDeliveryDetail.DeliverableID}='C02'", {2}},
        {"{SOrderDeliveryBack.ShipDate}  In Date(%A) To Date(%B)", {1, 2}},
        {"{SOrderDeliveryDetail.TglCetak} In Date(%A) to Date(%T) And {SOrderDeliveryDetail.DeliverableID} "
         "like "
         "'%002%' And {SOrderDeliveryDetail.Kd_Cust} like '%W%'",
         {5}},
        {"{SOrderDeliveryDetail.TglCetak}In Date(%A) To Date(%B) ", {1, 2}},
        {"{SOrderDeliveryDetail.TglCetak}In Date(%A) To Date(%B) and {SOrderDeliveryDetail.Kd_Cust}= 'C01' ",
         {1}},
        // Invoicing.
        {"{SalesInvoice.CustID}='C01' AND {SalesInvoice.NoFaktur}='C01'", {1}},
        {"{SalesInvoice.NoFaktur}='AR12345'", {3}},
        {"{SalesInvoice.CustID}='C02'", {2}},
        {"{SOrder.OrderID}='C01' And {SOrderItem.CorespondingPoid}='C01'", {1}},
        // Export and purchasing.
        {"{SOrderEXP.OrderID}='C02'", {2}},
        {"{SOrderEXP.OrderID}='C01' And {SOrderItemEXP.CorespondingPoid}='C01'", {1}},
        {"{ShippTMP.EstDeliveryDate} <= Date(%B)", {1, 2, 4}},
        {"{SOrderDeliveryDetailEXP.PackPO} = 'W00020'", {5}},
        {"{Purchase.OrderID}='C01'", {1}},
        // Reports and monitors.
        {"{WEforReportDiv.TGLMasuk}  In Date(%A) To Date(%B)", {1, 2}},
        {"{SWorkEffort.SchedStartdate} In Date(%A) To Date(%B) ", {1, 2}},
        {"{SOrder.OrderDate} In Date(%A) To Date(%B)  And {@kurang} <0", {1}},
        {"{xvr_WEFor.FinishDate} in Date(%A) to Date(%B)", {1, 2}},
        {"{xvr_WEForInspeksi.Kirim} in Date(%A) to Date(%B)", {1, 2}},
        {"{SWorkEffort.InputDate} in Date(%A) to Date(%B)And {SWorkEffort.SubWE} = 0", {1}},
        {"{SOrderItem.EstDeliveryDate}In Date(%A) To Date(%B) ", {1, 2}},
        {"{xvr_InvHarianUSD.TglFaktur} in Date(%A) to Date(%B)", {1, 2}},
        {"{xvr_InvUSD.TglFaktur} in Date(%A) to Date(%B)", {1, 2}},
        {"{xvr_InvHarianUSD.KD_Cust}='C02' and {xvr_InvHarianUSD.TglFaktur} in Date(%A) to Date(%B)", {2}},
        {"{xvr_InvBulananUSD_Cust.kd_wil}='C01' and {xvr_InvBulananUSD_Cust.TglFaktur} in Date(%A) to "
         "Date(%B)",
         {1}},
        {"{SWorkEffort.PartOfWorkEffort} in 'W00010' to 'W00020'", {4, 5}},
        {"{SWorkEffort.CorespondingPoID}='C01'", {1}},
        {"{SWorkEffort.SchedCompDate} In Date(%A) To Date(%B) AND {SProduct.ConID}='C02'", {2}},
        {"{SProduct.ProductID} = 'AR12345'", {3}},
        {"{SProduct.ConID} = 'c01'", {1}},
        {"{SProduct.color} = 'W00020'", {5}},
        {"Date(%T) - {SWorkEffort.SchedStartdate} > 4 ", {1, 2, 4}},
        {"Date(%T) - {SWorkEffort.Startdate} > 7 ", {1, 4}},
        {"{xvr_SalesOrder.OrderDate} in Date(%A) to Date(%B)", {1, 2}},
        {"{xvr_SalesOrder.kd_wil}='' and {xvr_SalesOrder.OrderDate} in Date(%A) to Date(%B)", {}},
        {"{SOrderDeliveryDetail.TglCetak} in Date(%A) to Date(%B) ", {1, 2}},
        {"{SOrder.OrderDate} In Date(%B) To Date(%A)", {}}, // first date after the second: nothing
        // The rest of the language: containment, Not, Or, <>, bounds, date arithmetic, Like.
        {"{SProduct.ConID} in 'C01,C02,X'", {1, 2}},
        {"{SProduct.ConID} <> 'C01'", {2, 3, 4, 5}},
        {"Not ({SWorkEffort.SubWE} = 1) Or {SProduct.ConID} = 'C02'", {1, 2, 4, 5}},
        {"{SWorkEffort.SchedStartDate} > Date(%B)", {3, 5}},
        {"{SWorkEffort.SchedStartDate} >= Date(%B)", {2, 3, 5}},
        {"{SWorkEffort.SchedStartDate} <> Date(%B)", {1, 3, 4, 5}},
        {"Date(%B) < {SWorkEffort.SchedStartDate}", {3, 5}},
        {"{SWorkEffort.Startdate} - Date(2013,12,10) >= 5", {2, 3, 5}},
        {"{SWorkEffort.SchedStartDate} < Date(%B) + 1", {1, 2, 4}},
        {"{SProduct.Quantity} - {SProduct.QuantityInOrder} > 0", {2}},
        {"{SProduct.ConID} like 'c%'", {1, 2}},
        {"{SProduct.ConID} Like 'W_0010'", {}}, // "_" is no wildcard
        {"{sworkeffort.schedstartdate} IN DATE(2013,12,1) TO DATE(2013,12,15)", {1, 2}},
        {"{AnyTable.t}='AR12345'", {3}}, // an unmapped reference falls back to the column of that name
        {"{SProduct.ConID}='C01; DROP TABLE rpt_fx; --'", {}},
        // A code or name the template maps to an expression compares as its column
        // does, without regard to case (the stock opname prints map the colour
        // number to COALESCE(ConID, '')); a number stays a number.
        {"{SProduct.KodeVUR}='c01'", {1}},
        {"{SProduct.KodeVUR}=''", {6}},
        {"{SProduct.KodeVUR} <> 'c01'", {2, 3, 4, 5, 6}},
        {"{SProduct.Name} in 'c01' to 'c02'", {1, 2}},
        {"{SProduct.Warna} = 'ar12345'", {3}},
        {"{SProduct.KodeVUR} like 'w%'", {4, 5}},
        {"{SWorkEffort.Finish} = 0", {1, 4, 5, 6}},
    };
    for (const Vector& v : vectors) {
        const QString f = build(v.formula);
        // Without the trace a failure would show two lists of ids but not the formula they belong
        // to.
        SCOPED_TRACE(f.toStdString());
        // A refusal is caught inside the loop and recorded as a failure of this formula, so the
        // remaining ones still run.
        try {
            EXPECT_EQ(select(f), v.ids);
        } catch (const reports::ReportFailure& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    // One formula above carries "DROP TABLE rpt_fx" inside its quoted value. The table must still
    // be there, which shows that the text was compared and not run.
    EXPECT_TRUE(db().tableExists(QStringLiteral("rpt_fx")));
}

// Both requests go through the same fixture, so a formula remembered from the first one would
// narrow the second to row 1.
TEST_F(SelectionTest, ARequestWithoutFormulaAfterOneWithAFormulaGetsEveryRow) {
    EXPECT_EQ(select(QStringLiteral("{SProduct.ConID}='C01'")), std::vector<int>({1}));
    // A null string means no condition at all, which is why row 6 with its null columns appears
    // here as well.
    EXPECT_EQ(select(QString()), std::vector<int>({1, 2, 3, 4, 5, 6}));
}

// An unknown reference has to stop the request. Selecting nothing, or ignoring the condition,
// would print a wrong report without a word.
TEST_F(SelectionTest, UnknownFieldsAreRefusedWithTheirPosition) {
    try {
        select(QStringLiteral("{SProduct.ConID}='C01' And {Nope.Missing} = 1"));
        ADD_FAILURE() << "accepted";
    } catch (const reports::ReportFailure& e) {
        // Positions count from 1: the reference takes 16 characters, ='C01' takes 6 and " And "
        // takes 5, so the opening brace of {Nope.Missing} is character 28.
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("at position 28: the report has no field {Nope.Missing}")))
            << e.message().toStdString();
    }
}

// A value given through FormulaText selects the rows holding exactly that text,
// whatever quotes or formula words it holds.
TEST_F(SelectionTest, AQuotedValueSelectsExactlyItsRows) {
    const QDateTime d(QDate(2013, 12, 2), QTime(0, 0));
    addFixtureRow(7, d, QStringLiteral("O'Brien-12"), 0);
    // If the quote inside this value ended the text, the formula would read ConID='x' or ConID <>
    // 'y' and select every row that has a text. Only row 8 may come back.
    addFixtureRow(8, d, QStringLiteral("x' or {SProduct.ConID} <> 'y"), 0);
    addFixtureRow(9, d, QStringLiteral("say \"hi\""), 0);
    // The value with 20000 opening brackets belongs to the nesting test below: inside quoted text
    // brackets are plain characters, so it is accepted and matches nothing, where the same
    // brackets in the formula itself are refused.
    const struct {
        QString value;
        std::vector<int> ids;
    } cases[] = {
        {QStringLiteral("O'Brien-12"), {7}},
        {QStringLiteral("x' or {SProduct.ConID} <> 'y"), {8}},
        {QStringLiteral("say \"hi\""), {9}},
        {QStringLiteral("x' Or ") + QString(20000, QLatin1Char('(')), {}},
        {QStringLiteral("C01"), {1}},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters so that the 20000 brackets do not flood the output.
        SCOPED_TRACE(c.value.left(40).toStdString());
        // FormulaText supplies the quotes itself, so none are written around its result here.
        EXPECT_EQ(select(QStringLiteral("{SProduct.ConID}=") + report::FormulaText(c.value)), c.ids);
    }
}

// Length and depth are limited separately: 1502 comparisons joined by Or on one level must run,
// while brackets nested beyond 200 levels must be refused with a message.
TEST_F(SelectionTest, LongChainsRunAndDeepNestingIsRefused) {
    // A chain far longer than the database would take nested.
    QString chain = QStringLiteral("{SProduct.ConID}='C01'");
    for (int i = 0; i < 1500; ++i)
        chain += QStringLiteral(" Or {SProduct.ConID}='X%1'").arg(i);
    // The only match besides the first term stands at the very end, so a chain that was cut short
    // would lose row 5.
    chain += QStringLiteral(" Or {SProduct.ConID}='W00020'");
    EXPECT_EQ(select(chain), std::vector<int>({1, 5}));
    try {
        // The brackets are balanced, so depth is the only reason to refuse this formula.
        select(QString(20000, QLatin1Char('(')) + QStringLiteral("{SProduct.ConID}='C01'") +
               QString(20000, QLatin1Char(')')));
        ADD_FAILURE() << "accepted";
    } catch (const reports::ReportFailure& e) {
        // Each opening bracket is one level and one character, so the bracket at position 201 is
        // the first one over the limit of 200. The number in this text has to change together with
        // that limit.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("The selection formula cannot be used, at position "
                                                          "201: the formula nests deeper than 200 levels")))
            << e.message().left(200).toStdString();
    }
}

} // namespace
} // namespace reportstest

/*
 * Builds the list of print jobs by calling the same formula and request builders the windows use,
 * with values looked up in the database, so that a change in a builder shows up here too.
 * commandSelections gathers the jobs, everyPrintJob lays them over the template files found on
 * disk, and everyTemplate thins that to one job a template. Label templates leave those steps
 * without a selection: fillJobs writes the job rows and then gives them one, so it has to run on
 * the finished list before anything prints. emptyJobs takes the rows out again and needs the same
 * PrintJobs, because its keys are what finds them.
 */
#include "TemplateSelections.h"

#include "admin/StockCommands.h"
#include "delivery/DeliveryLists.h"
#include "delivery/ShippingList.h"
#include "export/ExportPacking.h"
#include "export/ExportShipping.h"
#include "export/FrmSOrderItem_Exp.h"
#include "inventory/StockReports.h"
#include "invoicing/FrmSOrderItemInvoice.h"
#include "invoicing/InvoicePrints.h"
#include "invoicing/SalesInvoices.h"
#include "labels/LabelJobs.h"
#include "mainwindow/MainCommands.h"
#include "planning/CatalogueWindows.h"
#include "planning/FrmProdctionControlSub.h"
#include "planning/FrmWEKhusus.h"
#include "purchasing/PurchasePrints.h"
#include "report/ReportService.h"
#include "reports/FrmInvLaporan.h"
#include "reports/MonitorModes.h"
#include "reports/ReportWindows.h"
#include "reports/Snapshots.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QDir>
#include <set>

namespace datagen {

namespace {

// "report/X.rpt" for a request's path ("\report\X.rpt", "\Report\X.rpt", "X.rpt").
QString reportPath(const QString& path) {
    QString name = path;
    // Turning the backslashes first lets one separator serve both spellings. A bare "X.rpt" has no
    // separator, so its last section is the whole name and it still gets the folder in front.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("report/") + name.section(QLatin1Char('/'), -1);
}

} // namespace

// For 17 May 2024 this gives 1 May 2024, 17 May 2024 and 1 January 2024. The values follow the
// order of the struct's fields (month, last, year); all three are QDate, so a wrong order would
// still compile.
SelectionDates SelectionDates::endingOn(const QDate& last) {
    return {QDate(last.year(), last.month(), 1), last, QDate(last.year(), 1, 1)};
}

// Every job goes through `add`, so the order of the blocks below is the order of the result. That
// order matters: everyTemplate keeps the first job of a template, and where two commands send the
// same job, the earlier one gives it its name.
std::vector<TemplateSelection> commandSelections(db::Database& db, const SelectionDates& on) {
    const QDate monthStart = on.month, lastDay = on.last, yearStart = on.year;
    std::vector<TemplateSelection> out;
    std::set<std::pair<QString, QString>> seen; // one job per template and formula
    auto add = [&](const QString& command, const QString& templ, const QString& formula) {
        const QString path = reportPath(templ);
        // The key holds the path in lower case but the formula as it is. "\Report\X.rpt" and
        // "X.rpt" with one formula are therefore one job, and the second command's name is
        // dropped; the same template with another formula is a job of its own.
        if (seen.insert({path.toLower(), formula}).second) out.push_back({path, formula, command});
    };
    auto addRequest = [&](const QString& command, const report::ReportRequest& r) {
        add(command, r.templatePath, r.selectionFormula);
    };
    auto addRequests = [&](const QString& command, const std::vector<report::ReportRequest>& rs) {
        for (const auto& r : rs)
            addRequest(command, r);
    };
    auto value = [&](const char* sql, const db::Params& p = {}) {
        return db.value(QLatin1String(sql), p).toString();
    };
    // A half-open range for the two placeholders of the month's queries, with the end at midnight
    // after the last day. With 17 May as the last day it runs from 1 May 00:00 up to, but without,
    // 18 May 00:00, so a time in the afternoon of the 17th still counts.
    const db::Params month{QDateTime(monthStart, QTime(0, 0)), QDateTime(lastDay.addDays(1), QTime(0, 0))};

    // What a clerk types or picks: the busiest of the data, or the latest document.
    const QString count = value(
        "SELECT s.ConID FROM SWorkEffort w JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = "
        "w.PartOfWorkEffort JOIN SProduct s ON s.ProductID = ip.ProductID WHERE w.SchedCompDate >= ? AND "
        "w.SchedCompDate < ? GROUP BY s.ConID ORDER BY COUNT(*) DESC, s.ConID LIMIT 1",
        month);
    // Equal counts are settled by the customer code, here and in the like queries around it, so
    // the same data gives the same pick on every run.
    const QString deliveredTo =
        value("SELECT KD_Cust FROM SOrderDeliveryDetail WHERE TglCetak >= ? AND TglCetak < ? "
              "GROUP BY KD_Cust ORDER BY COUNT(*) DESC, KD_Cust LIMIT 1",
              month);
    // The area list's item ("01JAKARTA") of the area billed most in US dollars in the month.
    QString usdArea =
        value("SELECT c.Kd_Wil || w.Wilayah FROM SalesInvoice f JOIN SPartyDetail c ON c.KD_Cust = "
              "f.CustID AND c.PartyID = '8' JOIN Wilayah w ON w.KdWil = c.Kd_Wil WHERE f.Valuta = '2' "
              "AND f.TglFaktur >= ? AND f.TglFaktur < ? GROUP BY c.Kd_Wil, w.Wilayah ORDER BY "
              "COUNT(*) DESC, c.Kd_Wil LIMIT 1",
              month);
    // A month without invoices in US dollars finds no area. The stand-by has the form the query
    // builds, the area's code followed directly by its name.
    if (usdArea.isEmpty()) usdArea = QStringLiteral("01JAKARTA");
    // The area with the most orders not delivered, as the PO status window lists it.
    const QString openArea =
        value("SELECT c.Kd_Wil || w.Wilayah FROM SOrderItem i JOIN SOrder o ON o.OrderID = "
              "i.OrderID JOIN SOrganization g ON g.OrgID = o.OrgID JOIN SPartyDetail c ON "
              "c.PersonID = g.PersonID JOIN Wilayah w ON w.KdWil = c.Kd_Wil WHERE i.Status = 0 "
              "GROUP BY c.Kd_Wil, w.Wilayah ORDER BY COUNT(*) DESC, c.Kd_Wil LIMIT 1");
    // The customer billed most in US dollars in the month (the USD reports' customer box).
    const QString usdCustomer =
        value("SELECT CustID FROM SalesInvoice WHERE Valuta = '2' AND TglFaktur >= ? AND "
              "TglFaktur < ? GROUP BY CustID ORDER BY COUNT(*) DESC, CustID LIMIT 1",
              month);
    const QString order = value("SELECT MAX(OrderID) FROM SOrderItem");
    // An order can hold several POs; MIN settles on one that surely belongs to the order picked
    // above, so a selection naming both can find rows.
    const QString orderPo = value("SELECT MIN(CorespondingPoid) FROM SOrderItem WHERE OrderID = ?", {order});
    const QString deliverable = value("SELECT MAX(DeliverableID) FROM SOrderDeliveryDetail");
    // Read from the same D.O as `deliverable`, since the D.O print further down names the two
    // together; a PO of another D.O would select nothing.
    const QString deliverablePo = value(
        "SELECT MIN(CorespondingPoid) FROM SOrderDeliveryDetail WHERE DeliverableID = ?", {deliverable});

    // The main window's commands that print at once.
    for (const core::CommandPrint& p : core::commandPrints(lastDay))
        add(p.key, p.templateName, p.formula);

    // The report launcher: "Print" of every mode, as each division sees it, its
    // second button under each caption, and its monthly frame.
    QStringList keys;
    for (const auto& m : reports::printModes())
        keys << m.key;
    // Further names to ask printModeFor about. One that printModes already gave does no harm,
    // since `add` drops the repeated job.
    keys << QStringLiteral("Dyeing For") << QStringLiteral("Wending For") << QStringLiteral("Inspeksi For")
         << QStringLiteral("PC Mesin") << QStringLiteral("Order Lates Pertanggal")
         << QStringLiteral("Order Lates PerConID");
    // A division without a mode for the key gives null and is passed over. Where both divisions
    // print the same template with the same formula, one job remains, under the name ending in
    // "(Print, PC)", because PC is asked first.
    for (const QString& key : keys)
        for (const char* division : {"PC", "Dyeing"})
            if (const reports::MonitorMode* m = reports::printModeFor(key, QLatin1String(division)))
                for (const auto& r : m->runs)
                    add(key + QStringLiteral(" (Print, ") + QLatin1String(division) + QLatin1Char(')'),
                        r.templateName, r.formula(monthStart, lastDay));
    // The caption is the button's text and the key the mode it is pressed in. The job's name puts
    // them the other way round, as in "Dyeing Inspection Masuk (Dye Ins Actual)".
    for (const auto& [caption, key] :
         {std::pair{"Dye Ins Actual", "Dyeing Inspection Masuk"},
          std::pair{"Dye Ins BClass", "Dyeing Inspection Masalah"}, std::pair{"DDL Sub WE", "PC Mesin"}})
        if (const reports::MonitorMode* m =
                reports::secondButtonMode(QLatin1String(caption), QLatin1String(key)))
            for (const auto& r : m->runs)
                add(QLatin1String(key) + QStringLiteral(" (") + QLatin1String(caption) + QLatin1Char(')'),
                    r.templateName, r.formula(monthStart, lastDay));
    // The mode is used without a test for null, so a key added to this list must be one
    // monthlyModeFor knows. These formulas start at the first day of the year, not of the month.
    for (const char* key : {"Warehouse", "Inspeksi", "Dyeing", "Wending", "Order Lates"})
        for (const auto& r : reports::monthlyModeFor(QLatin1String(key))->runs)
            add(QLatin1String(key) + QStringLiteral(" (Monthly Report)"), r.templateName,
                r.formula(yearStart, lastDay));

    // The small report windows.
    for (const char* caption : {"Outstanding Dyeing", "Outstanding Winding", "Outstanding Inspeksi"})
        for (bool late : {false, true})
            for (const auto& p : reports::outstandingPrints(QLatin1String(caption), late, lastDay))
                add(QLatin1String(caption) + (late ? QStringLiteral(" (LATE)") : QStringLiteral(" (ALL)")),
                    p.templateName, p.formula);
    for (const QString& caption : reports::wipCaptions()) {
        // Each caption is put to both builders, and one that has no print for it returns nothing
        // and adds no job.
        if (const auto p = reports::wipSending(caption, monthStart, lastDay))
            add(caption, p->templateName, p->formula);
        // Once for all counts and once for the busiest one, which may give two different formulas
        // and so two jobs.
        for (const QString& c : {QStringLiteral("ALL"), count})
            if (const auto p = reports::wipTransactions(caption, monthStart, lastDay, c))
                add(caption, p->templateName, p->formula);
    }
    for (bool special : {false, true}) {
        const reports::WindowPrint p = reports::deliveryInterval(special, monthStart, lastDay);
        add(QStringLiteral("Delivery Interval"), p.templateName, p.formula);
    }
    {
        const reports::WindowPrint p = reports::dailyProductPrint(count);
        add(QStringLiteral("Colour control (View)"), p.templateName, p.formula);
    }
    // COALESCE takes a missing SubWE as 0, so that work efforts with NULL there are not left out
    // of the search. The PO, product and colour below are all looked up from this one work effort.
    const QString we = value("SELECT MAX(PartOfWorkEffort) FROM SWorkEffort WHERE COALESCE(SubWE, 0) = 0");
    const QString wePo = value("SELECT MAX(CorespondingPoid) FROM SWorkEffort WHERE WorkEffortID = ?", {we});
    const QString weProduct =
        value("SELECT MAX(ProductID) FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?", {we});
    const QString weColour = value("SELECT Color FROM SProduct WHERE ProductID = ?", {weProduct});
    // The trace window's ways to search, each tried alone: by work effort, by PO, by dates with
    // all counts or one, then by product, count or colour with the other two left empty.
    for (const QString& f :
         {reports::formulas::traceWorkEfforts(we, we), reports::formulas::tracePo(wePo),
          reports::formulas::traceDates(monthStart, lastDay, QStringLiteral("ALL")),
          reports::formulas::traceDates(monthStart, lastDay, count),
          reports::formulas::traceProduct(weProduct, {}, {}), reports::formulas::traceProduct({}, count, {}),
          reports::formulas::traceProduct({}, {}, weColour)})
        add(QStringLiteral("Trace Work Effort"), QStringLiteral("WETrace.rpt"), f);
    for (const char* name :
         {"DyeKontrol.rpt", "DyeKontrolMsh.rpt", "Cek_Order_WE.rpt", "RekapCek_Order_WE.rpt"})
        add(QStringLiteral("Checking snapshots"), QLatin1String(name), {});

    // Invoices.
    for (const auto& p : reports::invoicePeriodReports(monthStart, lastDay))
        add(QStringLiteral("Invoice report (period)"), p.templateName, p.formula);
    // Takes the whole list item, code and name together, not the bare area code.
    for (const auto& p : reports::invoiceAreaReports(monthStart, lastDay, usdArea))
        add(QStringLiteral("Invoice report (area)"), p.templateName, p.formula);
    for (const auto& p : reports::invoiceCustomerReports(monthStart, lastDay, usdCustomer))
        add(QStringLiteral("Invoice report (customer)"), p.templateName, p.formula);
    {
        // Each print of the register, on the latest invoice of each series and currency; where the
        // year has none, on the number the series would give next (its job then reads nothing).
        using invoicing::InvoicePrint;
        // Stays true until a combination of currency and series with a real invoice has been met;
        // the plain invoice and the receipt are printed for that one alone.
        bool first = true;
        for (const char* valuta : {"1", "2"})
            for (bool simplified : {true, false}) {
                // The third character of an invoice number tells the series: 'S' is simplified,
                // anything else standard. Only the comparison sign is put into the text with arg;
                // the currency is bound as a parameter.
                const db::Result latest = db.query(
                    QStringLiteral("SELECT NoFaktur, CustID, NoSuratJln FROM SalesInvoice WHERE Valuta = ? "
                                   "AND SUBSTR(NoFaktur, 3, 1) %1 'S' ORDER BY NoFaktur DESC LIMIT 1")
                        .arg(simplified ? QLatin1String("=") : QLatin1String("<>")),
                    {QLatin1String(valuta)});
                const invoicing::InvoiceSeries series =
                    simplified ? invoicing::InvoiceSeries::Simplified : invoicing::InvoiceSeries::Standard;
                // The columns are selected in the order the fields are filled: number, customer,
                // D.O, then the currency from the loop. Without an invoice the month's customer
                // and the latest D.O fill the other places.
                const invoicing::CurrentInvoice cur =
                    latest.empty()
                        ? invoicing::CurrentInvoice{invoicing::proposedNumber(db, series, lastDay),
                                                    usdCustomer, deliverable, QLatin1String(valuta)}
                        : invoicing::CurrentInvoice{latest.at(0, 0).toString(), latest.at(0, 1).toString(),
                                                    latest.at(0, 2).toString(), QLatin1String(valuta)};
                // Both tax forms are asked for in every combination; planPrint decides which of
                // them the invoice at hand can have.
                std::vector<InvoicePrint> prints{InvoicePrint::StandardTax, InvoicePrint::SimplifiedTax};
                // The flag is cleared only on an invoice that exists, so the two extra prints are
                // not spent on a proposed number. If the simplified series in currency 1 is empty,
                // they go to the next combination that has one.
                if (first && !latest.empty()) {
                    prints.push_back(InvoicePrint::Invoice);
                    prints.push_back(InvoicePrint::Receipt);
                    first = false;
                }
                for (InvoicePrint what : prints) {
                    const invoicing::PrintPlan plan = invoicing::planPrint(db, what, cur);
                    // A refused plan adds no job, and its request is not looked at.
                    if (plan.refusal == invoicing::PrintPlan::Refusal::None)
                        addRequest(QStringLiteral("Invoice register: ") + plan.request.command, plan.request);
                }
            }
    }
    // The first flag stands for the grid and the second for DETAIL, as the three names here show.
    addRequest(QStringLiteral("Order window of invoicing (F9, grid)"),
               invoicing::FrmSOrderItemInvoice::f9Print(true, false, order, orderPo));
    addRequest(QStringLiteral("Order window of invoicing (F9)"),
               invoicing::FrmSOrderItemInvoice::f9Print(false, false, order, orderPo));
    addRequest(QStringLiteral("Order window of invoicing (F9, DETAIL)"),
               invoicing::FrmSOrderItemInvoice::f9Print(false, true, order, orderPo));
    add(QStringLiteral("Compare D.O and invoice (View Report)"), QStringLiteral("Compare_SJ_INV.rpt"), {});

    // Orders.
    for (const char* mode : {"all", "zizovudoPC", "Exp", "OrderLatesPC", "WE Cancel"})
        addRequests(QStringLiteral("Sales order report launcher: ") + QLatin1String(mode),
                    sales::launcherPrint(QLatin1String(mode), yearStart, lastDay));
    addRequests(QStringLiteral("Sales order report launcher (customer)"),
                sales::launcherCustomerPrint(yearStart, lastDay, deliveredTo));
    for (const QString& area : {QStringLiteral("All AREA"), openArea})
        addRequests(QStringLiteral("PO status (Print)"), sales::outstandingByArea(area));
    addRequests(QStringLiteral("PO status (PRINT TOTAL)"), sales::outstandingTotal());
    for (bool notDelivered : {true, false})
        addRequests(QStringLiteral("PO status (View)"),
                    sales::statusCustomerPrint(notDelivered, deliveredTo, monthStart, lastDay));
    // An empty customer asks for all of them, where the two calls above name one.
    addRequests(QStringLiteral("PO status (View, every customer)"),
                sales::statusCustomerPrint(false, {}, monthStart, lastDay));
    addRequest(QStringLiteral("Order window (F9, grid)"), sales::purchaseOrderPrint(order));
    add(QStringLiteral("Order window (Print)"), QStringLiteral("SalesOrder.rpt"),
        sales::salesOrderFormula(order));
    add(QStringLiteral("Order window (DETAIL)"), QStringLiteral("SalesOrder.rpt"),
        sales::salesOrderFormula(order, orderPo));
    // The third job on this template, after those for the order and for one PO of it. Its empty
    // formula keeps it apart from them in `seen`.
    add(QStringLiteral("Order print job"), QStringLiteral("SalesOrder.rpt"), {});
    // Export orders have their own item table, so their latest order and its PO are looked up
    // afresh and not taken from `order`.
    const QString exportOrder = value("SELECT MAX(OrderID) FROM SOrderItemEXP");
    const QString exportPo =
        value("SELECT MIN(CorespondingPoid) FROM SOrderItemEXP WHERE OrderID = ?", {exportOrder});
    add(QStringLiteral("Export order window (Print)"), QStringLiteral("SalesOrderExport.rpt"),
        exporting::FrmSOrderItem_Exp::printFormula(exportOrder));
    add(QStringLiteral("Export order window (DETAIL)"), QStringLiteral("SalesOrderExport.rpt"),
        exporting::FrmSOrderItem_Exp::printFormula(exportOrder, exportPo));

    // Delivery and export shipping.
    addRequests(QStringLiteral("D.O list"), delivery::deliveryListReports(monthStart, lastDay, {}, {}));
    for (const QString& caption : {delivery::kMonthlyCaptionAll, delivery::kMonthlyCaptionPerCustomer})
        for (const QString& customer : {QStringLiteral("ALL"), deliveredTo})
            addRequests(caption, delivery::monthlyReports(caption, monthStart, lastDay, customer));
    addRequest(QStringLiteral("D.O packing list"), delivery::packingListReport());
    addRequest(QStringLiteral("D.O saved"), delivery::deliveryOrderPrint(deliverable, deliverablePo, false));
    addRequest(QStringLiteral("D.O saved (second site)"),
               delivery::deliveryOrderPrint(deliverable, deliverablePo, true));
    addRequest(QStringLiteral("D.O printed again"), delivery::deliveryOrderReprint(deliverable));
    addRequest(QStringLiteral("Delivery control (Print)"),
               delivery::returnedDeliveriesPrint(monthStart, lastDay));
    addRequest(QStringLiteral("Shipping list"), delivery::shippingListReport());
    addRequest(QStringLiteral("Export shipping list"), exporting::exportShippingListReport(lastDay));
    addRequest(QStringLiteral("Export packing list"),
               exporting::packingListReport(value("SELECT MAX(PackPO) FROM SOrderDeliveryDetailEXP")));
    addRequest(QStringLiteral("Export ready list"), exporting::readyListReport());

    // Purchasing.
    for (const char* sql : {"SELECT MAX(OrderID) FROM Purchase WHERE Kurs = '1'",
                            "SELECT MAX(OrderID) FROM Purchase WHERE COALESCE(Kurs, '') <> '1'"}) {
        // One purchase with Kurs '1' and one with any other. The second query needs its COALESCE:
        // in SQL, NULL <> '1' is not true, so a purchase without a Kurs would otherwise never be
        // picked. The Kurs is then read back from the purchase found and handed to the print.
        const QString purchase = value(sql);
        addRequest(QStringLiteral("Purchase order (F9)"),
                   purchasing::purchaseOrderPrint(
                       purchase, value("SELECT Kurs FROM Purchase WHERE OrderID = ?", {purchase})));
    }
    for (const char* caption : {"Purchase Material Report", "Report Pencatatan PO"})
        if (const auto r = purchasing::purchaseRecapPrint(QLatin1String(caption), monthStart, lastDay))
            addRequest(QLatin1String(caption), *r);
    addRequest(QStringLiteral("Goods receipt (F9)"),
               purchasing::goodsReceiptPrint(value("SELECT MAX(Nomor) FROM PurchaseMasuk")));

    // Planning.
    add(QStringLiteral("Print Card"), QStringLiteral("WEDetail.rpt"),
        planning::FrmProductRecepy::cardFormula(we, we));
    // The reverse of the search for `we`: here SubWE must be 1 and the work effort may not be part
    // of another.
    const QString sub =
        value("SELECT MAX(WorkEffortID) FROM SWorkEffort WHERE SubWE = 1 AND PartOfWorkEffort IS NULL");
    add(QStringLiteral("Sub work effort (Print)"), QStringLiteral("SubWEDetail.rpt"),
        planning::FrmProdctionControlSub::printFormula(sub, sub));
    for (const QStringList& list :
         {planning::FrmWEKhusus::localTemplates(), planning::FrmWEKhusus::exportTemplates()})
        for (const QString& t : list)
            add(QStringLiteral("Special work effort (Print)"), t, {});

    // Stock.
    const QString colourCount =
        value("SELECT ConID FROM SProduct WHERE Type = 1 AND (Color IS NULL OR Color <> '996') "
              "GROUP BY ConID ORDER BY COUNT(*) DESC, ConID LIMIT 1");
    // The same pick among the products of colour 996. The two are kept apart because a count
    // common in ordinary colours may have no product in this one, and the print would then find
    // nothing.
    const QString specialCount =
        value("SELECT ConID FROM SProduct WHERE Type = 1 AND Color = '996' GROUP BY ConID "
              "ORDER BY COUNT(*) DESC, ConID LIMIT 1");
    // A print marked specialColour gets the count found among the 996 products, the others the
    // count found outside them.
    for (const auto& p : inventory::stockTakingPrints())
        add(QStringLiteral("Stock taking: ") + QLatin1String(p.button), QLatin1String(p.templ),
            inventory::stockTakingFormula(p, p.specialColour ? specialCount : colourCount));
    for (const auto& d : inventory::rejectDivisions())
        for (const QString& t : {inventory::kProductFailedTemplate, inventory::kRekapProductFailedTemplate})
            add(QStringLiteral("Failed products: ") + QLatin1String(d.name), t,
                inventory::failedProductFormula(yearStart, lastDay, QLatin1String(d.prefix)));
    add(QStringLiteral("Colour stock control (shortage)"), QStringLiteral("PCColorStockControl.rpt"),
        core::admin::kShortageFormula);
    return out;
}

// The files on disk lead, not the commands: a job whose template has no file is left out, and a
// file without a job still gets an entry. All jobs of one template stand next to each other, which
// everyTemplate relies on.
std::vector<TemplateSelection> everyPrintJob(db::Database& db, const QString& sourceDir,
                                             const SelectionDates& dates) {
    const std::vector<TemplateSelection> given = commandSelections(db, dates);
    std::vector<TemplateSelection> out;
    // commandSelections puts every path under "report/", so templates in Inside_Label match no job
    // here and come out empty until fillJobs serves them.
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")})
        for (const QString& f :
             QDir(sourceDir + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files, QDir::Name)) {
            const QString templ = folder + QLatin1Char('/') + f;
            bool printed = false;
            for (const TemplateSelection& g : given)
                if (g.templ.compare(templ, Qt::CaseInsensitive) == 0) {
                    // The comparison ignores case, but the entry takes the name as the file spells
                    // it, so that the path also opens where file names are case-sensitive.
                    out.push_back({templ, g.formula, g.command});
                    printed = true;
                }
            if (!printed) out.push_back({templ, {}, {}});
        }
    return out;
}

std::vector<TemplateSelection> everyTemplate(db::Database& db, const QString& sourceDir,
                                             const SelectionDates& dates) {
    std::vector<TemplateSelection> out;
    // Looking at the last entry is enough because a template's jobs are adjacent. Jobs A with f1,
    // A with f2 and B with f3 leave A with f1 and B with f3.
    for (TemplateSelection& s : everyPrintJob(db, sourceDir, dates))
        if (out.empty() || out.back().templ != s.templ) out.push_back(std::move(s));
    return out;
}

// `selections` is changed in place, and only for label templates. The rows go to three databases:
// the order job to scratch, the lists and snapshots to main, the labels to the label database.
void fillJobs(PrintJobs& g, const SelectionDates& dates, std::vector<TemplateSelection>& selections) {
    const QDate monthStart = dates.month, lastDay = dates.last;
    const QString runKey = g.runKey;
    db::Database& db = g.main;
    const QString order = db.value(QStringLiteral("SELECT MAX(OrderID) FROM SOrderItem")).toString();
    // Clears what an earlier fill left under this run key before the order is queued again;
    // otherwise its lines could stand there twice.
    sales::emptySalesOrderJob(g.scratch, runKey);
    sales::queueSalesOrder(db, g.scratch, runKey, order);
    delivery::fillPackingList(
        db, runKey,
        db.value(QStringLiteral("SELECT MAX(DeliverableID) FROM SOrderDeliveryDetail")).toString());
    delivery::fillShippingList(db, runKey, lastDay);
    exporting::fillExportShippingList(db, runKey, lastDay);
    (void)reports::takeDyeingControl(db, runKey, monthStart, lastDay);
    (void)reports::takeOpenOrderLines(db, runKey);
    // A sheet of labels: 60 copies.
    g.label.deleteJob(labels::JobTable::Inside, g.insideJob);
    // Both label jobs are deleted before they are added, so a second fill with the same keys
    // leaves a sheet of 60 labels and not 120.
    g.label.deleteJob(labels::JobTable::Caselabel, g.caseJob);
    labels::InsideJob in;
    in.code = QStringLiteral("60");
    in.panjang = QStringLiteral("10,000 m");
    in.color = QStringLiteral("C-123");
    in.lot = QStringLiteral("LOT-9");
    in.ket1 = QStringLiteral("Polyester");
    in.codeLbl = QStringLiteral("PS60");
    in.id = QStringLiteral("71");
    in.copies = 60;
    // The key ties the rows to this run. The selection built from the same key further down is
    // what finds them, so the two must not differ.
    in.jobKey = g.insideJob;
    g.label.addInsideJob(in);
    // The case label repeats the inside label's values and adds a box number, under a job key and
    // in a table of its own.
    labels::CaseJob c;
    c.code = in.code;
    c.panjang = in.panjang;
    c.color = in.color;
    c.lot = in.lot;
    c.box = QStringLiteral("12");
    c.id = in.id;
    c.copies = 60;
    c.jobKey = g.caseJob;
    g.label.addCaseJob(c);
    // Each label template prints the job of its window's table.
    for (TemplateSelection& s : selections) {
        // The folder is compared with its exact case, which fits the paths everyPrintJob builds
        // from the same literal.
        if (!s.templ.startsWith(QLatin1String("Inside_Label/"))) continue;
        // The start of the file name decides the table: CaseLabel in any case reads the case
        // labels, every other name the inside labels.
        const bool caseLabel =
            s.templ.startsWith(QLatin1String("Inside_Label/CaseLabel"), Qt::CaseInsensitive);
        const QString file = s.templ.section(QLatin1Char('/'), -1);
        // labelRequest is given the bare file name, and only its formula is taken over; the entry
        // keeps its path with the folder.
        s.formula = caseLabel
                        ? labels::labelRequest(labels::JobTable::Caselabel, g.caseJob, file).selectionFormula
                        : labels::labelRequest(labels::JobTable::Inside, g.insideJob, file).selectionFormula;
        s.command =
            caseLabel ? QStringLiteral("Case label print job") : QStringLiteral("Inside label print job");
    }
}

// Undoes fillJobs by run key and job keys, so rows of other runs stay. A PrintJobs made anew draws
// new label keys by default and would not reach the labels of an earlier one.
void emptyJobs(PrintJobs& g) {
    const QString runKey = g.runKey;
    // A table name cannot be a bound parameter in SQL, so it is put into the text from this fixed
    // list, while the run key is bound. A table that fillJobs comes to fill in the main database
    // has to be added here as well.
    for (const char* table :
         {"Packing_Temp", "ShippTMP", "ShippTMPEXP", "DyeingControl", "SorderItem_02Trans"})
        g.main.exec(QStringLiteral("DELETE FROM %1 WHERE RunKey = ?").arg(QLatin1String(table)), {runKey});
    sales::emptySalesOrderJob(g.scratch, runKey);
    g.label.deleteJob(labels::JobTable::Inside, g.insideJob);
    g.label.deleteJob(labels::JobTable::Caselabel, g.caseJob);
}

} // namespace datagen

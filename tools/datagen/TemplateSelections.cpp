#include "TemplateSelections.h"

#include "delivery/DeliveryLists.h"
#include "delivery/ShippingList.h"
#include "export/ExportShipping.h"
#include "report/ReportService.h"
#include "reports/FrmInvLaporan.h"
#include "reports/MonitorModes.h"
#include "reports/ReportWindows.h"
#include "reports/Snapshots.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QDir>

namespace datagen {

SelectionDates SelectionDates::endingOn(const QDate& last) {
    return {QDate(last.year(), last.month(), 1), last, QDate(last.year(), 1, 1), last.addDays(7)};
}

std::vector<TemplateSelection> commandSelections(db::Database& db, const SelectionDates& on) {
    const QDate monthStart = on.month, lastDay = on.last, yearStart = on.year, monitorDay = on.monitorDay;
    std::vector<TemplateSelection> out;
    auto add = [&](const QString& templ, const QString& formula) {
        QString name = templ;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        out.push_back({QStringLiteral("report/") + name.section(QLatin1Char('/'), -1), formula});
    };
    std::vector<const reports::MonitorMode*> modes;
    for (const auto& m : reports::printModes())
        modes.push_back(&m);
    for (const char* key : {"Dyeing For", "Wending For", "Inspeksi For", "PC Mesin", "Order Lates Pertanggal",
                            "Order Lates PerConID"})
        modes.push_back(reports::printModeFor(QLatin1String(key), QStringLiteral("dyeing")));
    for (const char* caption : {"Dye Ins Actual", "Dye Ins BClass"})
        modes.push_back(reports::secondButtonMode(QLatin1String(caption), QStringLiteral("PC Mesin")));
    for (const auto* m : modes)
        for (const auto& r : m->runs)
            add(r.templateName, r.formula(monthStart, lastDay));
    for (const char* key : {"Warehouse", "Inspeksi", "Dyeing", "Wending", "Order Lates"})
        for (const auto& r : reports::monthlyModeFor(QLatin1String(key))->runs)
            add(r.templateName, r.formula(yearStart, lastDay));
    for (const auto& p : reports::invoicePeriodReports(monthStart, lastDay))
        add(p.templateName, p.formula);
    // The area list's item ("01JAKARTA") of the area billed most in US dollars in the month.
    const QString area =
        db.value(
              QStringLiteral("SELECT c.Kd_Wil || w.Wilayah FROM SalesInvoice f JOIN SPartyDetail c ON "
                             "c.KD_Cust = f.CustID AND c.PartyID = '8' JOIN Wilayah w ON w.KdWil = c.Kd_Wil "
                             "WHERE f.Valuta = '2' AND f.TglFaktur >= ? AND f.TglFaktur < ? GROUP BY "
                             "c.Kd_Wil, w.Wilayah ORDER BY COUNT(*) DESC, c.Kd_Wil LIMIT 1"),
              {QDateTime(monthStart, QTime(0, 0)), QDateTime(lastDay.addDays(1), QTime(0, 0))})
            .toString();
    for (const auto& p : reports::invoiceAreaReports(monthStart, lastDay,
                                                     area.isEmpty() ? QStringLiteral("01JAKARTA") : area))
        add(p.templateName, p.formula);
    const QString customer = db.value(QStringLiteral("SELECT MIN(CustID) FROM SalesInvoice")).toString();
    for (const auto& p : reports::invoiceCustomerReports(monthStart, lastDay, customer))
        add(p.templateName, p.formula);
    for (const char* mode : {"all", "zizovudoPC", "Exp", "OrderLatesPC", "WE Cancel"})
        for (const auto& r : sales::launcherPrint(QLatin1String(mode), yearStart, lastDay))
            add(r.templatePath, r.selectionFormula);
    for (const auto& r : sales::outstandingByArea(QStringLiteral("01Jakarta")))
        add(r.templatePath, r.selectionFormula);
    for (const auto& r : sales::outstandingTotal())
        add(r.templatePath, r.selectionFormula);
    const db::Params month{QDateTime(monthStart, QTime(0, 0)), QDateTime(lastDay.addDays(1), QTime(0, 0))};
    const QString deliveredTo =
        db.value(
              QStringLiteral("SELECT KD_Cust FROM SOrderDeliveryDetail WHERE TglCetak >= ? AND TglCetak < ? "
                             "GROUP BY KD_Cust ORDER BY COUNT(*) DESC, KD_Cust LIMIT 1"),
              month)
            .toString();
    const QString count =
        db.value(QStringLiteral("SELECT s.ConID FROM SWorkEffort w JOIN SWorkEffortInventoryProduced ip ON "
                                "ip.WorkEffortID = w.PartOfWorkEffort JOIN SProduct s ON s.ProductID = "
                                "ip.ProductID WHERE w.SchedCompDate >= ? AND w.SchedCompDate < ? GROUP BY "
                                "s.ConID ORDER BY COUNT(*) DESC, s.ConID LIMIT 1"),
                 month)
            .toString();
    for (bool notDelivered : {true, false})
        for (const auto& r : sales::statusCustomerPrint(notDelivered, deliveredTo, monthStart, lastDay))
            add(r.templatePath, r.selectionFormula);
    for (const auto& r : delivery::deliveryListReports(monthStart, lastDay, {}, {}))
        add(r.templatePath, r.selectionFormula);
    add(QStringLiteral("DYEING_Monitor.rpt"),
        reports::formulas::outstandingLate("Outstanding Dyeing", monitorDay));
    add(QStringLiteral("WINDING_Monitor_Rekap.rpt"),
        reports::formulas::outstandingLate("Outstanding Winding", monitorDay));
    const QString dates = QStringLiteral("Date(%1) To Date(%2)")
                              .arg(report::FormulaDate(monthStart), report::FormulaDate(lastDay));
    for (const char* t : {"Transaksi_DYE.rpt", "Transaksi_WD.rpt", "Transaksi_INS.rpt"})
        add(QLatin1String(t), QStringLiteral("{WEForReportDiv.TGLMasuk} In ") + dates);
    for (const char* t : {"Pengiriman_Div_DYE.rpt", "Pengiriman_Div_WD.rpt", "Pengiriman_Div_INS.rpt"})
        add(QLatin1String(t), QStringLiteral("{WEForReportDiv.Kirim} In ") + dates);
    add(QStringLiteral("SuratJalan_RatarataStd.rpt"),
        QStringLiteral("{SOrderDeliveryDetail.TglCetak} in ") + dates);
    add(QStringLiteral("SuratJalan_RatarataSpc.rpt"), QStringLiteral("{SOrder.OrderDate} in ") + dates);
    add(QStringLiteral("SuratJalanBack.rpt"), QStringLiteral("{SOrderDeliveryBack.ShipDate}  In ") + dates);
    add(QStringLiteral("RekapPurchase.rpt"), QStringLiteral("{Purchase.OrderDate} In ") + dates);
    add(QStringLiteral("RekapPurchase2.rpt"), QStringLiteral("{Purchase.OrderDate} In ") + dates);
    const QString today = QStringLiteral("Date(") + report::FormulaDate(lastDay) + QStringLiteral(")");
    for (const char* t : {"SuratJalanHarian.rpt", "SJHarianRekap.rpt", "SJHarianRekap2.rpt"})
        add(QLatin1String(t), QStringLiteral("{SOrderDeliveryDetail.TglCetak}= ") + today);
    add(QStringLiteral("WELates.rpt"), QStringLiteral("{SWorkEffort.SchedCompDate} < ") + today);
    add(QStringLiteral("SalesOrderOSForPCEksport.rpt"), QStringLiteral("{@kurang} <0"));
    add(QStringLiteral("SalesOrderOSForPCAll.rpt"), QStringLiteral("{SOrder.OrderDate} <") + today);
    add(QStringLiteral("LaporanProducHarian.rpt"),
        QStringLiteral("{SProduct.ConID}=") + report::FormulaText(count));
    add(QStringLiteral("WETrace.rpt"), reports::formulas::traceDates(monthStart, lastDay, count));

    auto last = [&](const char* sql) { return db.value(QLatin1String(sql)).toString(); };
    const QString deliverable = last("SELECT MAX(DeliverableID) FROM SOrderDeliveryDetail");
    add(QStringLiteral("SuratJalan.rpt"),
        QStringLiteral("{SOrderDeliverable.DeliverableID}=") + report::FormulaText(deliverable));
    add(QStringLiteral("SuratJalan_Ulang.rpt"),
        QStringLiteral("{SOrderDeliveryDetail.DeliverableID}=") + report::FormulaText(deliverable));
    const QString invoice = last("SELECT MAX(NoFaktur) FROM SalesInvoice");
    for (const char* t : {"Invoice2.rpt", "InvPajak.rpt", "InvPajakUSD.rpt", "InvPajakUSDSdh.rpt"})
        add(QLatin1String(t), QStringLiteral("{SalesInvoice.NoFaktur}=") + report::FormulaText(invoice));
    add(QStringLiteral("InvoiceTandaTerima2.rpt"),
        QStringLiteral("{SalesInvoice.CustID}=") + report::FormulaText(customer));
    const QString purchase = last("SELECT MAX(OrderID) FROM Purchase");
    for (const char* t : {"FormPurchaseOrder.rpt", "FormPurchaseOrderRP.rpt"})
        add(QLatin1String(t), QStringLiteral("{Purchase.OrderID}=") + report::FormulaText(purchase));
    add(QStringLiteral("FormPurchaseOrderMasuk.rpt"),
        QStringLiteral("{PurchaseMasuk.Nomor}=") +
            report::FormulaText(last("SELECT MAX(Nomor) FROM PurchaseMasuk")));
    const QString order = last("SELECT MAX(OrderID) FROM SOrderItem");
    out.push_back(
        {QStringLiteral("report/PurchaseOrder.rpt"), sales::purchaseOrderPrint(order).selectionFormula});
    out.push_back({QStringLiteral("report/SalesOrder.rpt"), sales::salesOrderFormula(order)});
    const QString we = last("SELECT MAX(PartOfWorkEffort) FROM SWorkEffort");
    for (const char* t : {"WEDetail.rpt", "SubWEDetail.rpt"})
        add(QLatin1String(t), QStringLiteral("{SWorkEffort.PartOfWorkEffort} in ") + report::FormulaText(we) +
                                  QStringLiteral(" to ") + report::FormulaText(we));
    return out;
}

std::vector<TemplateSelection> everyTemplate(db::Database& db, const QString& sourceDir,
                                             const SelectionDates& dates) {
    const std::vector<TemplateSelection> given = commandSelections(db, dates);
    std::vector<TemplateSelection> out;
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")})
        for (const QString& f :
             QDir(sourceDir + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files, QDir::Name)) {
            TemplateSelection s{folder + QLatin1Char('/') + f, {}};
            for (const TemplateSelection& g : given)
                if (g.templ.compare(s.templ, Qt::CaseInsensitive) == 0) {
                    s.formula = g.formula;
                    break;
                }
            out.push_back(s);
        }
    return out;
}

void fillJobs(PrintJobs& g, const SelectionDates& dates, std::vector<TemplateSelection>& selections) {
    const QDate monthStart = dates.month, lastDay = dates.last;
    const QString runKey = g.runKey;
    db::Database& db = g.main;
    const QString order = db.value(QStringLiteral("SELECT MAX(OrderID) FROM SOrderItem")).toString();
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
    in.jobKey = g.insideJob;
    g.label.addInsideJob(in);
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
    for (TemplateSelection& s : selections) {
        if (s.templ.startsWith(QLatin1String("Inside_Label/CaseLabel")))
            s.formula = QStringLiteral("{Caselabel.JobKey} = ") + report::FormulaText(g.caseJob);
        else if (s.templ.startsWith(QLatin1String("Inside_Label/Inside")))
            s.formula = QStringLiteral("{Inside.JobKey} = ") + report::FormulaText(g.insideJob);
    }
}

void emptyJobs(PrintJobs& g) {
    const QString runKey = g.runKey;
    for (const char* table :
         {"Packing_Temp", "ShippTMP", "ShippTMPEXP", "DyeingControl", "SorderItem_02Trans"})
        g.main.exec(QStringLiteral("DELETE FROM %1 WHERE RunKey = ?").arg(QLatin1String(table)), {runKey});
    sales::emptySalesOrderJob(g.scratch, runKey);
    g.label.deleteJob(labels::JobTable::Inside, g.insideJob);
    g.label.deleteJob(labels::JobTable::Caselabel, g.caseJob);
}

} // namespace datagen

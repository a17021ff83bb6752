#include "purchasing/PurchasePrints.h"

namespace purchasing {

report::ReportRequest purchaseOrderPrint(const QString& orderId, const QString& kurs) {
    report::ReportRequest r;
    r.templatePath = kurs == QLatin1String("1") ? QStringLiteral("\\report\\FormPurchaseOrderRP.rpt")
                                                : QStringLiteral("\\report\\FormPurchaseOrder.rpt");
    r.selectionFormula = QStringLiteral("{Purchase.OrderID}=") + report::FormulaText(orderId);
    r.command = QStringLiteral("F9 = Print");
    return r;
}

report::ReportRequest goodsReceiptPrint(const QString& nomor) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\FormPurchaseOrderMasuk.rpt");
    r.selectionFormula = QStringLiteral("{PurchaseMasuk.Nomor}=") + report::FormulaText(nomor);
    r.command = QStringLiteral("F9 = Print");
    return r;
}

std::optional<report::ReportRequest> purchaseRecapPrint(const QString& caption, const QDate& from,
                                                        const QDate& to) {
    report::ReportRequest r;
    if (caption == QLatin1String("Purchase Material Report")) {
        r.templatePath = QStringLiteral("\\report\\RekapPurchase.rpt");
        r.control = QStringLiteral("CrystalReport1");
    } else if (caption == QLatin1String("Report Pencatatan PO")) {
        r.templatePath = QStringLiteral("\\report\\RekapPurchase2.rpt");
        r.control = QStringLiteral("CrystalReport2");
    } else {
        return std::nullopt;
    }
    r.selectionFormula = QStringLiteral("{Purchase.OrderDate} In Date(") + report::FormulaDate(from) +
                         QStringLiteral(") To Date(") + report::FormulaDate(to) + QStringLiteral(")");
    r.command = caption;
    return r;
}

} // namespace purchasing

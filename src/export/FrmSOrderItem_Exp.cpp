/*
 * Fits the shared order window to export orders: it sets the base's options, adds the hidden
 * currency boxes, declares what some labels hold, and supplies the order number, the refusal text
 * and the print. For a print, print() chooses between the whole order and one PO, the formula
 * functions turn that choice into a row selection, and printOrder() runs the same report template
 * for both.
 */
#include "export/FrmSOrderItem_Exp.h"

#include "controls/Holds.h"
#include "export/ExportOrders.h"
#include "platform/WindowShape.h"
#include "sales/ResultGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace exporting {

using sales::named;

namespace {

// The part both selections share. The id goes through FormulaText to become a literal of the
// formula and is not pasted in raw.
QString orderFormula(const QString& orderId) {
    return QStringLiteral("{SOrderEXP.OrderID}=") + report::FormulaText(orderId);
}

} // namespace

// An empty PO drops the second condition and so selects the whole order; a caller that wants one
// PO must check for an empty one itself, as print() does.
QString FrmSOrderItem_Exp::printFormula(const QString& orderId, const QString& po) {
    if (po.isEmpty()) return orderFormula(orderId);
    return orderFormula(orderId) + QStringLiteral(" And {SOrderItemEXP.CorespondingPoid}=") +
           report::FormulaText(po);
}

FrmSOrderItem_Exp::FrmSOrderItem_Exp(core::AppContext& ctx)
    : OrderItemWindow(ctx, {.book = &exportBook(),
                            .poLabelName = "Label1",
                            .customerLabelName = "Label7",
                            .divisiCaption = QStringLiteral("Divisi Code"),
                            .poPickRequest = 9,
                            .customerLookUp = 113,
                            .detailsWindow = QStringLiteral("FrmSOrderItemDetailsEXP"),
                            .nothingToCancel = QStringLiteral("Data Tidak Ada"),
                            .keepsCustomerAndDate = true,
                            .customerPickAfterFirstOk = true,
                            .adminCancelsOnly = false,
                            .divisiIsLineComment = false}) {}

void FrmSOrderItem_Exp::addOwnHeaderBoxes(QGridLayout* g) {
    auto* lblCur = named(new QLabel(QStringLiteral("Currency"), this), "Lblcur");
    auto* lCurrency = named(new QLabel(this), "LCurrency");
    TxtCurrency = named(new QLineEdit(this), "TxtCurrency");
    TxtCurrency->setMaxLength(1);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCur, lCurrency, TxtCurrency})
        w->setVisible(false);
    // In Qt a maximum length also cuts text set by code, not only typed text, so an order number
    // longer than 14 characters would lose its end here.
    TxtOrderID->setMaxLength(14);
    TxtSupplier->setMaxLength(6);
    TxtPO->setMaxLength(30);
    TxtDivisi->setMaxLength(10);
    TxtPbb->setMaxLength(10);
    TxtOrderID->setReadOnly(true);
    TxtSupplier->setReadOnly(true);
    g->addWidget(lblCur, 5, 2);
    g->addWidget(TxtCurrency, 5, 3);
    g->addWidget(lCurrency, 5, 4);
}

void FrmSOrderItem_Exp::onLoad() {
    OrderItemWindow::onLoad();
    // What the shared order window's values hold in this window: the buyer's
    // company, the caption it switches between "Customer ID" and "CustomerID",
    // the order's total and its count of lines.
    auto holds = [this](const char* name, const std::function<void(QWidget&)>& declare) {
        // A name that finds no widget is passed over silently, so after renaming a label its
        // declaration below is simply no longer made.
        if (auto* w = findChild<QWidget*>(QLatin1String(name))) declare(*w);
    };
    holds("LblKet", [](QWidget& w) {
        core::holdsColumn(w, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    });
    // Room for the longer of the two captions: "Customer ID" has 11 characters, "CustomerID" 10.
    holds("Label7",
          [](QWidget& w) { platform::holdsValuesOf(w, int(QStringLiteral("Customer ID").size())); });
    holds("LblTotal", [](QWidget& w) { platform::holdsFigure(w, platform::Figure::Amount); });
    holds("Text1", [](QWidget& w) { platform::holdsFigure(w, platform::Figure::Count); });
}

// The day comes from the application's clock. On a database error the user sees the message and
// the caller gets an empty string, which stands for no proposal.
QString FrmSOrderItem_Exp::proposedNumber() {
    try {
        return proposedExportOrderNumber(ctx_.db, ctx_.clock.today());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        return {};
    }
}

void FrmSOrderItem_Exp::removalRefused(qint64) {
    ctx_.ui.message(QStringLiteral("This line has been packed for export; it cannot be removed."),
                    QStringLiteral("Mirta Security"), platform::Icon::Information);
}

// Only the detail button narrows the print to one PO. An empty PO is turned away there, since
// printFormula() would take it as a request for the whole order.
void FrmSOrderItem_Exp::print(PrintFrom from) {
    if (from != PrintFrom::DetailButton) {
        printOrder(orderFormula(TxtOrderID->text()));
    } else if (TxtPO->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("PO Tidak Boleh Kosong"), {}, platform::Icon::Exclamation);
    } else {
        printOrder(printFormula(TxtOrderID->text(), TxtPO->text()));
    }
}

void FrmSOrderItem_Exp::printOrder(const QString& formula) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\SalesOrderExport.rpt");
    r.selectionFormula = formula;
    r.control = QStringLiteral("CrystalReport1");
    (void)ctx_.reports.runReport(r); // nothing follows the print
}

} // namespace exporting

/*
 * Fits the shared order-line editor to export lines. The constructor gives the base its texts and
 * the export book; two overrides build the unit, count and price boxes, and two others fill them,
 * from a product row or from the stored line. The base decides when these hooks run.
 */
#include "export/FrmSOrderItemDetailsEXP.h"
#include "db/BadValue.h"
#include "db/Money.h"

#include "controls/Holds.h"
#include "export/ExportOrders.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace exporting {

using sales::named;

FrmSOrderItemDetailsEXP::FrmSOrderItemDetailsEXP(core::AppContext& ctx)
    : OrderLineEditor(
          ctx, {.book = &exportBook(),
                .title = QStringLiteral("Order Item Detail EXPORT"),
                .orderWindow = QStringLiteral("FrmSOrderItem_Exp"),
                .productCaption = QStringLiteral("Kestrova"),
                .duplicateCaption = QStringLiteral("ZELQ"),
                .fillMessage = QStringLiteral("Quantity Atau Tanggal harus diisi"),
                .refusedQuantity =
                    QStringLiteral("Quantity must be more than 0 and not less than what has been packed"),
                .changedMeanwhile = QStringLiteral(
                    "This line has been packed for export or removed meanwhile; it is not changed."),
                .protectsOnCancel = false}) {}

void FrmSOrderItemDetailsEXP::onLoad() {
    // The base load comes first because findChild gives null for a box that does not exist yet.
    // The boxes of this class cannot come from the base constructor, where a virtual call would
    // not reach the overrides.
    OrderLineEditor::onLoad();
    // What differs in this window from the order line's: the product's unit
    // and count, and the export line's own columns.
    auto box = [this](const char* name) { return findChild<QLineEdit*>(QLatin1String(name)); };
    core::holdsColumns({{box("TxtSat"), "SProduct", "Satuan"},
                        {box("txtCount"), "SProduct", "Coun"},
                        {box("TxtQuantity"), "SOrderItemEXP", "Quantity"},
                        {box("TxtUnitPrice"), "SOrderItemEXP", "UnitPrice"},
                        {box("TXtPartID"), "SOrderItemEXP", "PartId"},
                        {box("TxtPartDesc"), "SProduct", "Name"},
                        {box("TxtShippIns"), "SOrderItemEXP", "ShippingInstructions"},
                        {box("TxtItemDesc"), "SOrderItemEXP", "ItemDescription"},
                        {box("TxtComment"), "SOrderItemEXP", "Comment"}});
}

void FrmSOrderItemDetailsEXP::addArtikelBoxes(QWidget* artikel, QGridLayout* a) {
    TxtSat = shown(artikel, "TxtSat");
    txtCount = shown(artikel, "txtCount");
    a->addWidget(TxtSat, 2, 2);
    a->addWidget(txtCount, 1, 2);
}

void FrmSOrderItemDetailsEXP::addQuantityBoxes(QGridLayout* g) {
    TxtUnitPrice = named(new QLineEdit(this), "TxtUnitPrice");
    TxtUnitPrice->setAlignment(Qt::AlignRight);
    // Beside the quantity, whatever room the frames above take.
    auto* price = new QHBoxLayout;
    price->addWidget(new QLabel(QStringLiteral("Unit Price"), this));
    price->addWidget(TxtUnitPrice);
    g->addLayout(price, 2, 2);
}

// Shows the price of the line with this OrderItemSeqID. The box is cleared before the query, so a
// failed read leaves it empty instead of holding another line's price.
void FrmSOrderItemDetailsEXP::showStoredLine(qint64 key) {
    try {
        // An amount past the range is told, never shown as a price.
        TxtUnitPrice->clear();
        TxtUnitPrice->setText(db::amountText(ctx_.db.value(
            QStringLiteral("SELECT UnitPrice FROM SOrderItemEXP WHERE OrderItemSeqID = ?"), {key})));
    } catch (const db::Error& dbErr) {
        // A value that cannot be read as an amount ends here with the box empty; any other
        // database error goes on to the caller.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
}

// Reads row 0 by position: the caller must pass at least one row, with the unit in column 4 and
// the count in column 6.
void FrmSOrderItemDetailsEXP::showProduct(const db::Result& r) {
    TxtSat->setText(r.at(0, 4).toString());
    txtCount->setText(r.at(0, 6).toString());
}

} // namespace exporting

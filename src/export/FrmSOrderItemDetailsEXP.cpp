#include "export/FrmSOrderItemDetailsEXP.h"
#include "db/BadValue.h"

#include "controls/Holds.h"
#include "export/ExportOrders.h"
#include "sales/ResultGrid.h"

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
    OrderLineEditor::onLoad();
    // What each box shows in this window: the product's own columns, its
    // stock figures, and the export line's.
    auto column = [this](const char* box, const char* table, const char* name) {
        if (auto* w = findChild<QLineEdit*>(QLatin1String(box)))
            core::holdsColumn(*w, QLatin1String(table), QLatin1String(name));
    };
    column("TxtProductName", "SProduct", "Name");
    column("TxtProdBahan", "SProduct", "jenis");
    column("TxtPanjang", "SProduct", "Panjang");
    column("TxtColor", "SProduct", "Color");
    column("TxtSat", "SProduct", "Satuan");
    column("txtCount", "SProduct", "Coun");
    column("TxtStock", "SProduct", "Quantity");
    column("TxtQuanInOrder", "SProduct", "QuantityInOrder");
    column("TxtReady", "SProduct", "Quantity"); // the stock less what is in order
    column("TxtQuantity", "SOrderItemEXP", "Quantity");
    column("TxtUnitPrice", "SOrderItemEXP", "UnitPrice");
    column("TXtPartID", "SOrderItemEXP", "PartId");
    column("TxtPartDesc", "SProduct", "Name");
    column("TxtShippIns", "SOrderItemEXP", "ShippingInstructions");
    column("TxtItemDesc", "SOrderItemEXP", "ItemDescription");
    column("TxtComment", "SOrderItemEXP", "Comment");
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

void FrmSOrderItemDetailsEXP::showStoredLine(qint64 key) {
    try {
        TxtUnitPrice->setText(
            ctx_.db
                .value(QStringLiteral("SELECT UnitPrice FROM SOrderItemEXP WHERE OrderItemSeqID = ?"), {key})
                .toString());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
}

void FrmSOrderItemDetailsEXP::showProduct(const db::Result& r) {
    TxtSat->setText(r.at(0, 4).toString());
    txtCount->setText(r.at(0, 6).toString());
}

} // namespace exporting

#include "export/FrmSOrderItemDetailsEXP.h"
#include "db/BadValue.h"

#include "export/ExportOrders.h"
#include "sales/ResultGrid.h"

#include <QGridLayout>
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

void FrmSOrderItemDetailsEXP::addArtikelBoxes(QWidget* artikel, QGridLayout* a) {
    TxtSat = shown(artikel, "TxtSat");
    txtCount = shown(artikel, "txtCount");
    a->addWidget(TxtSat, 2, 2);
    a->addWidget(txtCount, 1, 2);
}

void FrmSOrderItemDetailsEXP::addQuantityBoxes(QGridLayout* g) {
    TxtUnitPrice = named(new QLineEdit(this), "TxtUnitPrice");
    TxtUnitPrice->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("Unit Price"), this), 2, 2);
    g->addWidget(TxtUnitPrice, 2, 3);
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

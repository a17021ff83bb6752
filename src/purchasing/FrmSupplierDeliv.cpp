/*
 * Books goods delivered by a supplier into an inventory item, using a list window and a modal
 * dialog. The list shows purchase lines for the order in its combo box and passes the chosen row's
 * key, part and quantity to the dialog as presets. There the user names the item and the quantity
 * received, and bookDelivery answers with an outcome that ok turns into a message or into closing
 * the dialog.
 */
#include "purchasing/FrmSupplierDeliv.h"

#include "controls/Holds.h"

#include "purchasing/SupplierDelivery.h"
#include "purchasing/private/PurchaseGridView_p.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace purchasing {

FrmSupplierDeliv::FrmSupplierDeliv(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSupplierDeliv::onLoad() {
    setWindowTitle(QStringLiteral("Supplier Dilevery"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    main->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("Order ID"), this));
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo1->setEditable(true);
    core::holdsColumn(*Combo1, QStringLiteral("PurchaseDetail"), QStringLiteral("OrderID"));
    top->addWidget(Combo1);
    auto* update = named(new QPushButton(QStringLiteral("&Update"), this), "CmdUpdate");
    top->addWidget(update);
    top->addStretch();
    lines_ = new PurchaseGridModel(this);
    DataGrid1 = purchaseGrid(this, "DataGrid1", lines_);
    main->addWidget(DataGrid1);
    resize(820, 420);

    try {
        lines_->setResult(deliveryLines(ctx_.db, {}));
        // update reads the key from this same position, so a change to the columns of
        // deliveryLines must be followed here, in FillGrid and in update.
        DataGrid1->setColumnHidden(8, true); // the line's key
        const QSignalBlocker block(Combo1);
        Combo1->addItems(ordersWithLines(ctx_.db));
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText({});
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Connected after the order list is filled, so the filling itself does not query any lines.
    // Later each change of the text does, typed characters included.
    connect(Combo1, &QComboBox::currentTextChanged, this, [this] { FillGrid(); });
    // Without this-> the name would mean the button declared above. The method called is this
    // class's own, which hides the repainting QWidget::update.
    connect(update, &QPushButton::clicked, this, [this] { this->update(); });
}

// On a failed read the list is emptied, so that no row of the previous order can be picked for
// booking.
void FrmSupplierDeliv::FillGrid() {
    try {
        lines_->setResult(deliveryLines(ctx_.db, Combo1->currentText()));
        DataGrid1->setColumnHidden(8, true);
    } catch (const db::Error& e) {
        lines_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

// Without a chosen row nothing opens.
void FrmSupplierDeliv::update() {
    const int row = currentRow(DataGrid1);
    if (row < 0) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSupplierDelivDetail"));
    if (!f) return;
    // The line's own key; the purchase line names no sales-order line, so the check closes none.
    f->presetVariable("StrOrderID", lines_->cell(row, 8).toString());
    f->presetVariable("StrPartID", lines_->cell(row, 1).toString());
    // The box is addressed by its object name, so the name given to it in the dialog's onLoad must
    // stay the same as here.
    f->presetControl(QStringLiteral("TxtQuanOrder"), "text", lines_->cell(row, 3).toString());
    ctx_.windows.showModal(f);
}

FrmSupplierDelivDetail::FrmSupplierDelivDetail(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSupplierDelivDetail::onLoad() {
    setWindowTitle(QStringLiteral("Quantity Check"));
    auto* main = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    main->addLayout(g);
    TxtQuanOrder = named(new QLineEdit(this), "TxtQuanOrder");
    // Shown for comparison only: the calling window fills it, and ok does not read it.
    TxtQuanOrder->setEnabled(false);
    core::holdsColumn(*TxtQuanOrder, QStringLiteral("PurchaseDetail"), QStringLiteral("Quantity"));
    g->addWidget(new QLabel(QStringLiteral("Quantity Order"), this), 0, 0);
    g->addWidget(TxtQuanOrder, 0, 1);
    TxtQuanOnHand = named(new QLineEdit(this), "TxtQuanOnHand");
    core::holdsColumn(*TxtQuanOnHand, QStringLiteral("SInventoryItem"), QStringLiteral("QuantityOnhand"));
    g->addWidget(new QLabel(QStringLiteral("Quantity In Hand"), this), 1, 0);
    g->addWidget(TxtQuanOnHand, 1, 1);
    // A purchase-order line names no inventory item: the user says which one receives it.
    CboItem = named(new QComboBox(this), "CboItem");
    // An item's ID and description: "ID - Description".
    platform::holdsValuesOf(*CboItem, 6 + 3 + 100);
    g->addWidget(new QLabel(QStringLiteral("Inventory Item"), this), 2, 0);
    g->addWidget(CboItem, 2, 1);
    // The boxes take the spare width, past their captions.
    g->setColumnStretch(1, 1);
    auto* okButton = named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(okButton);
    main->addLayout(bar);
    try {
        CboItem->addItems(inventoryItemChoices(ctx_.db));
        // Nothing is chosen at first, so that a hasty OK does not book into whichever item heads
        // the list.
        CboItem->setCurrentIndex(-1);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
}

// Passes the quantity on as typed and leaves judging it to bookDelivery. Only a completed booking
// closes the dialog; after any other outcome it stays open with its entries, so the user can
// correct them and press OK again.
void FrmSupplierDelivDetail::ok() {
    const QString title = QStringLiteral("Quantity Check");
    DeliveryBooking b;
    try {
        b = bookDelivery(ctx_.db, inventoryItemOf(CboItem->currentText()), TxtQuanOnHand->text());
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The quantity has not been booked.\n") + e.message()), title,
            platform::Icon::Stop);
        return;
    }
    switch (b) {
    case DeliveryBooking::Booked:
        // Closing keeps a second OK from booking the same delivery twice.
        unloadForm();
        return;
    case DeliveryBooking::NoItem:
        ctx_.ui.message(QStringLiteral("Choose the inventory item that receives the goods."), title,
                        platform::Icon::Exclamation);
        return;
    case DeliveryBooking::BadQuantity:
        ctx_.ui.message(QStringLiteral("Quantity In Hand must be a number above 0."), title,
                        platform::Icon::Exclamation);
        TxtQuanOnHand->setFocus();
        return;
    case DeliveryBooking::ItemGone:
        ctx_.ui.message(QStringLiteral("This inventory item is no longer there; nothing has been booked."),
                        title, platform::Icon::Exclamation);
        return;
    }
}

} // namespace purchasing

/*
 * Looks up an inventory item as its id is typed, shows its details in disabled boxes and passes
 * the id to the reject recorder. Each change of the id box clears the details first and fills them
 * again only for a complete id that was found. shownItem_ links the two halves: lookUp sets it
 * last, ClearText empties it, and the hand-over relies on it rather than on the text in the id
 * box. The window also opens the lot windows, which take nothing from the item.
 */
#include "inventory/FrmUpdateInv.h"

#include "controls/Holds.h"

#include "inventory/FrmSInvItemVar.h"
#include "inventory/InventoryItems.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {
// A null column gives an empty box, so a quantity that is not recorded is not mistaken for 0.
QString shown(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
} // namespace

FrmUpdateInv::FrmUpdateInv(core::AppContext& ctx) : ctx_(ctx) {}

void FrmUpdateInv::onLoad() {
    setWindowTitle(QStringLiteral("Inventory"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    // Display boxes are disabled, so the user can change the id only and the rest comes from
    // lookUp.
    auto make = [this](const char* name, bool display) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEnabled(!display);
        return e;
    };
    TxtInvItemID = make("TxtInvItemID", false);
    // The same length lookUp waits for: the query runs at exactly six characters, and a seventh
    // cannot be typed.
    TxtInvItemID->setMaxLength(6);
    TxtDesc = make("TxtDesc", true);
    TxtSerialNum = make("TxtSerialNum", true);
    TxtQuaOnHand = make("TxtQuaOnHand", true);
    top->addRow(QStringLiteral("Inventory Item ID"), TxtInvItemID);
    top->addRow(QStringLiteral("Description"), TxtDesc);
    top->addRow(QStringLiteral("Serial Number"), TxtSerialNum);
    top->addRow(QStringLiteral("Quantity On Hand"), TxtQuaOnHand);
    main->addLayout(top);
    auto* location = new QGroupBox(QStringLiteral("Location"), this);
    auto* lf = new QFormLayout(location);
    TxtFacility = make("TxtFacility", true);
    TxtContID = make("TxtContID", true);
    lf->addRow(QStringLiteral("Facility"), TxtFacility);
    lf->addRow(QStringLiteral("Container ID"), TxtContID);
    main->addWidget(location);
    auto* stock = new QGroupBox(QStringLiteral("Stock"), this);
    auto* sf = new QFormLayout(stock);
    TxtReorQuan = make("TxtReorQuan", true);
    TxtSavetyStock = make("TxtSavetyStock", true);
    // The item's own columns, and its facility's description.
    const QString item = QStringLiteral("SInventoryItem");
    for (const auto& [box, column] : {std::pair{TxtInvItemID, "InventoryItemID"},
                                      {TxtDesc, "Description"},
                                      {TxtSerialNum, "SerialNumber"},
                                      {TxtQuaOnHand, "QuantityOnhand"},
                                      {TxtContID, "ContainerID"},
                                      {TxtReorQuan, "ReorderQty"},
                                      {TxtSavetyStock, "SafetyStock"}})
        core::holdsColumn(*box, item, QLatin1String(column));
    core::holdsColumn(*TxtFacility, QStringLiteral("SFacility"), QStringLiteral("Description"));
    sf->addRow(QStringLiteral("Reorder Quantity"), TxtReorQuan);
    sf->addRow(QStringLiteral("Safety Stock"), TxtSavetyStock);
    main->addWidget(stock);

    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"CmdAdd", "&ADD"}, {"CmdReduce", "&REDUCE"}, {"CmdCancel", "&CANCEL"}}) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    // The lot cards of the dyeing machines are kept from here.
    auto* lots = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"CmdLotCard", "Lot Card"}, {"CmdLotLeft", "Lot Left"}}) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        // In a dialog Enter can press a push button; these two opt out, so that Enter in the id
        // box does not open a lot window.
        b->setAutoDefault(false);
        lots->addWidget(b);
    }
    main->addLayout(lots);
    connect(findChild<QPushButton*>(QStringLiteral("CmdLotCard")), &QAbstractButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmLot")); });
    connect(findChild<QPushButton*>(QStringLiteral("CmdLotLeft")), &QAbstractButton::clicked, this, [this] {
        // No form under that name means nothing happens. ViewLot is set before the window is
        // shown, so that it is in place when the window loads.
        if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSlot"))) {
            f->presetVariable("ViewLot", false);
            ctx_.windows.showModal(f);
        }
    });
    connect(findChild<QPushButton*>(QStringLiteral("CmdAdd")), &QAbstractButton::clicked, this,
            [this] { handOver(true); });
    connect(findChild<QPushButton*>(QStringLiteral("CmdReduce")), &QAbstractButton::clicked, this,
            [this] { handOver(false); });
    connect(findChild<QPushButton*>(QStringLiteral("CmdCancel")), &QAbstractButton::clicked, this,
            [this] { unloadForm(); });
    // Connected after all the boxes exist, since lookUp writes to every one of them.
    connect(TxtInvItemID, &QLineEdit::textChanged, this, [this](const QString& t) { lookUp(t); });
    ClearText();
}

// Leaves the id box alone: lookUp calls this while the user is typing there. Emptying shownItem_
// makes ADD and REDUCE refuse until another item is found.
void FrmUpdateInv::ClearText() {
    shownItem_.clear();
    for (QLineEdit* e :
         {TxtDesc, TxtSerialNum, TxtQuaOnHand, TxtFacility, TxtContID, TxtReorQuan, TxtSavetyStock})
        e->clear();
}

// Runs at every change of the id box. Typing A00123 clears the details six times and queries once,
// at the last character; deleting that character blanks them again.
void FrmUpdateInv::lookUp(const QString& id) {
    // The details shown are only ever those of the whole id in the box: less than six
    // characters name no item, and the item before goes with its id.
    ClearText();
    if (id.size() < 6) return;
    std::optional<ItemDetails> item;
    try {
        item = inventoryItem(ctx_.db, id);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        // The details were cleared above, so after a database error no item counts as shown.
        return;
    }
    if (!item) {
        ctx_.ui.message(kNotFound, {}, platform::Icon::Stop);
        ClearText();
        // The next key typed replaces the whole id.
        TxtInvItemID->selectAll();
        return;
    }
    TxtDesc->setText(shown(item->description));
    TxtSerialNum->setText(shown(item->serialNumber));
    TxtQuaOnHand->setText(shown(item->quantityOnHand));
    TxtFacility->setText(shown(item->facility));
    TxtContID->setText(shown(item->containerId));
    TxtSavetyStock->setText(shown(item->safetyStock));
    TxtReorQuan->setText(shown(item->reorderQty));
    // Set only when the boxes hold the item's details, so a filled shownItem_ means that the
    // lookup succeeded.
    shownItem_ = id;
}

// ADD and REDUCE open the same recorder with the same item; they differ only in the refusal text
// and in ButtonStatus.
void FrmUpdateInv::handOver(bool add) {
    // Both conditions count: an item that was found but has no description is refused as well.
    if (TxtDesc->text().isEmpty() || shownItem_.isEmpty()) {
        ctx_.ui.message(
            add ? QStringLiteral("Cannot Add cause Inventory Item ID is empty Or No Item Selected")
                : QStringLiteral("Cannot Reduce cause Inventory Item ID is empty Or No Item Selected"),
            {}, platform::Icon::Stop);
        return;
    }
    // Waits until the recorder closes. Quantity and work effort keep their empty defaults, since
    // this window knows neither.
    openRejectRecorder(ctx_, shownItem_);
    // Set once the recorder has closed, whether or not it recorded. A refused hand-over returns
    // earlier and leaves the former value.
    ButtonStatus = add;
}

} // namespace inventory

/*
 * Traces a typed or picked product code to its inventory data and shows that in read-only boxes.
 * Typing only fetches the product's name, through nameOf; the inventory is read when the CHECK
 * button calls cmdCheck. The boxes are tied to the result columns by object name, so the tables at
 * the top and the names given in onLoad must agree.
 */
#include "masterdata/FrmCheckSProduct.h"
#include "controls/Holds.h"
#include "db/BadValue.h"
#include "platform/WindowShape.h"

#include "lookup/Lookup.h"
#include "masterdata/ProductCheck.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

namespace {
// The inventory boxes and the column of the check they show.
const std::pair<const char*, int> kFilled[] = {
    {"TxtPartID", 1},      {"TxtName", 2},
    {"TxtType", 3},        {"TxtInvItemID", 4},
    {"TxtQuanOnHand", 5},  {"TxtSerNum", 6},
    {"TxtInvDate", 7},     {"TxtInvStatus", 8},
    {"TxtProductName", 9}, {"TxtQuantityInOrders", 10},
};
// The table and column each inventory box shows.
const struct {
    // Must equal an object name given in onLoad. TxtProductName has no entry here because onLoad
    // sets what it holds directly.
    const char* box;
    const char* table;
    const char* column;
} kHolds[] = {
    {"TxtPartID", "SPart", "PartID"},
    {"TxtName", "SPart", "Name"},
    {"TxtType", "SPart", "Type"},
    {"TxtInvItemID", "SInventoryItem", "InventoryItemID"},
    {"TxtQuanOnHand", "SInventoryItem", "QuantityOnhand"},
    {"TxtSerNum", "SInventoryItem", "SerialNumber"},
    {"TxtInvDate", "SInventoryItemStatus", "DateTime"},
    {"TxtInvStatus", "SInventoryItemStatusType", "Description"},
    {"TxtQuantityInOrders", "SInventoryItem", "QuantityOrders"},
};
} // namespace

FrmCheckSProduct::FrmCheckSProduct(core::AppContext& ctx) : ctx_(ctx) {}

void FrmCheckSProduct::onLoad() {
    setWindowTitle(QStringLiteral("Check Product"));
    auto* g = new QGridLayout(this);
    // The object name given here is the key by which the tables find the box later, and the parent
    // decides which group the box sits in.
    auto make = [](const char* name, QWidget* parent) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    TxtProductID = new QLineEdit(this);
    TxtProductID->setObjectName(QStringLiteral("TxtProductID"));
    TxtProductID->setMaxLength(8);
    TxtProductID->installEventFilter(this);
    auto* browseButton = new QPushButton(QStringLiteral("..."), this);
    browseButton->setObjectName(QStringLiteral("CmdBrowse"));
    g->addWidget(new QLabel(QStringLiteral("Product ID"), this), 0, 0);
    g->addWidget(TxtProductID, 0, 1);
    g->addWidget(browseButton, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("F2=Browse"), this), 0, 3);
    TxtProductName = make("TxtProductName", this);
    platform::holdsValuesOf(*TxtProductName, 50); // a product's name
    g->addWidget(new QLabel(QStringLiteral("Product Name"), this), 1, 0);
    g->addWidget(TxtProductName, 1, 1, 1, 3);
    auto* check = new QPushButton(QStringLiteral("&CHECK"), this);
    check->setObjectName(QStringLiteral("CmdCheck"));
    // The button gets the filter as well as the id box, so F2 also opens the pick list while the
    // button has the focus.
    check->installEventFilter(this);
    g->addWidget(check, 2, 3, Qt::AlignLeft);

    auto* frame = new QGroupBox(QStringLiteral("Inventory"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Part ID :"), make("TxtPartID", frame));
    form->addRow(QStringLiteral("Name :"), make("TxtName", frame));
    form->addRow(QStringLiteral("Type :"), make("TxtType", frame));
    form->addRow(QStringLiteral("Inventory Item ID :"), make("TxtInvItemID", frame));
    form->addRow(QStringLiteral("Quantity On Hand :"), make("TxtQuanOnHand", frame));
    form->addRow(QStringLiteral("Serial Number :"), make("TxtSerNum", frame));
    form->addRow(QStringLiteral("Quantity In Orders"), make("TxtQuantityInOrders", frame));
    auto* status = new QGroupBox(QStringLiteral("Inventory Item Status"), frame);
    status->setObjectName(QStringLiteral("Frame2"));
    auto* sf = new QFormLayout(status);
    sf->addRow(QStringLiteral("Inventory Date:"), make("TxtInvDate", status));
    sf->addRow(QStringLiteral("Status :"), make("TxtInvStatus", status));
    form->addRow(status);
    g->addWidget(frame, 3, 0, 1, 4);
    // The inventory frame and the product's name take the spare width; the id box keeps its own.
    g->setColumnStretch(3, 1);
    // This has to run after every box has been made: findChild returns null for a name that does
    // not exist yet, and the result is dereferenced at once. The search is recursive, so it also
    // reaches the boxes inside the two nested groups.
    for (const auto& h : kHolds)
        core::holdsColumn(*findChild<QLineEdit*>(QLatin1String(h.box)), QLatin1String(h.table),
                          QLatin1String(h.column));

    // textChanged also fires when code sets the text, unlike textEdited, so a code put in by the
    // pick list fetches its name just as a typed one does.
    connect(TxtProductID, &QLineEdit::textChanged, this, [this](const QString& t) { nameOf(t); });
    connect(browseButton, &QAbstractButton::clicked, this, [this] { browse(); });
    connect(check, &QAbstractButton::clicked, this, [this] { cmdCheck(); });
}

bool FrmCheckSProduct::filterEvent(QObject* o, QEvent* e) {
    // The object is not tested, so F2 acts the same for each widget that has this filter.
    // Returning true ends the key press here; other events go on to the base form.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        browse();
        return true;
    }
    return platform::Form::filterEvent(o, e);
}

void FrmCheckSProduct::browse() {
    // The pick list answers the window that asked: the choice lands in this window's Product ID box.
    lookup::ask(ctx_, *this, QStringLiteral("SProduct"), QStringLiteral("ProductID,Name"), 1);
}

void FrmCheckSProduct::nameOf(const QString& code) {
    // The id box takes at most 8 characters, so only codes of 7 or 8 characters are looked up
    // while typing. The first six keystrokes cost no query.
    if (code.size() < 7) return;
    try {
        if (const auto p = checkedProduct(ctx_.db, code)) TxtProductName->setText(p->at(0, 1).toString());
    } catch (const db::Error& dbErr) {
        // A bad value in the data leaves the name as it was and does not interrupt the typing.
        // Other database errors leave this method; cmdCheck, in contrast, shows each database
        // error itself.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
}

void FrmCheckSProduct::cmdCheck() {
    const QString code = TxtProductID->text();
    if (code.isEmpty()) {
        ctx_.ui.message(kEmpty, QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // Declared outside the try so that the result outlives it. It stays empty when the look-up
    // finds nothing, which is a different case from a database error and has its own message
    // below.
    std::optional<db::Result> r;
    try {
        r = productInventory(ctx_.db, code);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (!r) {
        ctx_.ui.message(kNotFound, QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // Only row 0 is shown. Each name in kFilled needs a box made in onLoad, since the pointer from
    // findChild is used without a test; a new entry therefore needs a new box too.
    for (const auto& [name, column] : kFilled) {
        const QVariant v = r->at(0, column);
        if (v.isNull()) continue;
        QString t = v.toString();
        // Column 7 is the inventory date, the one value with a fixed format: day, month, then the
        // four-digit year, so 5 March begins with 05/03.
        if (column == 7) t = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        findChild<QLineEdit*>(QLatin1String(name))->setText(t);
    }
}

} // namespace masterdata

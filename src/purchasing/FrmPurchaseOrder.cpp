/*
 * Lets a user enter a purchase order in two steps: first the header, then, once that is stored,
 * its lines. A changed order number drives the loading: showOrder empties the boxes, lists the
 * lines and fills the boxes from the stored header. detail saves the header and opens the line
 * frame, and pressed again it closes the frame. Adding and editing go through a modal dialog,
 * deleting goes straight to the database. proposal_, pbbProposal_ and headerAsRead_ must follow
 * the boxes, because the save relies on them to tell proposed numbers from typed ones and to
 * notice changes made by others.
 */
#include "purchasing/FrmPurchaseOrder.h"
#include "db/BadValue.h"
#include "platform/WindowShape.h"

#include "controls/DateBox.h"
#include "controls/Holds.h"

#include "lookup/Lookup.h"
#include "purchasing/PurchaseGrid.h"
#include "purchasing/PurchaseNumbers.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasePrints.h"
#include "util/Numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace purchasing {

namespace {

const QString kMirta = QStringLiteral("Mirta Security");
// Both date boxes are given this day as their value for no date; only its date part is used.
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

QDate dateOf(QDateTimeEdit* d) {
    return controls::dateOf(*d);
}
void setDate(QDateTimeEdit* d, const QDate& day) {
    controls::setDate(*d, day);
}

// Shows what failed on the first line and the database's own text on the second, after
// clerkMessage has had the chance to word the error differently.
void errorBox(core::AppContext& ctx, const QString& what, const db::Error& e) {
    ctx.ui.message(db::clerkMessage(e, what + QLatin1Char('\n') + e.message()), QStringLiteral("Error"),
                   platform::Icon::Stop);
}

} // namespace

// Makes no widgets: the pointers stay null until onLoad has run build, so nothing may touch a box
// before that.
FrmPurchaseOrder::FrmPurchaseOrder(core::AppContext& ctx) : ctx_(ctx) {}

// Makes and lays out the widgets, then the model, and connects the signals last, so no handler
// runs against a half-built window. showOrder needs both the boxes and model_.
void FrmPurchaseOrder::build() {
    auto* g = new QGridLayout(this);
    // The buddy makes the caption's shortcut work: Alt+S on "&Supplier ID" moves the focus to
    // TxtSupplier.
    auto label = [this](const QString& text, const char* name, QWidget* buddy = nullptr) {
        auto* l = named(new QLabel(text, this), name);
        if (buddy) l->setBuddy(buddy);
        return l;
    };
    TxtOrderID = named(new QLineEdit(this), "TxtOrderID");
    TxtOrderID->setMaxLength(14);
    CmdBrowseOrder = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseOrder");
    TxtSupplier = named(new QLineEdit(this), "TxtSupplier");
    TxtSupplier->setMaxLength(6);
    CmdBrowseSupp = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseSupp");
    LblKet = named(new QLabel(this), "LblKet");
    core::holdsColumn(*LblKet, QStringLiteral("SUPP"), QStringLiteral("COMPANY"));
    TxtCurrency = named(new QLineEdit(this), "TxtCurrency");
    TxtCurrency->setMaxLength(1);
    LCurrency = named(new QLabel(this), "LCurrency");
    platform::holdsValuesOf(*LCurrency, 6); // "Rupiah"
    TxtOrderDate = controls::dateBox(this, "TxtOrderDate", ctx_.clock, {.none = kNoDate.date()});
    ShippDate = controls::dateBox(this, "ShippDate", ctx_.clock, {.none = kNoDate.date()});
    Combo1 = named(new QComboBox(this), "Combo1");
    Combo1->setEditable(true);
    // Otherwise Enter on a typed text would add it as an entry, and comboDiv, which compares
    // counts, would rebuild the list.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    platform::holdsValuesOf(*Combo1, 20); // a division's name, filled in after the window opens
    TxtPbb = named(new QLineEdit(this), "TxtPbb");
    core::holdsColumn(*TxtPbb, QStringLiteral("Purchase"), QStringLiteral("Pbb"));
    TxtPay = named(new QLineEdit(this), "TxtPay");
    TxtPay->setMaxLength(10);
    Check1 = named(new QCheckBox(QStringLiteral("Immediatly"), this), "Check1");
    CmdDetail = named(new QPushButton(QStringLiteral("&DETAIL"), this), "CmdDetail");

    Frame1 = named(new QGroupBox(QStringLiteral("Order"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    CmdAdd = named(new QPushButton(QStringLiteral("&ADD"), Frame1), "CmdAdd");
    CmdEdit = named(new QPushButton(QStringLiteral("&EDIT"), Frame1), "CmdEdit");
    CmdDelete = named(new QPushButton(QStringLiteral("&DELETE"), Frame1), "CmdDelete");
    DataGrid1 = named(new QTableView(Frame1), "DataGrid1");
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    Lblharga = named(new QLabel(QStringLiteral("Total : Rp."), Frame1), "Lblharga");
    platform::holdsValuesOf(*Lblharga, 11); // "Total : Rp.", "Total : $.", "Total : Y."
    LblTotal = named(new QLabel(Frame1), "LblTotal");
    platform::holdsFigure(*LblTotal, platform::Figure::Amount);
    f->addWidget(CmdAdd, 0, 0);
    f->addWidget(CmdEdit, 0, 1);
    f->addWidget(CmdDelete, 0, 2);
    f->addWidget(DataGrid1, 1, 0, 1, 4);
    // These texts repeat the keys handled in functionKey and must change together with them. The
    // labels become Label20 to Label23.
    const char* hints[] = {"F2 = Add", "F3 = Edit", "F4 = Delete", "F9 = Print"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QLatin1String(hints[i]), Frame1);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 20));
        f->addWidget(l, 2, i);
    }
    f->addWidget(Lblharga, 3, 2);
    f->addWidget(LblTotal, 3, 3);
    // The list takes the spare width, past the buttons and hints.
    f->setColumnStretch(3, 1);

    // A box and what stands beside it (its "..." button, its unit) in one row of their own.
    auto beside = [](QWidget* box, QWidget* next) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(next);
        return row;
    };
    g->addWidget(label(QStringLiteral("Order ID"), "Label1", TxtOrderID), 0, 0);
    g->addLayout(beside(TxtOrderID, CmdBrowseOrder), 0, 1, 1, 2);
    g->addWidget(label(QStringLiteral("&Supplier ID"), "Label2", TxtSupplier), 1, 0);
    g->addLayout(beside(TxtSupplier, CmdBrowseSupp), 1, 1, 1, 2);
    g->addWidget(LblKet, 1, 3, 1, 3);
    g->addWidget(label(QStringLiteral("Currency"), "Label3", TxtCurrency), 2, 0);
    g->addWidget(TxtCurrency, 2, 1);
    g->addWidget(LCurrency, 2, 3);
    g->addWidget(label(QStringLiteral("&Order Date"), "Label4", TxtOrderDate), 3, 0);
    g->addWidget(TxtOrderDate, 3, 1);
    g->addWidget(label(QStringLiteral("&Request"), "Label5", ShippDate), 3, 3);
    g->addWidget(ShippDate, 3, 4);
    g->addWidget(label(QStringLiteral("Division"), "Label6", Combo1), 4, 0);
    g->addWidget(Combo1, 4, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Request Nuber"), "Label7", TxtPbb), 4, 3);
    g->addWidget(TxtPbb, 4, 4);
    g->addWidget(label(QStringLiteral("Payment In"), "Label8", TxtPay), 5, 0);
    g->addLayout(beside(TxtPay, label(QStringLiteral("Day"), "Label9")), 5, 1, 1, 2);
    g->addWidget(Check1, 5, 3);
    g->addWidget(CmdDetail, 6, 1);
    g->addWidget(Frame1, 7, 0, 1, 6);
    g->setColumnStretch(5, 1);
    resize(platform::twipsToPixels(11000), platform::twipsToPixels(8000));

    model_ = new PurchaseGridModel(this);
    DataGrid1->setModel(model_);

    // textChanged also comes when code sets the text, so a number put in by loading or by another
    // window shows its order just as typing does. It does not come when the text stays the same.
    connect(TxtOrderID, &QLineEdit::textChanged, this, [this] { showOrder(); });
    connect(TxtSupplier, &QLineEdit::textChanged, this, [this] { supplierName(); });
    connect(TxtCurrency, &QLineEdit::textChanged, this, [this] { currencyLabels(); });
    // activated comes only from a choice by the user. The setCurrentIndex calls in comboDiv and
    // showOrder therefore never propose a new request number.
    connect(Combo1, &QComboBox::activated, this, [this] { divisionPicked(); });
    // textEdited comes only from typing, so a request number changed by hand stops counting as a
    // proposal, while the setText in divisionPicked leaves the proposal standing.
    connect(TxtPbb, &QLineEdit::textEdited, this, [this] { pbbProposal_.clear(); });
    connect(CmdBrowseOrder, &QPushButton::clicked, this, [this] { loading(); });
    connect(CmdBrowseSupp, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SUPP"), QStringLiteral("KD_SUPP,Company"), 250);
    });
    connect(CmdDetail, &QPushButton::clicked, this, [this] { detail(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { newLine(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { editLine(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { removeLine(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { editLine(); });
    // filterEvent acts on function keys for exactly these three objects; a further widget needs
    // both this filter and a branch there.
    for (QObject* o : std::initializer_list<QObject*>{TxtOrderID, CmdDetail, DataGrid1})
        o->installEventFilter(this);
}

// build must come first and loading last, since loading sets the order number and thereby runs
// showOrder on the finished boxes. The request date is set to today before that, and showOrder
// replaces it only with a valid stored date.
void FrmPurchaseOrder::onLoad() {
    build();
    objNav(true);
    comboDiv();
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("Select Division"));
    setDate(ShippDate, ctx_.clock.today());
    loading();
}

// Starts a new order by putting the next free number into the order box; the "..." button beside
// that box runs it too. If the number cannot be read, the box is left empty and detail then asks
// for an Order ID.
void FrmPurchaseOrder::loading() {
    try {
        proposal_ = proposedPurchaseOrderNumber(ctx_.db, ctx_.clock.today());
    } catch (const db::Error& e) {
        errorBox(ctx_, QStringLiteral("The next order number cannot be read."), e);
        proposal_.clear();
    }
    TxtOrderID->setText(proposal_);
    setWindowTitle(QStringLiteral("Form Purchase Order"));
}

// newLine and editLine do not list again after their dialog closes, so a line changed there shows
// up through the listing done here.
void FrmPurchaseOrder::onActivate() {
    if (!TxtOrderID->text().isEmpty()) listLines();
    comboDiv();
}

void FrmPurchaseOrder::comboDiv() {
    // Each entry once, whatever was typed into the list's text.
    if (Combo1->count() == divisionEntries().size()) return;
    // Filling an empty combo box selects its first entry and overwrites the text. The text is
    // therefore kept aside, the selection dropped and the text put back, which also preserves
    // "Select Division".
    const QString text = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(divisionEntries());
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(text);
}

// Clearing the supplier and currency also runs supplierName and currencyLabels. ShippDate, Combo1,
// TxtPay and Check1 are not touched here.
void FrmPurchaseOrder::kosong() {
    TxtPbb->clear();
    pbbProposal_.clear();
    TxtSupplier->clear();
    TxtCurrency->clear();
    setDate(TxtOrderDate, {});
}

// True opens the header boxes and closes the line frame, false does the reverse. With the order
// box closed, the number cannot be changed while lines are being entered. CmdDetail is left out
// because it is the way back.
void FrmPurchaseOrder::objNav(bool header) {
    for (QWidget* w : std::initializer_list<QWidget*>{TxtOrderID, TxtSupplier, TxtOrderDate, TxtPbb,
                                                      TxtCurrency, CmdBrowseOrder, CmdBrowseSupp})
        w->setEnabled(header);
    Frame1->setEnabled(!header);
}

// Reads the lines of the number in the order box. When that fails the list is emptied, so lines of
// a previous order do not stay on show under this number.
void FrmPurchaseOrder::listLines() {
    try {
        model_->setResult(purchaseLines(ctx_.db, TxtOrderID->text()));
    } catch (const db::Error& e) {
        model_->clear();
        errorBox(ctx_, QStringLiteral("The order's lines cannot be listed."), e);
    }
    DataGrid1->setColumnHidden(0, true);
    // The line's own key, last: the line a command acts on.
    if (const int key = model_->result().column(QStringLiteral("LineID")); key >= 0)
        DataGrid1->setColumnHidden(key, true);
    // Column 0 is hidden, so column 1 takes the choice. Edit and delete then have a chosen line
    // from the start.
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 1));
}

// Finds the key by column name, so it may move within the result. The product code and the cells
// that removeLine compares are read by position and may not.
QVariant FrmPurchaseOrder::lineKey(int row) const {
    return model_->cell(row, model_->result().column(QStringLiteral("LineID")));
}

// Runs at each change of the order number and clears first, so that a number without a stored
// header shows an empty form.
void FrmPurchaseOrder::showOrder() {
    LblTotal->clear();
    Lblharga->setText(QStringLiteral("Total : Rp."));
    kosong();
    const QString id = TxtOrderID->text();
    // Reset before the early returns, so that a save cannot compare this order with the header of
    // the one shown before.
    headerAsRead_ = {};
    // A shorter text counts as a number still being typed: at 9 characters the list is emptied and
    // nothing is read, and from the 10th on each change reads the database, up to the box's limit
    // of 14.
    if (id.size() < 10) {
        model_->clear();
        return;
    }
    listLines();
    std::optional<StoredHeader> h;
    try {
        // Read before the boxes are filled: a change in between is then seen at the save.
        headerAsRead_ = purchaseHeaderAsRead(ctx_.db, id);
        h = purchaseHeader(ctx_.db, id);
    } catch (const db::Error& e) {
        errorBox(ctx_, QStringLiteral("The order cannot be read."), e);
        return;
    }
    // No stored header is the normal case for a proposed number. kosong has emptied its boxes
    // already but leaves the check box, so that is reset here.
    if (!h) {
        Check1->setChecked(false);
        return;
    }
    TxtSupplier->setText(h->suppId);
    setDate(TxtOrderDate, h->orderDate);
    TxtPbb->setText(h->pbb);
    // Runs currencyLabels, which sets the currency name and the sign in the total's caption.
    TxtCurrency->setText(h->kurs);
    if (h->shipDate.isValid()) setDate(ShippDate, h->shipDate);
    Check1->setChecked(h->immediate);
    if (!h->payInDays.isNull()) TxtPay->setText(util::valueText(h->payInDays));
    // An entry begins with its three-character division code, the same part that detail saves, and
    // case does not matter: a stored "abc" finds an entry starting with "ABC". If none fits, the
    // box keeps its text.
    for (const QString& e : divisionEntries())
        if (e.left(3).compare(h->divisiCode, Qt::CaseInsensitive) == 0) {
            Combo1->setCurrentIndex(Combo1->findText(e));
            break;
        }
}

// Runs at each keystroke, so a half-typed code must raise no message: without a match LblKet
// simply keeps the last name found.
void FrmPurchaseOrder::supplierName() {
    try {
        if (const auto name = supplierCompany(ctx_.db, TxtSupplier->text())) LblKet->setText(*name);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // The label keeps its text, as for a code that is not there.
    }
}

void FrmPurchaseOrder::currencyLabels() {
    const QString c = TxtCurrency->text();
    if (c == QLatin1String("1")) {
        LCurrency->setText(QStringLiteral("Rupiah"));
        Lblharga->setText(QStringLiteral("Total : Rp."));
    } else if (c == QLatin1String("2")) {
        LCurrency->setText(QStringLiteral("USD"));
        Lblharga->setText(QStringLiteral("Total : $."));
    } else if (c == QLatin1String("3")) {
        LCurrency->setText(QStringLiteral("Yen"));
        Lblharga->setText(QStringLiteral("Total : Y."));
    } else {
        // Only the currency name is cleared for another code; the total's caption keeps its sign
        // until a known code is entered or showOrder resets it to "Total : Rp.".
        LCurrency->clear();
    }
}

// Puts a request number for the picked division into TxtPbb, replacing what stood there. It is
// also kept in pbbProposal_, so that detail can tell whether the box still holds the proposal.
// After a failed read both stay as they were.
void FrmPurchaseOrder::divisionPicked() {
    const QString code = Combo1->currentText().left(3);
    try {
        pbbProposal_ = proposedRequestNumber(ctx_.db, code, ctx_.clock.today());
    } catch (const db::Error& e) {
        errorBox(ctx_, QStringLiteral("The next request number cannot be read."), e);
        return;
    }
    TxtPbb->setText(pbbProposal_);
}

// One button does two jobs, and its caption is the only record of the mode: "&DETAIL" saves the
// header and opens the lines, "&OK" ends line entry. Changing either caption means changing the
// test below as well.
void FrmPurchaseOrder::detail() {
    if (TxtOrderID->text().isEmpty() || TxtSupplier->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must fill Order ID and Supplier ID"), kMirta,
                        platform::Icon::Exclamation);
        return;
    }
    if (CmdDetail->text() == QLatin1String("&OK")) {
        try {
            // If this fails the window stays in line entry with the caption unchanged, so OK can
            // be pressed again.
            deleteEmptyPurchase(ctx_.db, TxtOrderID->text());
        } catch (const db::Error& e) {
            errorBox(ctx_, QStringLiteral("The order has not been checked for lines."), e);
            return;
        }
        objNav(true);
        CmdDetail->setText(QStringLiteral("&DETAIL"));
        return;
    }
    HeaderInput in;
    in.orderId = TxtOrderID->text();
    // True only while the box still holds the very number that loading proposed. A number typed in
    // or loaded from a stored order makes it false.
    in.orderProposal = !proposal_.isEmpty() && in.orderId == proposal_;
    in.suppId = TxtSupplier->text();
    in.orderDate = dateOf(TxtOrderDate);
    in.shipDate = dateOf(ShippDate);
    in.divisiCode = Combo1->currentText().left(3);
    in.pbb = TxtPbb->text();
    in.pbbProposal = !pbbProposal_.isEmpty() && in.pbb == pbbProposal_;
    in.kurs = TxtCurrency->text();
    in.immediate = Check1->isChecked();
    in.payInDays = TxtPay->text();
    // A proposed number stands for a new order, so there is no header the user has seen to compare
    // with. If someone else took the number first, the save answers with another orderId, which is
    // handled below.
    if (!in.orderProposal) in.asRead = headerAsRead_;
    HeaderSaved saved;
    try {
        saved = savePurchaseHeader(ctx_.db, in, ctx_.session.CurrentUserID, ctx_.clock.today());
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("order %1").arg(in.orderId), m.removed()),
                        kMirta, platform::Icon::Exclamation);
        // A removed order is not made again under its number: the window starts a new one.
        if (m.removed()) loading();
        // Called directly because an unchanged number sends no textChanged. What was typed into
        // the boxes gives way to the stored header.
        showOrder();
        return;
    } catch (const PurchaseRefused& r) {
        ctx_.ui.message(refusalMessage(r), kMirta, platform::Icon::Exclamation);
        return;
    } catch (const db::Error& e) {
        errorBox(ctx_, QStringLiteral("The order has not been saved."), e);
        return;
    }
    // From here on the number belongs to a stored order. If proposal_ were kept, headerSaved would
    // still take the number for a mere proposal and refuse every new line.
    proposal_.clear();
    pbbProposal_.clear();
    // The next save compares with the header as this one left it; with the older state, the user's
    // own change would look like somebody else's.
    headerAsRead_ = saved.asRead;
    QStringList changed;
    if (saved.orderId != in.orderId) {
        // The number is the order's own now: showing it again would clear the boxes.
        const QSignalBlocker block(TxtOrderID);
        TxtOrderID->setText(saved.orderId);
        changed << QStringLiteral("Order ID %1 has been taken by another user.\nThis order is saved as %2.")
                       .arg(in.orderId, saved.orderId);
    }
    if (saved.pbb != in.pbb) {
        TxtPbb->setText(saved.pbb);
        changed << QStringLiteral("Request Nuber %1 has been taken by another user.\nThis order carries %2.")
                       .arg(in.pbb, saved.pbb);
    }
    // The save was given today's date as well, so a new order entered without a date shows that
    // day instead of an empty box.
    if (saved.isNew && !in.orderDate.isValid()) setDate(TxtOrderDate, ctx_.clock.today());
    if (!changed.isEmpty())
        ctx_.ui.message(changed.join(QStringLiteral("\n")), kMirta, platform::Icon::Information);
    objNav(false);
    CmdDetail->setText(QStringLiteral("&OK"));
    // Needed even though showOrder lists too: with the signals blocked above, a replaced number
    // has not run it.
    listLines();
}

bool FrmPurchaseOrder::gridHasLines() const {
    return model_->rowCount() > 0;
}

// Tells whether lines may be added, and shows the reason itself when they may not, so the caller
// just stops. A proposed number is refused without reading the database, since a header found
// under it would be another user's order.
bool FrmPurchaseOrder::headerSaved() {
    // A proposed number is not this order's until DETAIL has saved it.
    const bool proposed = !proposal_.isEmpty() && TxtOrderID->text() == proposal_;
    bool saved = false;
    try {
        saved = !proposed && purchaseHeader(ctx_.db, TxtOrderID->text()).has_value();
    } catch (const db::Error& e) {
        errorBox(ctx_, QStringLiteral("The order cannot be read."), e);
        return false;
    }
    if (!saved)
        ctx_.ui.message(refusalMessage(PurchaseRefused(PurchaseRefused::Reason::NoOrderHeader)), kMirta,
                        platform::Icon::Exclamation);
    return saved;
}

void FrmPurchaseOrder::newLine() {
    if (TxtOrderID->text().isEmpty() || !headerSaved()) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmPurchaseDetail"));
    if (!f) return;
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("StrTabel", QStringLiteral("INVENT"));
    f->presetVariable("StrField", QStringLiteral("KD_Barang,Nm_Barang"));
    // 1 opens the dialog for a new line; editLine passes 2 together with the product code and the
    // line's key. The presets must be set before showModal.
    f->presetVariable("StatusRecord", 1);
    ctx_.windows.showModal(f);
}

// Listed lines are enough to go on, so the header is not checked again. Without a current row the
// first line is edited.
void FrmPurchaseOrder::editLine() {
    if (TxtOrderID->text().isEmpty() || !gridHasLines()) return;
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmPurchaseDetail"));
    if (!f) return;
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("StrTabel", QStringLiteral("INVENT"));
    f->presetVariable("StrField", QStringLiteral("KD_Barang,Nm_Barang"));
    f->presetVariable("StatusRecord", 2);
    f->presetVariable("StrKodeBrg", model_->cell(row, 1).toString());
    // The product code alone could not tell apart two lines of the same product.
    f->presetVariable("LineID", lineKey(row));
    ctx_.windows.showModal(f);
}

// Asks first, then deletes by the line's key. The values of cells 3 and 4 go along as the user saw
// them, so a line changed since it was listed is reported instead of deleted. A false result means
// that the line was already gone.
void FrmPurchaseOrder::removeLine() {
    if (!gridHasLines()) return;
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    if (ctx_.ui.message(QStringLiteral("Are you sure ?"), QStringLiteral("Confirm"), platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    const QString productId = model_->cell(row, 1).toString();
    const QVariant key = lineKey(row);
    const QString what = QStringLiteral("the line of %1").arg(productId);
    try {
        if (!removePurchaseLine(ctx_.db, key, ListedLine{model_->cell(row, 3), model_->cell(row, 4)}))
            ctx_.ui.message(db::changedMeanwhileMessage(what, true), kMirta, platform::Icon::Exclamation);
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(db::changedMeanwhileMessage(what, m.removed()), kMirta, platform::Icon::Exclamation);
        // The line as it now stands, chosen: a second Delete removes it.
        listLines();
        // The new list may have the line in another row, so it is looked up by key.
        for (int r = 0; r < model_->rowCount(); ++r)
            if (db::sameStoredValue(lineKey(r), key)) {
                DataGrid1->setCurrentIndex(model_->index(r, 1));
                break;
            }
        // Leaves before the listing at the end, which would move the choice back to the first row.
        return;
    } catch (const PurchaseRefused& r) {
        ctx_.ui.message(refusalMessage(r), kMirta, platform::Icon::Exclamation);
    } catch (const db::Error& e) {
        errorBox(ctx_, QStringLiteral("The line has not been deleted."), e);
    }
    listLines();
}

void FrmPurchaseOrder::printOrder() {
    (void)ctx_.reports.runReport(
        purchaseOrderPrint(TxtOrderID->text(), TxtCurrency->text())); // nothing follows
}

// True means the key is used up, even when the command itself found nothing to do.
bool FrmPurchaseOrder::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        newLine();
        return true;
    case Qt::Key_F3:
        editLine();
        return true;
    case Qt::Key_F4:
        removeLine();
        return true;
    case Qt::Key_F9:
        printOrder();
        return true;
    default:
        return false;
    }
}

// In the grid the keys need at least one line; in the order box or on the DETAIL button an order
// number is enough. They work there even while objNav has Frame1 disabled, so each command must
// make its own checks. Other keys go on to the base form.
bool FrmPurchaseOrder::filterEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (o == DataGrid1) {
            if (gridHasLines() && functionKey(key)) return true;
        } else if (o == TxtOrderID || o == CmdDetail) {
            if (!TxtOrderID->text().isEmpty() && functionKey(key)) return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

} // namespace purchasing

/*
 * Takes a sales order in two stages, the header first and then its lines, and also prints and
 * cancels it. A change of the order number loads what is stored under it; DETAIL saves the header
 * and unlocks the grid, whose lines are added and changed in a modal editor that writes them
 * itself. The header and the line are kept as they were read (header_ and line_) and go along with
 * the writes, so a row changed by another user meanwhile is reported and shown afresh. For this
 * the order number, header_ and the grid have to be refreshed together.
 */
#include "invoicing/FrmSOrderItemInvoice.h"
#include "controls/DateBox.h"
#include "db/BadValue.h"
#include "db/Money.h"

#include "controls/Holds.h"
#include "invoicing/SecondScreenOrders.h"
#include "platform/ControlWidths.h"
#include "sales/FrmBrowsePO.h"
#include "sales/OrderPostings.h"
#include "sales/ResultGrid.h"
#include "sales/TmpDb.h"
#include "util/Numbers.h"

#include "invoicing/InvoicePostings.h"
#include "platform/Leaving.h"
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <stdexcept>

namespace invoicing {

namespace {

const QString kSecurity = QStringLiteral("Mirta Security");

// The wording of a refusal, shared by the order screen and the line editor; the editor also uses
// it for refusals it finds itself, without an exception. The switch has no default, so compilers
// that check enums can point at a reason added later; until it has a case, such a reason falls
// through to the empty text at the end.
QString refusalText(SbOrderRefused::Reason r) {
    using R = SbOrderRefused::Reason;
    switch (r) {
    case R::NumbersUsedUp:
        return QStringLiteral("This day already has 999 orders: no order number is left.");
    case R::UnknownCustomer:
        return QStringLiteral("Customer ID not found.");
    case R::NoOrderHeader:
        return QStringLiteral("The order is not saved: press DETAIL first.");
    case R::UnknownProduct:
        return QStringLiteral("Product Not Found, You Must Entry Product First");
    case R::BadQuantity:
        return QStringLiteral(
            "Quantity must be a whole number above 0 and not below what is already delivered.");
    case R::LineNotFound:
        return QStringLiteral("This line was deleted by another user.");
    case R::LineDelivered:
        return QStringLiteral("This line has deliveries and cannot be deleted.");
    case R::NothingToCancel:
        return QStringLiteral("Data Tidak Ada");
    case R::OrderDelivered:
        return QStringLiteral("This order has deliveries and cannot be cancelled.");
    }
    return {};
}

// A maxLength of 0 leaves QLineEdit's own limit in place. The names matter beyond the layout:
// lookupAnswer compares the box named in an answer with the same strings, so renaming a box here
// means changing it there too.
QLineEdit* box(QWidget* parent, const char* name, int maxLength = 0) {
    auto* b = sales::named(new QLineEdit(parent), name);
    if (maxLength > 0) b->setMaxLength(maxLength);
    return b;
}

} // namespace

// ---- FrmSOrderItemInvoice -------------------------------------------------------

FrmSOrderItemInvoice::FrmSOrderItemInvoice(core::AppContext& ctx) : ctx_(ctx) {}

// Creates the widgets first, connects them next and fills them last. The order matters: opening()
// sets the order number, which runs orderLookUp(), and that writes to the header boxes, the
// total's labels and the grid's model, so they must exist by then.
void FrmSOrderItemInvoice::onLoad() {
    auto* g = new QGridLayout(this);
    TxtOrderID = box(this, "TxtOrderID", 14);
    CmdBrowseOrder = sales::named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseOrder");
    TxtPO = box(this, "TxtPO", 30);
    auto* CmdBrowsePO = sales::named(new QPushButton(QStringLiteral("..."), this), "CmdBrowsePO");
    TxtSupplier = box(this, "TxtSupplier", 6);
    CmdBrowseSupp = sales::named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseSupp");
    Label7 = sales::named(new QLabel(QStringLiteral("&Supplier ID"), this), "Label7");
    LblKet = sales::named(new QLabel(this), "LblKet");
    TxtOrderDate = controls::dateBox(this, "TxtOrderDate", ctx_.clock, {.day = ctx_.clock.today()});
    TxtPbb = box(this, "TxtPbb", 10);
    TxtPbb->setAlignment(Qt::AlignRight);
    TxtDivisi = box(this, "TxtDivisi", 10);
    TxtCurrency = box(this, "TxtCurrency", 1);
    Lblcur = sales::named(new QLabel(QStringLiteral("Currency"), this), "Lblcur");
    LCurrency = sales::named(new QLabel(this), "LCurrency");
    // The caption reads "Customer ID" or "CustomerID" as the window works;
    // the customer's company beside it.
    platform::holdsValuesOf(*Label7, 11);
    core::holdsColumn(*LblKet, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));

    // The add helper holds this counter by reference and moves it on by one per row. The customer
    // and currency rows are laid out by hand, so they have to increase it themselves or the next
    // row would land on top of them.
    int row = 0;
    // Each "..." beside its box; the customer's company beside the customer's code.
    auto add = [&](const char* labelName, const QString& caption, QWidget* w, QWidget* button = nullptr) {
        auto* l = sales::named(new QLabel(caption, this), labelName);
        l->setBuddy(w);
        g->addWidget(l, row, 0);
        if (button) {
            auto* beside = new QHBoxLayout;
            beside->addWidget(w);
            beside->addWidget(button);
            g->addLayout(beside, row, 1);
        } else {
            g->addWidget(w, row, 1);
        }
        ++row;
    };
    add("Label1", QStringLiteral("Order ID"), TxtOrderID, CmdBrowseOrder);
    add("Label2", QStringLiteral("&PO Number"), TxtPO, CmdBrowsePO);
    auto* customer = new QHBoxLayout;
    customer->addWidget(TxtSupplier);
    customer->addWidget(CmdBrowseSupp);
    customer->addWidget(LblKet);
    g->addWidget(Label7, row, 0);
    g->addLayout(customer, row, 1, 1, 4);
    ++row;
    add("Label3", QStringLiteral("&Order Date"), TxtOrderDate);
    add("Label4", QStringLiteral("Req No"), TxtPbb);
    add("Label5", QStringLiteral("Divisi Code"), TxtDivisi);
    // The currency row is built like the others, but opening() hides its three widgets. The box
    // still exists, so kosong() and objNav() can go on handling it with the rest.
    g->addWidget(Lblcur, row, 0);
    g->addWidget(TxtCurrency, row, 1);
    g->addWidget(LCurrency, row, 2);
    ++row;

    Frame1 = sales::named(new QGroupBox(QStringLiteral("Order"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    auto* CmdAdd = sales::named(new QPushButton(QStringLiteral("&ADD"), Frame1), "CmdAdd");
    auto* CmdEdit = sales::named(new QPushButton(QStringLiteral("&EDIT"), Frame1), "CmdEdit");
    auto* CmdRemove = sales::named(new QPushButton(QStringLiteral("&DELETE"), Frame1), "CmdRemove");
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(Frame1, model_);
    f->addWidget(CmdAdd, 0, 0);
    f->addWidget(CmdEdit, 0, 1);
    f->addWidget(CmdRemove, 0, 2);
    f->addWidget(DataGrid1, 1, 0, 1, 6);
    // The four key legends take columns 0 to 3 of the frame's third row; the total's line starts
    // at column 4. A fifth legend would run into it.
    int c = 0;
    for (const char* legend : {"F2 = Add", "F3 = Edit", "F4 = Delete", "F9 = Print"})
        f->addWidget(new QLabel(QLatin1String(legend), Frame1), 2, c++);
    Lblharga = sales::named(new QLabel(QStringLiteral("Total : Rp."), Frame1), "Lblharga");
    LblTotal = sales::named(new QLabel(Frame1), "LblTotal");
    platform::holdsValuesOf(*LblTotal, 20); // an amount of NUMERIC(19,4), plain, with all its decimals
    // The total stands at the row's far end, apart from the key legends it
    // would otherwise read on from.
    auto* totalLine = new QHBoxLayout;
    totalLine->addSpacing(fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    totalLine->addStretch(1);
    totalLine->addWidget(Lblharga);
    totalLine->addWidget(LblTotal);
    f->addLayout(totalLine, 2, 4, 1, 2);
    // The lines' list takes the spare width, with the total's amount below it.
    f->setColumnStretch(5, 1);
    g->addWidget(Frame1, row++, 0, 1, 5);
    // The room beside the boxes goes right of the customer's company, not between
    // the captions and their boxes; the order's frame takes the whole width.
    g->setColumnStretch(4, 1);

    CmdDetail = sales::named(new QPushButton(QStringLiteral("&DETAIL"), this), "CmdDetail");
    auto* Command1 = sales::named(new QPushButton(QStringLiteral("Cancel Order"), this), "Command1");
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(CmdDetail);
    commands->addWidget(Command1);
    g->addLayout(commands, row, 0, 1, 5);
    resize(920, 640);

    // textChanged fires for typing and for setText alike, so a number set by opening() or
    // poLookUp() loads its order without a further call. quiet_ holds this back while a number is
    // swapped under a header the clerk has already typed.
    connect(TxtOrderID, &QLineEdit::textChanged, this, [this] {
        if (!quiet_) orderLookUp();
    });
    // Unlike the order number, a PO is looked up on Enter, not with every character. setText does
    // not emit returnPressed, so showHeader() can fill this box without starting a look-up that
    // would lead back to the order.
    connect(TxtPO, &QLineEdit::returnPressed, this, [this] { poLookUp(); });
    connect(TxtPO, &QLineEdit::textEdited, this, [this] { total(); });
    // Runs for typed codes, picked ones and those set by showHeader(), so the company is looked up
    // here alone and the callers need not do it.
    connect(TxtSupplier, &QLineEdit::textChanged, this, [this] {
        try {
            const QVariant name =
                ctx_.db.value(QStringLiteral("SELECT Perusahaan FROM SPartyDetail WHERE KD_Cust = ?"),
                              {TxtSupplier->text()});
            if (name.isValid()) LblKet->setText(name.toString());
        } catch (const db::Error& dbErr) {
            if (!db::isBadValue(dbErr)) throw; // the guard tells the user
            // A code the database cannot compare names no customer: the name stays.
        }
    });
    // Starts a fresh order under the next free number; it does not open a list of orders.
    connect(CmdBrowseOrder, &QAbstractButton::clicked, this, [this] { opening(); });
    connect(CmdBrowsePO, &QAbstractButton::clicked, this, [this] {
        auto* picker = ctx_.windows.form(QStringLiteral("FrmBrowsePO"));
        if (!picker) return;
        picker->presetVariable("FormRequest", 5);
        // The window is created by name, so its class is checked before the asker is set. If the
        // cast gives null, the window still opens, with FormRequest preset.
        if (auto* p = qobject_cast<sales::FrmBrowsePO*>(picker)) p->setAsker(this);
        ctx_.windows.showModal(picker);
    });
    connect(CmdBrowseSupp, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 230);
    });
    connect(CmdDetail, &QAbstractButton::clicked, this, [this] { detail(); });
    connect(CmdAdd, &QAbstractButton::clicked, this, [this] { openEditor(true); });
    connect(CmdEdit, &QAbstractButton::clicked, this, [this] { openEditor(false); });
    connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] { openEditor(false); });
    connect(CmdRemove, &QAbstractButton::clicked, this, [this] { removeLine(); });
    connect(Command1, &QAbstractButton::clicked, this, [this] { cancelOrder(); });
    // These four pass their function keys to filterEvent(). functionKey() then looks at the
    // sender: the grid has its own precondition and report, and CmdDetail narrows the printed
    // selection to the PO.
    for (QObject* o : {static_cast<QObject*>(TxtOrderID), static_cast<QObject*>(TxtPO),
                       static_cast<QObject*>(CmdDetail), static_cast<QObject*>(DataGrid1)})
        o->installEventFilter(this);
    // The PO check runs as the clerk leaves the box, also when the window moves the focus on.
    platform::whenLeft(TxtPO, this, [this] { poInUseCheck(); });

    // Header mode comes before opening(), so the screen starts with the header boxes enabled and
    // the lines' frame disabled.
    objNav(true);
    opening();
}

// Starts a new order: empties the grid, proposes the day's next number and looks it up. It does
// not switch the mode or the caption of CmdDetail, so a caller coming from the lines' stage must
// do both first, as headerChangedMeanwhile() does. With no number left the box stays empty, and
// detail() then refuses to save.
void FrmSOrderItemInvoice::opening() {
    model_->clear();
    bound_ = false;
    // Remembered so that onActivate() and detail() can tell a number this screen proposed from one
    // typed by the clerk. detail() clears it once the order is stored.
    proposed_ = proposedSbOrderNumber(ctx_.db, ctx_.clock.today());
    if (proposed_.isEmpty())
        ctx_.ui.message(QStringLiteral("This day already has 999 orders: no order number is left."),
                        kSecurity, platform::Icon::Exclamation);
    TxtOrderID->setText(proposed_);
    orderLookUp(); // also when the number did not change
    setWindowTitle(QStringLiteral("Form sales Order"));
    Label7->setText(QStringLiteral("Customer ID"));
    for (QWidget* w : {static_cast<QWidget*>(Lblcur), static_cast<QWidget*>(LCurrency),
                       static_cast<QWidget*>(TxtCurrency)})
        w->hide();
}

// Runs again whenever the window becomes active, also after the modal line editor closes. This is
// how a line just added or changed gets into the grid and the total, with no message from the
// editor.
void FrmSOrderItemInvoice::onActivate() {
    // Only a new order takes today's date; a stored one keeps its own.
    try {
        // Both tests are needed. The text alone would still match the proposal if another user had
        // stored an order under that number since, and today's date would then replace the date of
        // a stored order.
        const bool isNew =
            TxtOrderID->text() == proposed_ &&
            !ctx_.db.value(QStringLiteral("SELECT 1 FROM SOrder WHERE OrderID = ?"), {proposed_}).isValid();
        if (isNew) TxtOrderDate->setDate(ctx_.clock.today());
        if (!TxtOrderID->text().isEmpty()) {
            db::Result r = orderScreenLines(ctx_.db, TxtOrderID->text());
            if (r.size() > 0) showLines(std::move(r), true);
        }
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // An order number the database cannot look up lists nothing.
    }
    Label7->setText(QStringLiteral("CustomerID"));
    total();
}

void FrmSOrderItemInvoice::kosong() {
    for (QLineEdit* b : {TxtPO, TxtPbb, TxtSupplier, TxtDivisi, TxtCurrency})
        b->clear();
}

// Switches between the two stages: the header boxes and the lines' frame are never enabled
// together. headerMode_ also decides which half of detail() runs and whether the PO check applies.
// CmdDetail stays usable in both modes, and its caption is left to the callers.
void FrmSOrderItemInvoice::objNav(bool headerMode) {
    headerMode_ = headerMode;
    for (QWidget* w :
         {static_cast<QWidget*>(TxtOrderID), static_cast<QWidget*>(TxtPO), static_cast<QWidget*>(TxtSupplier),
          static_cast<QWidget*>(TxtOrderDate), static_cast<QWidget*>(TxtPbb),
          static_cast<QWidget*>(TxtDivisi), static_cast<QWidget*>(TxtCurrency),
          static_cast<QWidget*>(CmdBrowseOrder), static_cast<QWidget*>(CmdBrowseSupp)})
        w->setEnabled(headerMode);
    Frame1->setEnabled(!headerMode);
}

// With bind false neither the grid nor bound_ changes, though r has been handed over by then.
// bound_ tells the rest of the class that the model holds order lines whose columns may be read by
// position.
void FrmSOrderItemInvoice::showLines(db::Result r, bool bind) {
    if (!bind) return;
    model_->setResult(std::move(r));
    bound_ = true;
    // Columns are known by position, so the order of the columns in the look-up queries is a
    // contract. Hidden columns are still read: currentSeqId() takes the line's key from column 1,
    // and orderLookUp() takes the PO from column 13.
    for (int i = 0; i < model_->columnCount(); ++i)
        DataGrid1->setColumnHidden(i, i == 0 || i == 1 || i == 5 || i == 6 || i == 7 || i == 13);
    // Column 2 is the first visible one, as 0 and 1 are hidden. Making the first row current gives
    // EDIT and DELETE a line to work on at once.
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 2));
}

void FrmSOrderItemInvoice::readHeader(const QString& orderId) {
    // Emptied before the read, so a number that cannot be compared leaves an empty header_ and not
    // that of the order shown before. Save, drop and cancel pass header_ on and would otherwise
    // check against the wrong order.
    header_ = {};
    try {
        header_ = sales::headerAsShown(ctx_.db, sales::domesticTables(), orderId);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // A number the database cannot compare names no stored order.
    }
}

// Fills the boxes from a stored header. The PO comes separately because its source differs:
// orderLookUp() takes it from the first line, headerChangedMeanwhile() from the header itself. An
// invalid stored date leaves the date box as it was.
void FrmSOrderItemInvoice::showHeader(const sales::OrderHeader& h, const QString& po) {
    TxtPO->setText(po);
    TxtSupplier->setText(sales::customerCode(ctx_.db, h.personId));
    if (h.orderDate.isValid()) TxtOrderDate->setDate(h.orderDate.date());
    TxtDivisi->setText(h.divisiCode);
    TxtPbb->setText(h.pbb);
    CmdDetail->setFocus();
}

// Loads the order whose number stands in the box, in fixed steps: empty the header boxes and the
// total, read header_, then fetch the lines. header_ is read before the early returns, so it fits
// the number in the box even when no lines are shown.
void FrmSOrderItemInvoice::orderLookUp() {
    const QString no = TxtOrderID->text();
    kosong();
    Lblharga->setText(QStringLiteral("Total : Rp."));
    LblTotal->clear();
    // What a save of this number will be compared with: read as the number comes.
    readHeader(no);
    // The box takes up to 14 characters. Typing a number of 14 thus fetches lines twice, at the
    // 13th and the 14th character; the first 12 just empty the grid. Clearing bound_ keeps the
    // total and the line actions off while the number is incomplete.
    if (no.size() < 13) {
        model_->clear();
        bound_ = false;
        return;
    }
    db::Result r;
    try {
        r = orderScreenLines(ctx_.db, no);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kSecurity, platform::Icon::Exclamation);
        return;
    }
    // bound_ can stay true here over an emptied grid, which is why openEditor(), removeLine() and
    // functionKey() test the row count as well as bound_.
    if (r.size() == 0 || r.at(0, 12).isNull()) {
        if (bound_) model_->clear();
        return;
    }
    // Type and PO are copied out before r is moved into showLines(); afterwards r must not be
    // read. An empty type counts as 2, so it is not shown: "1" binds the lines and shows the
    // header, while "" or "2" ends in the branch that clears the boxes.
    const QString typeText = r.at(0, 12).toString();
    const int type = typeText.isEmpty() ? 2 : typeText.toInt();
    const QString po = r.at(0, 13).toString();
    showLines(std::move(r), type == 1);
    const auto h = sales::shownHeader(header_);
    if (h && type == 1) {
        showHeader(*h, po);
    } else {
        kosong();
        TxtPO->setFocus();
    }
    total();
}

// Finds an order by its PO. When the first row has type 1, the work passes to the order look-up by
// setting the order number; for another type, or an empty one, the header boxes are cleared. A PO
// without rows leaves the boxes and the grid alone, though the total has been cleared by then.
void FrmSOrderItemInvoice::poLookUp() {
    Lblharga->setText(QStringLiteral("Total : Rp."));
    LblTotal->clear();
    db::Result r;
    try {
        r = poScreenLines(ctx_.db, TxtPO->text());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kSecurity, platform::Icon::Exclamation);
        return;
    }
    if (r.size() == 0) return;
    browsePO_ = false;
    const QString typeText = r.at(0, 12).toString();
    if (!typeText.isEmpty() && typeText.toInt() == 1) {
        // The order look-up of that number shows its header and lines.
        const QString no = r.at(0, 0).toString();
        // setText emits textChanged only when the text differs. For another number the look-up
        // follows by itself; for the number already in the box nothing would fire, so the lines
        // are shown directly.
        if (TxtOrderID->text() != no)
            TxtOrderID->setText(no);
        else
            showLines(std::move(r), true);
    } else {
        kosong();
    }
    total();
}

// Takes the value chosen in a picker. Setting the customer's code is enough, as textChanged
// fetches the company. The PO box reacts to Enter and not to setText, so its look-up has to be
// called here.
void FrmSOrderItemInvoice::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box == QLatin1String("TxtSupplier")) {
        TxtSupplier->setText(a.value);
        return;
    }
    if (a.box != QLatin1String("TxtPO")) return;
    if (a.flag == QLatin1String("BrowsePO")) browsePO_ = true;
    TxtPO->setText(a.value);
    if (browsePO_) poLookUp();
}

// Adds up the lines held in the model, not the database, so it must come after the lines have been
// refreshed. Without bound lines it leaves the label alone.
void FrmSOrderItemInvoice::total() {
    if (!bound_) return;
    // A price or a total past the range of an amount is told: no total shows then.
    LblTotal->clear();
    try {
        LblTotal->setText(plainAmount(sales::linesTotal(model_->result())));
    } catch (const std::overflow_error& e) {
        ctx_.ui.message(QString::fromUtf8(e.what()), {}, platform::Icon::Exclamation);
    }
}

// Looks for the PO on orders other than the one in the box, so a stored order does not clash with
// itself. A PO in use switches DETAIL off, and the next check that finds it free switches it on
// again; a value the database cannot compare counts as free. In the lines' stage it must not run,
// since DETAIL is then the way back to the header.
void FrmSOrderItemInvoice::poInUseCheck() {
    if (!headerMode_) return;
    bool used = false;
    try {
        used = poUsedByOtherOrder(ctx_.db, TxtPO->text(), TxtOrderID->text());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    if (used) ctx_.ui.message(QStringLiteral("Po Number Is Already Exists"), {}, platform::Icon::Exclamation);
    CmdDetail->setEnabled(!used);
}

// Changes the number without orderLookUp(), whose first step would empty the header boxes and lose
// what the clerk typed. header_ is not read again either, so detail() does that itself after a
// save.
void FrmSOrderItemInvoice::setOrderNumberQuietly(const QString& no) {
    quiet_ = true;
    TxtOrderID->setText(no);
    quiet_ = false;
}

// One button for both directions. In header mode it saves the header, then locks it and unlocks
// the lines; in the lines' stage it drops a header that got no lines and goes back. Each failed
// step returns before objNav(), so the screen stays in the stage it was in, unless the order was
// removed meanwhile and a new one is started.
void FrmSOrderItemInvoice::detail() {
    if (TxtSupplier->text().isEmpty() || TxtOrderID->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must fill Order ID and Supplier ID"), kSecurity,
                        platform::Icon::Exclamation);
        return;
    }
    if (headerMode_) {
        SbHeaderInput in;
        in.orderId = TxtOrderID->text();
        // Marks a number the clerk left as proposed. The save may store such an order under
        // another number, hence the comparison with saved.orderId below. After the first save
        // proposed_ is empty, so pressing DETAIL again on the same order no longer counts as a
        // proposal.
        in.proposal = in.orderId == proposed_;
        in.po = TxtPO->text();
        in.orderDate = controls::dateOf(*TxtOrderDate);
        in.kdCust = TxtSupplier->text();
        in.divisi = TxtDivisi->text();
        in.pbb = TxtPbb->text();
        // A new order refused keeps what the clerk typed under the next free number.
        const auto refusedNew = [&] {
            if (!in.proposal) return;
            proposed_ = proposedSbOrderNumber(ctx_.db, ctx_.clock.today());
            setOrderNumberQuietly(proposed_);
        };
        sales::HeaderSaved saved;
        try {
            saved = saveSbOrderHeader(ctx_.db, in, {ctx_.session.CurrentUserID, ctx_.clock.now()}, header_);
        } catch (const db::RowChangedMeanwhile& e) {
            // The message comes before the reload, because the reload replaces what the clerk
            // typed with the stored values, or with a new order if this one was removed.
            changedMeanwhile(QStringLiteral("this order"), e.removed());
            headerChangedMeanwhile(e.removed());
            return;
        } catch (const SbOrderRefused& r) {
            ctx_.ui.message(refusalText(r.reason()), kSecurity, platform::Icon::Exclamation);
            refusedNew();
            return;
        } catch (const db::Error& e) {
            ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The order was not saved: ") + e.message()),
                            kSecurity, platform::Icon::Exclamation);
            refusedNew();
            return;
        }
        if (saved.orderId != in.orderId) {
            ctx_.ui.message(
                QStringLiteral("Order number %1 was taken by another user meanwhile; this order is "
                               "saved as %2.")
                    .arg(in.orderId, saved.orderId),
                QStringLiteral("Info"), platform::Icon::Information);
            setOrderNumberQuietly(saved.orderId);
        }
        proposed_.clear();         // saved: no longer a proposal
        readHeader(saved.orderId); // this save changed it: the next one compares with it
        objNav(false);
        CmdDetail->setText(QStringLiteral("&OK"));
        return;
    }
    try {
        // Its own drop leaves the number free for this screen's next DETAIL.
        if (sales::deleteEmptyHeader(ctx_.db, TxtOrderID->text(), header_)) readHeader(TxtOrderID->text());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kSecurity, platform::Icon::Exclamation);
        return;
    }
    objNav(true);
    CmdDetail->setText(QStringLiteral("&DETAIL"));
}

// The key of the current line, or 0 when there is none; callers take 0 as nothing to do. It comes
// from the hidden column 1, so it does not depend on which cell of the row is current.
qint64 FrmSOrderItemInvoice::currentSeqId() const {
    const QModelIndex i = DataGrid1->currentIndex();
    if (!bound_ || !i.isValid()) return 0;
    return model_->cell(i.row(), 1).toLongLong();
}

// Adding needs just an order number, so the first line can be entered over an empty grid; editing
// needs a listed line. The presets go in before showModal(), because the editor reads them when it
// is first activated.
void FrmSOrderItemInvoice::openEditor(bool newLine) {
    if (TxtOrderID->text().isEmpty()) return;
    if (!newLine && (!bound_ || model_->rowCount() == 0)) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSOrderItemDetailsInv"));
    if (!f) return;
    // 1 adds a line and 2 changes one. The editor loads a stored line for 2 alone, and its OK
    // chooses between changeSbLine and addSbLine by the same value.
    f->presetVariable("StatusRecord", newLine ? 1 : 2);
    if (!newLine) f->presetVariable("StrOrderSeqID", QString::number(currentSeqId()));
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("EditProductFeature", false);
    f->presetVariable("OrderType", 1);
    f->presetVariable("PoNum", TxtPO->text());
    ctx_.windows.showModal(f); // the host activates this window again: lines and total are re-read
}

// Checks the line twice. lineAsListed() compares it with what the grid lists before the question
// is asked, and removeSbLine() gets the row read then, as another user may change it while the
// question stands open. Either way the grid is read again, so it shows the line's present state.
void FrmSOrderItemInvoice::removeLine() {
    if (!bound_ || model_->rowCount() == 0) return;
    const qint64 seq = currentSeqId();
    if (!seq) return;
    const int row = DataGrid1->currentIndex().row();
    try {
        // The line removed is the one the grid lists.
        db::RowAsRead line;
        const auto now = sales::lineAsListed(ctx_.db, QStringLiteral("SOrderItem"), seq, model_->cell(row, 2),
                                             model_->cell(row, 3), line);
        if (now != db::RowAsRead::Now::AsRead) {
            changedMeanwhile(QStringLiteral("this line"), now == db::RowAsRead::Now::Removed);
            model_->setResult(orderScreenLines(ctx_.db, TxtOrderID->text()));
            total();
            return;
        }
        if (ctx_.ui.message(QStringLiteral("Are you sure ?"), QStringLiteral("Confirm"),
                            platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        // Caught in an inner block so that the work goes on with the re-read below: the clerk is
        // told about the change and then sees the current lines. The outer handlers return without
        // that re-read.
        try {
            removeSbLine(ctx_.db, seq, line);
        } catch (const db::RowChangedMeanwhile& e) {
            changedMeanwhile(QStringLiteral("this line"), e.removed());
        }
        model_->setResult(orderScreenLines(ctx_.db, TxtOrderID->text()));
    } catch (const SbOrderRefused& r) {
        ctx_.ui.message(refusalText(r.reason()), kSecurity, platform::Icon::Exclamation);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kSecurity, platform::Icon::Exclamation);
        return;
    }
    total();
}

// Cancels the order as a whole, checked against header_. Afterwards the number stays in its box,
// while the boxes, the grid and bound_ are cleared.
void FrmSOrderItemInvoice::cancelOrder() {
    if (ctx_.ui.message(QStringLiteral("Are You Sure"), {}, platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    try {
        cancelSbOrder(ctx_.db, TxtOrderID->text(), header_);
    } catch (const db::RowChangedMeanwhile& e) {
        changedMeanwhile(QStringLiteral("this order"), e.removed());
        headerChangedMeanwhile(e.removed());
        return;
    } catch (const SbOrderRefused& r) {
        // Having nothing to cancel is told as plain information without a title; the other
        // refusals come as warnings.
        const bool none = r.reason() == SbOrderRefused::Reason::NothingToCancel;
        ctx_.ui.message(refusalText(r.reason()), none ? QString() : kSecurity,
                        none ? platform::Icon::Information : platform::Icon::Exclamation);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kSecurity, platform::Icon::Exclamation);
        return;
    }
    kosong();
    model_->clear();
    bound_ = false;
    readHeader(TxtOrderID->text()); // gone by this screen's own cancel
}

void FrmSOrderItemInvoice::changedMeanwhile(const QString& what, bool removed) {
    ctx_.ui.message(db::changedMeanwhileMessage(what, removed), kSecurity, platform::Icon::Exclamation);
}

// Brings the screen in line with a header someone else changed or removed. The line editor calls
// it too, when its save finds the order changed. The new look-up also renews header_, so the next
// save is compared with what the clerk now sees. orderLookUp() leaves the boxes empty for an order
// without lines, hence the extra step at the end.
void FrmSOrderItemInvoice::headerChangedMeanwhile(bool removed) {
    if (removed) {
        // Nothing of it is left to show: a new order, as the screen opens.
        objNav(true);
        CmdDetail->setText(QStringLiteral("&DETAIL"));
        opening();
        return;
    }
    orderLookUp();
    // An order without lines is shown by its header alone.
    if (!bound_ || model_->rowCount() == 0)
        if (const auto h = sales::shownHeader(header_)) showHeader(*h, h->po);
}

// Reached by F5. The feature key is read from the database for the current line, since the grid is
// not relied on to carry it; a null key reaches the window as an empty text.
void FrmSOrderItemInvoice::featureList() {
    const qint64 seq = currentSeqId();
    if (!seq) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"));
    if (!f) return;
    const QVariant key = ctx_.db.value(
        QStringLiteral("SELECT ProductFeatureId FROM SOrderItem WHERE OrderItemSeqID = ?"), {seq});
    f->presetVariable("StrProductFeatureID", key.toString());
    ctx_.windows.showModal(f);
}

// The two flags work separately: fromGrid picks the template, fromDetail narrows the selection.
// From CmdDetail, order A1 with PO P7 asks for {SOrder.OrderID}=A1 And
// {SOrderItem.CorespondingPoid}=P7, both values as FormulaText writes them; from the other senders
// the order alone selects.
report::ReportRequest FrmSOrderItemInvoice::f9Print(bool fromGrid, bool fromDetail, const QString& orderId,
                                                    const QString& po) {
    report::ReportRequest r;
    const QString byOrder = QStringLiteral("{SOrder.OrderID}=") + report::FormulaText(orderId);
    r.templatePath =
        fromGrid ? QStringLiteral("\\report\\PurchaseOrder.rpt") : QStringLiteral("\\report\\SalesOrder.rpt");
    r.selectionFormula =
        fromDetail ? byOrder + QStringLiteral(" And {SOrderItem.CorespondingPoid}=") + report::FormulaText(po)
                   : byOrder;
    r.control = QStringLiteral("CrystalReport1");
    return r;
}

void FrmSOrderItemInvoice::functionKey(QObject* from, int key) {
    const bool fromGrid = from == DataGrid1;
    // The precondition depends on where the key was pressed: the grid needs a line, the other
    // controls an order number. F2 on an empty grid therefore does nothing, and the first line
    // comes from the ADD button or from F2 on CmdDetail.
    if (fromGrid ? (!bound_ || model_->rowCount() == 0) : TxtOrderID->text().isEmpty()) return;
    switch (key) {
    case Qt::Key_F2:
        openEditor(true);
        break;
    case Qt::Key_F3:
        openEditor(false);
        break;
    case Qt::Key_F4:
        removeLine();
        break;
    case Qt::Key_F5:
        featureList();
        break;
    case Qt::Key_F9: {
        // Nothing depends on the print. The order form reads its own print job.
        const report::ReportRequest r =
            f9Print(fromGrid, from == CmdDetail, TxtOrderID->text(), TxtPO->text());
        if (fromGrid)
            (void)ctx_.reports.runReport(r);
        else
            (void)sales::printSalesOrderForm(ctx_.db, ctx_.folder, ctx_.runKey, ctx_.ui, ctx_.reports,
                                             TxtOrderID->text(), r);
        break;
    }
    default:
        break;
    }
}

// Returning true ends the event here, so the grid does not also react to a key such as F2 in its
// own way. Keys pressed in TxtPO go on to the base class, as do keys not listed here.
bool FrmSOrderItemInvoice::filterEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F2 || key == Qt::Key_F3 || key == Qt::Key_F4 || key == Qt::Key_F5 ||
            key == Qt::Key_F9) {
            if (o != TxtPO) {
                functionKey(o, key);
                return true;
            }
        }
    }
    return platform::Form::filterEvent(o, e);
}

// ---- FrmSOrderItemDetailsInv ------------------------------------------------------

FrmSOrderItemDetailsInv::FrmSOrderItemDetailsInv(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderItemDetailsInv::onLoad() {
    setWindowTitle(QStringLiteral("Order Item Details"));
    auto* g = new QGridLayout(this);
    int row = 0;
    // A caption, its box, and what goes beside the box (a "..." or a second box).
    auto add = [&](QGridLayout* l, int& r, const QString& caption, QWidget* w, QWidget* beside = nullptr) {
        // The caption gets the same parent as its box, which lets one helper fill the window and
        // both frames. A box must therefore be created in its frame before it is passed in.
        l->addWidget(new QLabel(caption, w->parentWidget()), r, 0);
        if (beside) {
            auto* both = new QHBoxLayout;
            both->addWidget(w);
            both->addWidget(beside);
            l->addLayout(both, r, 1);
        } else {
            l->addWidget(w, r, 1);
        }
        ++r;
    };
    TxtQuantity = box(this, "TxtQuantity");
    TxtUnitPrice = box(this, "TxtUnitPrice");
    TxtUnitPrice->setReadOnly(true); // shown, never saved
    TxtExtDelDate = controls::dateBox(this, "TxtExtDelDate", ctx_.clock, {.day = ctx_.clock.today()});
    add(g, row, QStringLiteral("Quantity :"), TxtQuantity);
    add(g, row, QStringLiteral("Unit Price"), TxtUnitPrice);
    add(g, row, QStringLiteral("Est Delivery Date"), TxtExtDelDate);

    // The product under the line's figures, its "..." beside its code.
    auto* art = sales::named(new QGroupBox(QStringLiteral("Artikel"), this), "Frame1");
    auto* a = new QGridLayout(art);
    int ar = 0;
    TxtProductID = box(art, "TxtProductID", 8);
    auto* CmdProdBrowse = sales::named(new QPushButton(QStringLiteral("..."), art), "CmdProdBrowse");
    TxtProductName = box(art, "TxtProductName");
    TxtProdBahan = box(art, "TxtProdBahan");
    TxtPanjang = box(art, "TxtPanjang");
    TxtColor = box(art, "TxtColor");
    TxtSat = box(art, "TxtSat");
    txtCount = box(art, "txtCount");
    TxtNote = box(art, "TxtNote");
    TxtNote->setEnabled(false);
    add(a, ar, QStringLiteral("Product ID"), TxtProductID, CmdProdBrowse);
    add(a, ar, QStringLiteral("Name"), TxtProductName);
    add(a, ar, QStringLiteral("Material"), TxtProdBahan);
    add(a, ar, QStringLiteral("Len / unit"), TxtPanjang, TxtSat);
    add(a, ar, QStringLiteral("Color"), TxtColor, txtCount);
    add(a, ar, QStringLiteral("Note"), TxtNote);
    // The boxes take the spare width, past their captions.
    a->setColumnStretch(1, 1);
    g->addWidget(art, row++, 0, 1, 3);

    auto* CmdFeature = sales::named(new QPushButton(QStringLiteral("&FEATURE"), this), "CmdFeature");
    g->addWidget(CmdFeature, row++, 1, Qt::AlignLeft); // its own width, in the boxes' column
    TxtShippIns = box(this, "TxtShippIns");
    TxtItemDesc = box(this, "TxtItemDesc");
    TxtComment = box(this, "TxtComment");
    add(g, row, QStringLiteral("Shipping Instruction"), TxtShippIns);
    add(g, row, QStringLiteral("Item Description"), TxtItemDesc);
    add(g, row, QStringLiteral("Comment"), TxtComment);
    // The spare width goes to the instruction, description and comment boxes, past their
    // captions, and to the empty column right of them, which the frames across the window span.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);

    auto* FrmPart = sales::named(new QGroupBox(QStringLiteral("Part"), this), "FrmPart");
    auto* p = new QGridLayout(FrmPart);
    int pr = 0;
    TXtPartID = box(FrmPart, "TXtPartID");
    auto* CmdPartBrowse = sales::named(new QPushButton(QStringLiteral("..."), FrmPart), "CmdPartBrowse");
    TxtPartDesc = box(FrmPart, "TxtPartDesc");
    add(p, pr, QStringLiteral("Part ID"), TXtPartID, CmdPartBrowse);
    add(p, pr, QStringLiteral("Description"), TxtPartDesc);
    // The description spans the frame past its caption, as in the order item details.
    p->setColumnStretch(1, 1);
    platform::growsWithItsColumn(*TxtPartDesc);
    FrmPart->setEnabled(false); // nothing enables it
    g->addWidget(FrmPart, row++, 0, 1, 3);

    TxtStock = box(this, "TxtStock");
    TxtQuanInOrder = box(this, "TxtQuanInOrder");
    TxtReady = box(this, "TxtReady");
    auto* figures = new QGridLayout;
    int fc = 0;
    for (auto [caption, w] : {std::pair{"Stock", TxtStock}, std::pair{"In Order", TxtQuanInOrder},
                              std::pair{"Ready", TxtReady}}) {
        w->setReadOnly(true);
        figures->addWidget(new QLabel(QLatin1String(caption), this), 0, fc++);
        figures->addWidget(w, 0, fc++);
    }
    g->addLayout(figures, row++, 0, 1, 3);
    // What each box shows of the line and its product.
    core::holdsColumns({{TxtQuantity, "SOrderItem", "Quantity"},
                        {TxtUnitPrice, "SOrderItem", "UnitPrice"},
                        {TxtProductName, "SProduct", "Name"},
                        {TxtProdBahan, "SProduct", "jenis"},
                        {TxtPanjang, "SProduct", "Panjang"},
                        {TxtColor, "SProduct", "Color"},
                        {TxtSat, "SProduct", "Satuan"},
                        {txtCount, "SProduct", "Coun"},
                        {TxtShippIns, "SOrderItem", "ShippingInstructions"},
                        {TxtItemDesc, "SOrderItem", "ItemDescription"},
                        {TxtComment, "SOrderItem", "Comment"},
                        {TXtPartID, "SOrderItem", "PartId"},
                        {TxtPartDesc, "SPart", "Name"},
                        {TxtStock, "SProduct", "Quantity"},
                        {TxtQuanInOrder, "SProduct", "QuantityInOrder"},
                        {TxtReady, "SProduct", "Quantity"}});
    platform::holdsValuesOf(*TxtNote, platform::kLongestLine); // a note of the special colour, not stored
    CmdOK = sales::named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    auto* CmdCancel = sales::named(new QPushButton(QStringLiteral("&CANCEL"), this), "CmdCancel");
    auto* commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(CmdOK);
    commands->addWidget(CmdCancel);
    g->addLayout(commands, row++, 0, 1, 3);
    resize(900, 460);

    connect(TxtProductID, &QLineEdit::textChanged, this, [this] { productLookUp(); });
    connect(TXtPartID, &QLineEdit::textChanged, this, [this] { partLookUp(); });
    // Colour 996 opens the note box and moves the focus there. productLookUp() sets the colour as
    // well, so this also happens when a product of that colour is loaded, not just when it is
    // typed.
    connect(TxtColor, &QLineEdit::textChanged, this, [this] {
        const bool special = TxtColor->text().trimmed() == QLatin1String("996");
        TxtNote->setEnabled(special);
        if (special) TxtNote->setFocus();
    });
    connect(CmdProdBrowse, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SProduct"), QStringLiteral("ProductID,Name"), 21);
    });
    connect(CmdPartBrowse, &QAbstractButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("SPart"), QStringLiteral("PartID,Name"), 22); });
    connect(CmdFeature, &QAbstractButton::clicked, this, [this] { feature(); });
    connect(CmdOK, &QAbstractButton::clicked, this, [this] { ok(); });
    connect(CmdCancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
}

// setText alone is enough here: both boxes are connected through textChanged, so the product's or
// part's data follow without a call.
void FrmSOrderItemDetailsInv::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box == QLatin1String("TxtProductID")) TxtProductID->setText(a.value);
    if (a.box == QLatin1String("TXtPartID")) TXtPartID->setText(a.value);
}

void FrmSOrderItemDetailsInv::onActivate() {
    // The flag makes the loading happen once per opening. The order screen presets it to false
    // each time it opens the editor; the first activation sets it, and later ones return here.
    // Without it, closing a picker would reload the stored line over the clerk's entries.
    if (editProductFeature_) return; // back from a picker or the feature window: keep what is typed
    editProductFeature_ = true;
    if (statusRecord_ != 2) return;
    // Taken before showLine() runs, which overwrites strOrderSeqID_ with the feature key. From
    // here on seqId_ is the line's key for reading and saving.
    seqId_ = strOrderSeqID_.toLongLong();
    // The boxes show what the save will be compared with.
    line_ = sales::lineAsShown(ctx_.db, QStringLiteral("SOrderItem"), seqId_);
    const auto l = sales::shownLine(line_);
    if (!l) {
        ctx_.ui.message(refusalText(SbOrderRefused::Reason::LineNotFound), {}, platform::Icon::Exclamation);
        CmdOK->setEnabled(false);
        return;
    }
    // Set only once the line was read; ok() will not change a line without it.
    found_ = true;
    showLine(*l);
}

// Shows a stored line, both on opening and after another user changed it. Setting the product and
// part codes fires their look-ups, which fill the boxes that depend on them. seqId_ must already
// be set, as the price is read by it.
void FrmSOrderItemDetailsInv::showLine(const sales::StoredLine& l) {
    TxtQuantity->setText(util::quantityText(l.quantity));
    TxtUnitPrice->clear(); // an amount past the range is told, never shown as a price
    TxtUnitPrice->setText(db::amountText(ctx_.db.value(
        QStringLiteral("SELECT UnitPrice FROM SOrderItem WHERE OrderItemSeqID = ?"), {seqId_})));
    if (l.estDeliveryDate.isValid()) TxtExtDelDate->setDate(l.estDeliveryDate.date());
    TxtProductID->setText(l.productId);
    TxtShippIns->setText(l.shippingInstructions);
    TXtPartID->setText(l.partId);
    TxtItemDesc->setText(l.itemDescription);
    TxtComment->setText(l.comment);
    featureKey_ = l.lineNumber;
    strOrderSeqID_ = QString::number(featureKey_);
}

// Fetches the product once the code has 8 characters, the most the box takes; a shorter code
// returns at once and leaves the earlier product's data standing. OK is switched off for an
// unknown code and on again with the next one found.
void FrmSOrderItemDetailsInv::productLookUp() {
    const QString code = TxtProductID->text();
    if (code.size() < 8) return;
    db::Result r;
    try {
        r = ctx_.db.query(QStringLiteral("SELECT Name, jenis, Coun, Panjang, Satuan, Color, Quantity, "
                                         "QuantityInOrder FROM SProduct WHERE ProductID = ?"),
                          {code});
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // A code the database cannot compare is no product: answered as not found below.
    }
    if (r.empty()) {
        ctx_.ui.message(QStringLiteral("Product Not Found, You Must Entry Product First"),
                        QStringLiteral("Kestrova"), platform::Icon::Exclamation);
        CmdOK->setEnabled(false);
        TxtProductID->setFocus();
        TxtProductID->selectAll();
        return;
    }
    TxtProductName->setText(r.at(0, 0).toString());
    TxtProdBahan->setText(r.at(0, 1).toString());
    txtCount->setText(r.at(0, 2).toString());
    TxtPanjang->setText(r.at(0, 3).toString());
    TxtSat->setText(r.at(0, 4).toString());
    TxtColor->setText(r.at(0, 5).toString());
    TxtStock->setText(util::quantityText(r.at(0, 6).toDouble()));
    TxtQuanInOrder->setText(util::quantityText(r.at(0, 7).toDouble()));
    // Ready is the stock less what is on order: a stock of 120 with 45 in order shows 75. It is
    // worked out from the values just read, not from the rounded texts in the boxes.
    TxtReady->setText(util::quantityText(
        util::QuantitySum().add(r.at(0, 6).toDouble()).subtract(r.at(0, 7).toDouble()).value()));
    CmdOK->setEnabled(true);
}

// Codes under 6 characters are not looked up. The part's frame is disabled, so the code normally
// arrives from showLine() and not from typing.
void FrmSOrderItemDetailsInv::partLookUp() {
    if (TXtPartID->text().size() < 6) return;
    if (const auto name = sales::partName(ctx_.db, TXtPartID->text())) TxtPartDesc->setText(*name);
}

void FrmSOrderItemDetailsInv::feature() {
    if (TxtProductID->text().isEmpty()) return;
    // A new line has no feature key yet, so one is drawn the first time its features are opened.
    // The test for 0 keeps that key on further visits, and ok() passes it to the save, which ties
    // the chosen features to the line. A stored line has its key from showLine().
    if (statusRecord_ == 1 && featureKey_ == 0) {
        try {
            featureKey_ = drawFeatureKey(ctx_.db);
        } catch (const db::Error& e) {
            ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
            return;
        }
        strOrderSeqID_ = QString::number(featureKey_);
    }
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeature"));
    if (!f) return;
    f->presetVariable("StrProductFeatureID", QString::number(featureKey_));
    f->presetVariable("StrProductID", TxtProductID->text());
    ctx_.windows.showModal(f);
}

// Checks the quantity, writes the line and closes. Refusals and database errors leave the editor
// open with the entries in place, so the clerk can correct them and press OK again. A row changed
// meanwhile is the exception: the entries give way to the stored line, or the editor closes if it
// was the order that changed.
void FrmSOrderItemDetailsInv::ok() {
    if (TxtQuantity->text().trimmed().isEmpty()) {
        ctx_.ui.message(QStringLiteral("Quantity Atau Tanggal harus diisi"), {}, platform::Icon::Exclamation);
        return;
    }
    const std::optional<double> typed = util::readQuantity(TxtQuantity->text());
    const double qty = typed.value_or(0);
    // Text that cannot be read becomes 0 through value_or and is refused like a typed 0 or a
    // negative number. Writing !(qty > 0) instead of qty <= 0 also refuses a NaN. A value such as
    // 2.5 gets past this test and is stopped by the whole-number check below.
    if (!typed || !(qty > 0)) {
        ctx_.ui.message(refusalText(SbOrderRefused::Reason::BadQuantity), {}, platform::Icon::Exclamation);
        return;
    }
    if (!sales::isWholeQuantity(qty)) {
        ctx_.ui.message(sales::wholeQuantityRefusal(TxtProductID->text()), {}, platform::Icon::Exclamation);
        return;
    }
    SbLineInput in;
    in.orderId = strOrderID_;
    in.productId = TxtProductID->text();
    in.quantity = qty;
    in.estDeliveryDate = controls::dateOf(*TxtExtDelDate);
    in.shippingInstructions = TxtShippIns->text();
    in.itemDescription = TxtItemDesc->text();
    in.comment = TxtComment->text();
    in.po = poNum_;
    in.featureKey = featureKey_;
    // The order screen may not be open, so the pointer is tested at each use. Without it a new
    // line is saved with an empty RowAsRead, and no screen is told of a changed order.
    auto* screen = ctx_.windows.existing<FrmSOrderItemInvoice>(QStringLiteral("FrmSOrderItemInvoice"));
    try {
        if (statusRecord_ == 2) {
            // productLookUp() can switch OK on again after a missing line had switched it off, so
            // the button's state is no proof that there is a line to change.
            if (!found_) return;
            changeSbLine(ctx_.db, seqId_, in, line_);
        } else {
            // The line goes to the header the order screen shows, and to no other.
            featureKey_ = addSbLine(ctx_.db, in, screen ? screen->headerRead() : db::RowAsRead()).featureKey;
        }
    } catch (const db::RowChangedMeanwhile& e) {
        // The table tells which row was out of date. If it was the order, the lines' basis has
        // changed: the order screen is reloaded and the editor closes. For another table the
        // editor stays and deals with its line below.
        if (e.table().compare(QLatin1String("SOrder"), Qt::CaseInsensitive) == 0) {
            ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this order"), e.removed()), kSecurity,
                            platform::Icon::Exclamation);
            if (screen) screen->headerChangedMeanwhile(e.removed());
            unloadForm();
            return;
        }
        // For a removed line the re-read is skipped. Otherwise line_ takes the row as it is now,
        // in the same expression that shows it, so the next OK is compared with the values then on
        // screen and not refused again for the same change.
        const auto now = e.removed() ? std::nullopt : sales::shownLine(line_ = line_.reread(ctx_.db));
        if (!now) {
            // Gone: as when the editor opens on a line that is not there.
            ctx_.ui.message(refusalText(SbOrderRefused::Reason::LineNotFound), {},
                            platform::Icon::Exclamation);
            found_ = false;
            CmdOK->setEnabled(false);
            return;
        }
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this line"), false), kSecurity,
                        platform::Icon::Exclamation);
        showLine(*now);
        return;
    } catch (const SbOrderRefused& r) {
        ctx_.ui.message(refusalText(r.reason()), {}, platform::Icon::Exclamation);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line was not saved: ") + e.message()), {},
                        platform::Icon::Exclamation);
        return;
    }
    // Reached after a completed write; the paths that keep the editor open have returned before
    // this.
    unloadForm();
}

} // namespace invoicing

/*
 * Runs an order window: header boxes above, the order's lines in a grid below, and one button that
 * switches between editing the two. The number box is the hub: a change of its text, typed or set
 * by code, runs showOrderByNumber unless signals are blocked, and that reads and shows the order.
 * header_ keeps the header row as read; saving, cancelling and adding a line compare with it to
 * notice another user's change. source_ remembers the last look-up so that it can be repeated.
 * Differences between order windows come from setup_ and from overridden functions such as
 * proposedNumber().
 */
#include "sales/OrderItemWindow.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"
#include "db/BadValue.h"

#include "lookup/Lookup.h"
#include "platform/ControlWidths.h"
#include "platform/Leaving.h"
#include "sales/FrmBrowsePO.h"
#include "sales/FrmSOrderItemDetails.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <stdexcept>

namespace sales {

namespace {

const QString kMirta = QStringLiteral("Mirta Security");
const QString kMustFill = QStringLiteral("You must fill Order ID and Supplier ID And PO Number");
// Given to the order date box as the day that stands for no date.
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

} // namespace

// tables_ is taken from the member setup_, because the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so setup_ has to stay declared before
// tables_.
OrderItemWindow::OrderItemWindow(core::AppContext& ctx, Setup setup)
    : ctx_(ctx), setup_(std::move(setup)), tables_(setup_.book->tables) {
    setProperty("Purchase", false);
    setProperty("BrowsePO", false);
}

// Creates the controls, lays them out and connects them. It must run before loading(), which
// writes to the boxes and relies on the connections made here to clear and read the rest.
void OrderItemWindow::build() {
    auto* g = new QGridLayout(this);
    auto* lblOrder = named(new QLabel(QStringLiteral("Order ID"), this), "Label6");
    TxtOrderID = named(new QLineEdit(this), "TxtOrderID");
    CmdBrowseOrder = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseOrder");
    auto* lblPo = named(new QLabel(QStringLiteral("&PO Number"), this), setup_.poLabelName);
    TxtPO = named(new QLineEdit(this), "TxtPO");
    lblPo->setBuddy(TxtPO);
    CmdBrowsePO = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowsePO");
    customerLabel_ = named(new QLabel(QStringLiteral("Customer ID"), this), setup_.customerLabelName);
    TxtSupplier = named(new QLineEdit(this), "TxtSupplier");
    CmdBrowseSupp = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseSupp");
    LblKet = named(new QLabel(this), "LblKet");
    auto* lblDate = named(new QLabel(QStringLiteral("&Order Date"), this), "Label8");
    TxtOrderDate = controls::dateBox(this, "TxtOrderDate", ctx_.clock, {.none = kNoDate.date()});
    lblDate->setBuddy(TxtOrderDate);
    auto* lblDivisi = named(new QLabel(setup_.divisiCaption, this), "Label9");
    TxtDivisi = named(new QLineEdit(this), "TxtDivisi");
    auto* lblPbb = named(new QLabel(QStringLiteral("Rq No"), this), "Label10");
    TxtPbb = named(new QLineEdit(this), "TxtPbb");
    lblPbb->setVisible(false);
    TxtPbb->setVisible(false);
    // As many characters as the order's columns keep: a longer value could not be
    // saved. Each box is as wide as that (the export window takes fewer).
    TxtOrderID->setMaxLength(30);
    TxtPO->setMaxLength(50);
    TxtSupplier->setMaxLength(6);
    TxtDivisi->setMaxLength(50);
    TxtPbb->setMaxLength(50);
    // TxtCurrency is not created in this function, which is why kosong() and objNav() test it for
    // null. Qt takes the tab order from the order of creation, so boxes created by this call come
    // after Rq No and before Retur Order.
    addOwnHeaderBoxes(g);
    ChkRetur = named(new QCheckBox(QStringLiteral("Retur Order"), this), "ChkRetur");
    CmdDetail = named(new QPushButton(QStringLiteral("&DETAIL"), this), "CmdDetail");
    Command1 = named(new QPushButton(QStringLiteral("Cancel Order"), this), "Command1");

    Frame1 = named(new QGroupBox(QStringLiteral("Order"), this), "Frame1");
    auto* f = new QGridLayout(Frame1);
    CmdAdd = named(new QPushButton(QStringLiteral("&ADD"), Frame1), "CmdAdd");
    CmdEdit = named(new QPushButton(QStringLiteral("&EDIT"), Frame1), "CmdEdit");
    CmdRemove = named(new QPushButton(QStringLiteral("&DELETE"), Frame1), "CmdRemove");
    DataGrid1 = named(new QTableView(Frame1), "DataGrid1");
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lblharga = named(new QLabel(QStringLiteral("Total : Rp."), Frame1), "Lblharga");
    LblTotal = named(new QLabel(Frame1), "LblTotal");
    f->addWidget(CmdAdd, 0, 0);
    f->addWidget(CmdEdit, 0, 1);
    f->addWidget(CmdRemove, 0, 2);
    f->addWidget(DataGrid1, 1, 0, 1, 4);
    // The lines' list takes the spare width, with the total's amount below it.
    f->setColumnStretch(3, 1);
    f->addWidget(Lblharga, 2, 2);
    f->addWidget(LblTotal, 2, 3);
    const char* hints[] = {"F2 = Add", "F3 = Edit", "F4 = Delete", "F9 = Print"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QLatin1String(hints[i]), Frame1);
        // The names run from Label2 to Label5: the first hint has i = 0 and becomes Label2.
        l->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        f->addWidget(l, 3, i);
    }
    Text1 = named(new QLineEdit(QStringLiteral("0"), this), "Text1");
    Text1->setVisible(false);
    auto* label12 = named(new QLabel(QStringLiteral("Maximum limit record 13 Item"), this), "Label12");
    label12->setVisible(false);

    // Each "..." beside its box; the customer's company beside the customer's code.
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(TxtOrderID);
    orderRow->addWidget(CmdBrowseOrder);
    auto* poRow = new QHBoxLayout;
    poRow->addWidget(TxtPO);
    poRow->addWidget(CmdBrowsePO);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(TxtSupplier);
    customerRow->addWidget(CmdBrowseSupp);
    customerRow->addWidget(LblKet);
    g->addWidget(lblOrder, 0, 0);
    g->addLayout(orderRow, 0, 1);
    g->addWidget(lblPo, 1, 0);
    g->addLayout(poRow, 1, 1);
    g->addWidget(customerLabel_, 2, 0);
    g->addLayout(customerRow, 2, 1, 1, 4);
    g->addWidget(lblDate, 3, 0);
    g->addWidget(TxtOrderDate, 3, 1);
    g->addWidget(lblDivisi, 4, 0);
    g->addWidget(TxtDivisi, 4, 1);
    g->addWidget(lblPbb, 5, 0);
    g->addWidget(TxtPbb, 5, 1);
    g->addWidget(ChkRetur, 4, 3);
    // The order's two commands side by side, under the boxes.
    auto* commands = new QHBoxLayout;
    commands->addWidget(CmdDetail);
    commands->addWidget(Command1);
    g->addLayout(commands, 6, 1, 1, 3);
    g->addWidget(Frame1, 7, 0, 1, 5);

    // The order number box holds a whole number ("SO/yymmdd-nnn" and longer prefixes).
    platform::holdsValuesOf(*TxtOrderID, 15);
    // What the labels show, whichever order: the caption reads "Customer ID" or
    // "CustomerID" as the window works, the customer's company beside it, the
    // lines' total as a plain number, and the hidden count of lines.
    platform::holdsValuesOf(*customerLabel_, 11);
    core::holdsColumn(*LblKet, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    platform::holdsValuesOf(*LblTotal, 20);
    platform::holdsFigure(*Text1, platform::Figure::Count);
    // The room a wide window has beside the boxes goes to the right of the rows, not between
    // the labels and their boxes; the list below takes the whole width.
    g->setColumnStretch(4, 1);

    // One model serves the window for its whole life. It is filled by lookUp() and reaches the
    // grid only through bindGrid(), so it can hold rows that the grid does not show.
    model_ = new ResultModel(this);

    // textChanged also fires for setText(), so code that sets a number runs the whole look-up
    // before setText() returns. Setting the text already shown fires nothing. Both facts matter
    // wherever this file writes to the number box.
    connect(TxtOrderID, &QLineEdit::textChanged, this, [this] { showOrderByNumber(); });
    // The PO box is filled by showHeader() too; without the BrowsePO test each order shown would
    // start a look-up by PO.
    connect(TxtPO, &QLineEdit::textChanged, this, [this] {
        if (property("BrowsePO").toBool()) pickedPoLookUp();
    });
    connect(TxtPO, &QLineEdit::returnPressed, this, [this] { poLookUpOnEnter(); });
    connect(TxtSupplier, &QLineEdit::textChanged, this, [this] { companyName(); });
    connect(CmdBrowseOrder, &QPushButton::clicked, this, [this] {
        // This button opens no list: it starts a new order under a freshly proposed number. The
        // Retur box is cleared separately because loading() leaves it alone.
        loading();
        ChkRetur->setChecked(false);
    });
    connect(CmdBrowsePO, &QPushButton::clicked, this, [this] {
        if (auto* p = ctx_.windows.form<FrmBrowsePO>(QStringLiteral("FrmBrowsePO"))) {
            // The request and the asker are set before showModal(), which does not return until
            // the pick window has closed.
            p->presetVariable("FormRequest", setup_.poPickRequest);
            p->setAsker(this);
            ctx_.windows.showModal(p);
        }
    });
    connect(CmdBrowseSupp, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"),
                    setup_.customerLookUp);
    });
    connect(CmdDetail, &QPushButton::clicked, this, [this] { detail(); });
    connect(Command1, &QPushButton::clicked, this, [this] { cancelOrder(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { newLine(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { editLine(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { removeLine(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { editLine(); });
    // The PO check runs as the clerk leaves the box, also when the window moves the focus on.
    platform::whenLeft(TxtPO, this, [this] { poCheck(); });
    // These three controls are the ones whose key presses filterEvent() turns into the function
    // keys; pressed elsewhere in the window, the keys reach no action through it.
    TxtOrderID->installEventFilter(this);
    CmdDetail->installEventFilter(this);
    DataGrid1->installEventFilter(this);
    reserveLineColumns();
}

void OrderItemWindow::reserveLineColumns() {
    // The columns of the look-up by order number, which shows the most of them.
    db::Result shape;
    try {
        // Only the column names of this result are used, to reserve widths before an order is
        // shown; its rows are not read.
        shape = orderLines(ctx_.db, tables_, LineLookup::ByNumber, QString());
    } catch (const db::Error&) {
        return; // the look-ups will tell when the window shows an order
    }
    using platform::sampleValue;
    using platform::ValueKind;
    // What a line shows in each column: a product code, a quantity, a customer's
    // PO number ("MU0001/2502/0005"), the delivery day with its time.
    const QHash<QString, QString> samples = {
        {QStringLiteral("productid"), sampleValue(ValueKind::Code, 8)},
        {QStringLiteral("quantity"), sampleValue(ValueKind::Number)},
        {QStringLiteral("jenis"), sampleValue(ValueKind::Code, 10)},
        {QStringLiteral("panjang"), sampleValue(ValueKind::Code, 6)},
        {QStringLiteral("color"), sampleValue(ValueKind::Code, 6)},
        {QStringLiteral("type"), sampleValue(ValueKind::Flag)},
        {QStringLiteral("corespondingpoid"), sampleValue(ValueKind::Code, 16)},
        {QStringLiteral("estdeliverydate"), sampleValue(ValueKind::DateTime)},
        {QStringLiteral("protect"), sampleValue(ValueKind::Flag)},
    };
    QList<platform::ColumnShape> columns;
    // Columns that bindGrid() hides get no width. The samples are keyed in lower case, so the name
    // is lowered before the search, and a column without a sample gets an empty text.
    for (int c = 0; c < shape.columnCount(); ++c)
        if (std::find(std::begin(kHiddenLineColumns), std::end(kHiddenLineColumns), c) ==
            std::end(kHiddenLineColumns))
            columns.push_back({shape.columns.at(c), samples.value(shape.columns.at(c).toLower())});
    platform::reserveColumns(*DataGrid1, columns);
}

void OrderItemWindow::onLoad() {
    build();
    objNav(true);
    // This has to follow objNav(true), which enables the button. It then stays off until
    // objNav(true) runs again, as it does when OK closes the lines.
    if (setup_.customerPickAfterFirstOk) CmdBrowseSupp->setEnabled(false);
    loading();
}

// Starts a new order. The proposal is stored before it is put in the box, and the date is set
// after that, because writing the number runs showOrderByNumber(), which may change the date. If
// the box already holds the same number, that look-up does not run and the header boxes keep their
// text.
void OrderItemWindow::loading() {
    proposal_ = proposedNumber();
    TxtOrderID->setText(proposal_);
    setWindowTitle(QStringLiteral("Form sales Order"));
    customerLabel_->setText(QStringLiteral("Customer ID"));
    lineType_ = 1;
    TxtOrderDate->setDateTime(QDateTime(ctx_.clock.today(), QTime(0, 0)));
}

// Brings the lines up to date whenever the window becomes active, for example after the line
// editor has closed. The last look-up is repeated first; unless a PO pick has just filled the
// window, a second one by the number on screen replaces it.
void OrderItemWindow::onActivate() {
    if (source_) lookUp(source_->first, source_->second);
    if (property("BrowsePO").toBool()) {
        // The PO pick has filled the window already.
        setProperty("BrowsePO", false);
        return;
    }
    if (!TxtOrderID->text().isEmpty()) {
        lookUp(LineLookup::ByNumberOnActivation, TxtOrderID->text());
        // Without rows the grid is left as it was, so a number that has no lines yet does not bind
        // an unbound grid.
        if (model_->rowCount() > 0) bindGrid();
    }
    customerLabel_->setText(QStringLiteral("CustomerID"));
    total();
    recount();
}

// Empties the header boxes but neither the number nor the date. Clearing the customer is skipped
// for windows that keep it from one order to the next.
void OrderItemWindow::kosong() {
    TxtPO->clear();
    TxtPbb->clear();
    if (!setup_.keepsCustomerAndDate) TxtSupplier->clear();
    TxtDivisi->clear();
    if (TxtCurrency) TxtCurrency->clear();
}

// Switches between the two modes: true opens the header boxes and closes the frame with the grid
// and its buttons, false does the reverse. Disabling the frame disables everything in it.
void OrderItemWindow::objNav(bool header) {
    for (QWidget* w : std::initializer_list<QWidget*>{TxtOrderID, TxtPO, TxtSupplier, TxtOrderDate, TxtPbb,
                                                      TxtDivisi, TxtCurrency, CmdBrowseOrder, CmdBrowseSupp})
        if (w) w->setEnabled(header);
    Frame1->setEnabled(!header);
}

void OrderItemWindow::resetTotal() {
    Lblharga->setText(QStringLiteral("Total : Rp."));
    LblTotal->clear();
}

void OrderItemWindow::lookUp(LineLookup how, const QString& key) {
    // Stored before the query, so a look-up that fails can be tried again on the next activation.
    // key may refer to the text inside source_ itself: the pair copies it first, and source_ stays
    // filled, so key still reads the same text in the query below.
    source_ = std::make_pair(how, key);
    try {
        model_->setResult(orderLines(ctx_.db, tables_, how, key));
    } catch (const db::Error& e) {
        // An emptied model makes a failed look-up appear to the callers as one without rows, and
        // the former order's lines do not stay behind.
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void OrderItemWindow::bindGrid() {
    DataGrid1->setModel(model_);
    bound_ = true;
    // The look-ups do not return the same number of columns, so every column is shown first and
    // the hidden ones are hidden anew, as far as the result has them. Otherwise a column could
    // keep its state from the result before.
    for (int c = 0; c < model_->columnCount(); ++c)
        DataGrid1->setColumnHidden(c, false);
    for (int c : kHiddenLineColumns)
        if (c < model_->columnCount()) DataGrid1->setColumnHidden(c, true);
    // The first line becomes the current one, so Edit and Delete have a target. A refresh
    // therefore also moves the choice back to the top.
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 2));
}

void OrderItemWindow::unbindGrid() {
    DataGrid1->setModel(nullptr);
    bound_ = false;
}

// Gives the key of the line that Edit, Delete and F5 act on, taking the first row when the grid
// has no current one. An unbound grid, an empty list or a null key gives no value, and the callers
// then do nothing.
std::optional<qint64> OrderItemWindow::currentLineKey() const {
    if (!bound_ || model_->rowCount() == 0) return std::nullopt;
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    const QVariant v = model_->cell(row, kLineKeyColumn);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toLongLong();
}

int OrderItemWindow::firstLineType() const {
    const QVariant v = model_->cell(0, kLineTypeColumn);
    // A missing, null or blank type counts as 2. Since loading() sets lineType_ to 1, such an
    // order keeps its lines in the grid but gets its header boxes cleared.
    return v.isNull() || v.toString().isEmpty() ? 2 : int(util::leadingNumber(v.toString()));
}

// Used when lines were found but no fitting header. Unlike kosong() it also clears the date, where
// the window does not keep it, and puts the cursor in the PO box for the clerk to fill in.
void OrderItemWindow::clearHeaderAndDate() {
    TxtPO->clear();
    if (!setup_.keepsCustomerAndDate) TxtSupplier->clear();
    TxtDivisi->clear();
    TxtPbb->clear();
    if (!setup_.keepsCustomerAndDate) controls::setDate(*TxtOrderDate, {});
    TxtPO->setFocus();
}

void OrderItemWindow::showHeader(const OrderHeader& h, const QString& po) {
    const QString kd = customerCode(ctx_.db, h.personId);
    TxtPO->setText(po);
    // Setting the customer code also runs companyName(). Where the window keeps its customer, an
    // order without a known code leaves the present one standing.
    if (!kd.isEmpty() || !setup_.keepsCustomerAndDate) TxtSupplier->setText(kd);
    controls::setDateTime(*TxtOrderDate, h.orderDate);
    TxtDivisi->setText(h.divisiCode);
    TxtPbb->setText(h.pbb);
    // The focus moves last: leaving the PO box runs poCheck(), which reads the number and PO
    // boxes, and both must hold this order's values by then.
    CmdDetail->setFocus();
}

void OrderItemWindow::readHeader(const QString& orderId) {
    // Emptied first, so that a failed read cannot leave the row of the order shown before as the
    // one to compare with.
    header_ = {};
    try {
        header_ = headerAsShown(ctx_.db, tables_, orderId);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        // A number the database cannot compare names no stored order.
    }
}

// Shows the order whose number is in the box. It runs at each change of the text, so it clears the
// old order's boxes and total first and only then looks for the new one.
void OrderItemWindow::showOrderByNumber() {
    const QString id = TxtOrderID->text();
    kosong();
    resetTotal();
    // What a save of this number will be compared with: read as the number comes.
    readHeader(id);
    // The shortest full number has 13 characters: "SO/", six digits, "-" and three digits. With 12
    // or fewer the number is still being typed, so the lines are not looked up and the grid is
    // detached.
    if (id.size() < 13) {
        model_->clear();
        source_.reset();
        unbindGrid();
        return;
    }
    lookUp(LineLookup::ByNumber, id);
    // A new number normally ends here: the boxes stay empty, while source_ keeps the look-up so
    // that activation can repeat it.
    if (model_->rowCount() == 0) return;
    bindGrid();
    const int type = firstLineType();
    const auto h = shownHeader(header_);
    if (!h || type != lineType_)
        clearHeaderAndDate();
    else
        showHeader(*h, model_->cell(0, kLinePoColumn).toString());
    total();
}

bool OrderItemWindow::showOrderOfPo(LineLookup how) {
    resetTotal();
    lookUp(how, TxtPO->text());
    if (model_->rowCount() == 0) return false;
    // Read before the number is set, because setting a different number runs showOrderByNumber()
    // at once and replaces the rows in the model.
    const int type = firstLineType();
    // The lowest order carrying the PO; a different number shows that order's own lines.
    TxtOrderID->setText(model_->cell(0, 0).toString());
    bindGrid();
    // When the number in the box did not change, no look-up by number has run, so the header has
    // to be read here.
    readHeader(TxtOrderID->text());
    const auto h = shownHeader(header_);
    if (h && type == lineType_)
        showHeader(*h, model_->cell(0, kLinePoColumn).toString());
    else
        clearHeaderAndDate();
    return true;
}

// Follows a pick from the PO window. The Retur box is set only if an order carries the PO; a value
// the database cannot compare leaves it as it is.
void OrderItemWindow::pickedPoLookUp() {
    if (!showOrderOfPo(LineLookup::ByPickedPo)) return;
    try {
        ChkRetur->setChecked(poMarkedRetur(ctx_.db, tables_, TxtPO->text()));
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
}

void OrderItemWindow::poLookUpOnEnter() {
    // showOrderOfPo() blanks the total, and if the number stayed the same nothing else has worked
    // it out again.
    if (showOrderOfPo(LineLookup::ByPoOnEnter)) total();
}

void OrderItemWindow::poCheck() {
    // Only another order's lines make the PO taken: the order shown keeps its own PO.
    bool taken = false;
    try {
        taken = poInUse(ctx_.db, tables_, TxtPO->text(), TxtOrderID->text());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    if (taken) {
        ctx_.ui.message(QStringLiteral("Po Number Is Already Exists"), {}, platform::Icon::Exclamation);
        // The button stays off until the PO box is left again with a PO that no other order uses.
        // A PO the database cannot compare counts as free, since taken keeps its false.
        CmdDetail->setEnabled(false);
    } else {
        CmdDetail->setEnabled(true);
    }
}

void OrderItemWindow::companyName() {
    try {
        // The namespace must be written out: inside this class the plain name would find the
        // member function, not the query.
        if (const auto name = sales::companyName(ctx_.db, TxtSupplier->text().trimmed()))
            LblKet->setText(*name);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
}

void OrderItemWindow::total() {
    // The total is worked out only from lines the grid is showing; with the grid unbound, or too
    // few columns in the result, the label is left untouched.
    if (DataGrid1->model() != model_ || model_->columnCount() <= 3) return;
    // A price or a total past the range of an amount is told: no total shows then.
    LblTotal->clear();
    try {
        LblTotal->setText(util::decimalText(linesTotal(model_->result()).toString(), 4));
    } catch (const std::overflow_error& e) {
        ctx_.ui.message(QString::fromUtf8(e.what()), {}, platform::Icon::Exclamation);
    }
}

void OrderItemWindow::recount() {
    // An unbound grid counts as no lines, even when the model still holds rows.
    Text1->setText(QString::number(bound_ ? model_->rowCount() : 0));
}

// One button with two jobs, told apart by its caption. As "&DETAIL" it saves the header and opens
// the lines; as "&OK" it closes the lines and opens the header again. The caption is the only
// record of the mode, so the texts compared and set here, in build() and in
// headerChangedMeanwhile() must stay identical.
void OrderItemWindow::detail() {
    if (TxtPO->text().isEmpty() || TxtSupplier->text().isEmpty() || TxtOrderID->text().isEmpty()) {
        ctx_.ui.message(kMustFill, kMirta, platform::Icon::Exclamation);
        recount();
        return;
    }
    if (CmdDetail->text() == QLatin1String("&DETAIL")) {
        HeaderInput in;
        in.orderId = TxtOrderID->text();
        // True only while the box still holds the number this window proposed. A number typed by
        // the clerk is not a proposal, and a refusal then leaves it in the box.
        in.proposal = !proposal_.isEmpty() && in.orderId == proposal_;
        in.po = TxtPO->text();
        in.orderDate = controls::dateTimeOf(*TxtOrderDate);
        // An empty or unusable date is saved as today at midnight.
        if (!in.orderDate.isValid()) in.orderDate = QDateTime(ctx_.clock.today(), QTime(0, 0));
        in.kdCust = TxtSupplier->text();
        in.divisi = TxtDivisi->text();
        in.pbb = TxtPbb->text();
        in.retur = ChkRetur->isChecked();
        // A new order refused keeps what the clerk typed under the next free number.
        const auto refusedNew = [&] {
            if (!in.proposal) return;
            proposal_ = proposedNumber();
            // Without the blocker the new number would run showOrderByNumber(), and its kosong()
            // would wipe what the clerk typed.
            const QSignalBlocker block(TxtOrderID);
            TxtOrderID->setText(proposal_);
        };
        HeaderSaved saved;
        try {
            saved = saveOrderHeader(ctx_.db, *setup_.book, in, {ctx_.session.CurrentUserID, ctx_.clock.now()},
                                    header_);
        } catch (const db::RowChangedMeanwhile& e) {
            // Returning before the caption changes keeps the window in header mode. The order is
            // shown as it is now, so the next DETAIL compares with the fresh row.
            changedMeanwhile(QStringLiteral("this order"), e.removed());
            headerChangedMeanwhile(e.removed());
            recount();
            return;
        } catch (const PostingRefused&) {
            ctx_.ui.message(QStringLiteral("Customer ID Not Found"), kMirta, platform::Icon::Exclamation);
            refusedNew();
            recount();
            return;
        } catch (const db::Error& e) {
            ctx_.ui.message(db::clerkMessage(e,
                                             QStringLiteral("The order has not been saved.\n") + e.message(),
                                             QStringLiteral("this order")),
                            QStringLiteral("Error"), platform::Icon::Stop);
            refusedNew();
            recount();
            return;
        }
        proposal_.clear(); // saved: the number is the order's own from now on
        if (saved.orderId != in.orderId) {
            // The number is the order's own now: showing it again would clear the header boxes.
            const QSignalBlocker block(TxtOrderID);
            TxtOrderID->setText(saved.orderId);
            ctx_.ui.message(
                QStringLiteral("Order ID %1 has been taken by another user.\nThis order is saved as %2.")
                    .arg(in.orderId, saved.orderId),
                kMirta, platform::Icon::Information);
        }
        readHeader(saved.orderId); // this save changed it: the next one compares with it
        // From here the lines are open and the header is closed, and cancelling the order is off
        // until OK is pressed.
        objNav(false);
        CmdDetail->setText(QStringLiteral("&OK"));
        Command1->setEnabled(false);
    } else {
        try {
            // Its own drop leaves the number free for this window's next DETAIL.
            if (deleteEmptyHeader(ctx_.db, tables_, TxtOrderID->text(), header_))
                readHeader(TxtOrderID->text());
        } catch (const db::Error& e) {
            // On failure the window stays in line mode, so the clerk can press OK again.
            ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
            recount();
            return;
        }
        objNav(true);
        CmdDetail->setText(QStringLiteral("&DETAIL"));
        Command1->setEnabled(true);
    }
    recount();
}

// Opens the line editor to add a line, but only for an order that is stored and unchanged since it
// was read. saved stays false for a number merely proposed, for a header that was not read and for
// one that does not exist; all three end in the "not saved" message.
void OrderItemWindow::newLine() {
    if (TxtOrderID->text().isEmpty()) return;
    // F2 reaches here from the number box too, before DETAIL has saved the order. A
    // proposed number is not this order's until DETAIL: another user may have saved it.
    const bool proposed = !proposal_.isEmpty() && TxtOrderID->text() == proposal_;
    bool saved = false;
    if (!proposed && header_.isSet()) {
        // The header the lines would go to is still the one on screen.
        db::RowAsRead::Now now = db::RowAsRead::Now::AsRead;
        try {
            now = header_.compare(ctx_.db);
        } catch (const db::Error& e) {
            ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
            return;
        }
        if (now != db::RowAsRead::Now::AsRead) {
            const bool removed = now == db::RowAsRead::Now::Removed;
            changedMeanwhile(QStringLiteral("this order"), removed);
            headerChangedMeanwhile(removed);
            return;
        }
        // An unchanged row may also be one that was missing and still is, so the comparison alone
        // does not prove that the order is stored.
        saved = header_.exists();
    }
    if (!saved) {
        ctx_.ui.message(orderNotSavedMessage(TxtOrderID->text()), kMirta, platform::Icon::Exclamation);
        return;
    }
    platform::Form* f = ctx_.windows.form(setup_.detailsWindow);
    if (!f) return;
    // The editor takes its task from these values, so they are set before it is shown: 1 adds a
    // line, and editLine() sends 2 together with the line's key.
    f->presetVariable("StatusRecord", 1);
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("EditProductFeature", false);
    f->presetVariable("OrderType", 1);
    f->presetVariable("PoNum", TxtPO->text());
    if (setup_.divisiIsLineComment) f->presetControl(QStringLiteral("TxtComment"), "text", TxtDivisi->text());
    ctx_.windows.showModal(f);
}

void OrderItemWindow::editLine() {
    const auto key = currentLineKey();
    if (!key) return;
    try {
        // The window's own rule decides first; false as the second argument says that the line is
        // to be edited and not removed. A refusal ends here without a further message.
        if (!lineMayChange(*key, false)) return;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (TxtOrderID->text().isEmpty()) return;
    platform::Form* f = ctx_.windows.form(setup_.detailsWindow);
    if (!f) return;
    f->presetVariable("StatusRecord", 2);
    f->presetVariable("StrOrderSeqID", QString::number(*key));
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("EditProductFeature", false);
    f->presetVariable("OrderType", 1);
    ctx_.windows.showModal(f);
}

// Removes the current line in four steps: the window's own rule, a comparison with the database,
// the question, then the removal. Each step can stop the next.
void OrderItemWindow::removeLine() {
    const auto key = currentLineKey();
    if (!key) return;
    const int row = DataGrid1->currentIndex().isValid() ? DataGrid1->currentIndex().row() : 0;
    try {
        if (lineMayChange(*key, true)) {
            // The line removed is the one the grid lists.
            db::RowAsRead line;
            // Compares the listed values with the stored line before asking. If the grid shows 10
            // and another user has made it 12, the clerk is told and not asked. line is passed on
            // to the removal, so a change made while the question is open can be noticed too.
            const auto now = lineAsListed(ctx_.db, tables_.item, *key, model_->cell(row, 2),
                                          model_->cell(row, kLineQuantityColumn), line);
            if (now != db::RowAsRead::Now::AsRead)
                changedMeanwhile(QStringLiteral("this line"), now == db::RowAsRead::Now::Removed);
            else if (ctx_.ui.message(QStringLiteral("Are you sure ?"), QStringLiteral("Confirm"),
                                     platform::Icon::Question,
                                     platform::Buttons::YesNo) == platform::Answer::Yes)
                readyGivenBack(removeOrderLine(ctx_.db, *setup_.book, *key, TxtSupplier->text(),
                                               {ctx_.session.CurrentUserID, ctx_.clock.now()}, line)
                                   .readyGivenBack);
        }
    } catch (const db::RowChangedMeanwhile& e) {
        changedMeanwhile(QStringLiteral("this line"), e.removed());
    } catch (const PostingRefused&) {
        removalRefused(*key);
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line has not been removed.\n") + e.message(),
                                         QStringLiteral("this line")),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Runs after every outcome, a No or an error included, so the grid shows what is stored now.
    // An unbound grid is not bound by it.
    if (source_) lookUp(source_->first, source_->second);
    if (bound_) bindGrid();
}

// Tells how many cones a removal or a cancelled order returned; a count of 0 shows no message.
void OrderItemWindow::readyGivenBack(double cones) {
    if (cones > 0)
        ctx_.ui.message(QStringLiteral("%1 cones made ready for packing went back to the warehouse: their "
                                       "receipts are free again.")
                            .arg(util::quantityText(cones)),
                        QStringLiteral("Information"), platform::Icon::Information);
}

void OrderItemWindow::cancelOrder() {
    // The comparison is exact, capitals included: "Admin" would be refused where the window
    // restricts cancelling.
    if (setup_.adminCancelsOnly && ctx_.session.CurrentDivision != QLatin1String("admin")) {
        ctx_.ui.message(QStringLiteral("Sorry .. only Administrator\r\ncan delete/cancel PO"),
                        QStringLiteral("ATTENTION"), platform::Icon::Stop);
        return;
    }
    // A date still being typed is settled, or refused, before the question.
    const QDateTime orderDate = controls::dateTimeOf(*TxtOrderDate);
    if (ctx_.ui.message(QStringLiteral("Are You Sure"), {}, platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    CancelInput in;
    in.orderId = TxtOrderID->text();
    in.orderDate = orderDate;
    in.po = TxtPO->text();
    in.kdCust = TxtSupplier->text();
    try {
        // header_ goes along so that an order changed since it was read is not cancelled; it is
        // shown anew instead. The namespace is needed because this member function has the same
        // name.
        readyGivenBack(sales::cancelOrder(ctx_.db, *setup_.book, in,
                                          {ctx_.session.CurrentUserID, ctx_.clock.now()}, header_));
    } catch (const db::RowChangedMeanwhile& e) {
        changedMeanwhile(QStringLiteral("this order"), e.removed());
        headerChangedMeanwhile(e.removed());
        return;
    } catch (const PostingRefused&) {
        ctx_.ui.message(setup_.nothingToCancel, {}, platform::Icon::Information);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e,
                                         QStringLiteral("The order has not been cancelled.\n") + e.message(),
                                         QStringLiteral("this order")),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    kosong();
    model_->clear();
    // Dropping the look-up keeps the next activation from repeating it. The number itself stays in
    // the box.
    source_.reset();
    unbindGrid();
    readHeader(in.orderId); // gone by this window's own cancel
}

void OrderItemWindow::changedMeanwhile(const QString& what, bool removed) {
    ctx_.ui.message(db::changedMeanwhileMessage(what, removed), kMirta, platform::Icon::Exclamation);
}

// Brings the window in line with what another user did to the order: a removed one gives way to a
// new order in header mode, a changed one is read and shown again.
void OrderItemWindow::headerChangedMeanwhile(bool removed) {
    if (removed) {
        // Nothing of it is left to show: a new order, as the window opens.
        objNav(true);
        CmdDetail->setText(QStringLiteral("&DETAIL"));
        Command1->setEnabled(true);
        // Cleared before loading() so that even the same number, proposed again, counts as a
        // change and runs the look-up.
        TxtOrderID->clear();
        loading();
        ChkRetur->setChecked(false);
        recount();
        return;
    }
    // Called directly, because the number in the box is unchanged and textChanged would not fire.
    showOrderByNumber();
    // An order without lines is shown by its header alone.
    if (model_->rowCount() == 0)
        if (const auto h = shownHeader(header_)) showHeader(*h, h->po);
}

void OrderItemWindow::featureList() {
    const auto key = currentLineKey();
    if (!key) return;
    QVariant number;
    try {
        // The feature list is opened by the line's number, which is looked up from its key. A
        // value the database cannot compare ends the request quietly.
        number = lineNumberOf(ctx_.db, tables_, *key);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
        return;
    }
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"));
    if (!f) return;
    f->presetVariable("StrProductFeatureID", number.toString());
    ctx_.windows.showModal(f);
}

// True means the key is used up, even when the action found nothing to do; false lets it go on to
// the control. F9 is handled by the caller, since printing depends on where it was pressed.
bool OrderItemWindow::functionKey(int key) {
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
    case Qt::Key_F5:
        featureList();
        return true;
    default:
        return false;
    }
}

bool OrderItemWindow::filterEvent(QObject* o, QEvent* e) {
    // Only key presses are handled here, which also makes the cast to QKeyEvent below valid.
    if (e->type() != QEvent::KeyPress) return platform::Form::filterEvent(o, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (o == DataGrid1) {
        // The grid's keys act only while it lists a line.
        if (!bound_ || model_->rowCount() == 0) return false;
        if (key == Qt::Key_F9) {
            print(PrintFrom::Grid);
            return true;
        }
        return functionKey(key);
    }
    // While the lines are open the number box is disabled and receives no keys, so the button and
    // the grid are then the places where they work. Without a number the keys pass through unused.
    if (o == TxtOrderID || o == CmdDetail) {
        if (TxtOrderID->text().isEmpty()) return false;
        if (key == Qt::Key_F9) {
            print(o == CmdDetail ? PrintFrom::DetailButton : PrintFrom::OrderBox);
            return true;
        }
        return functionKey(key);
    }
    return platform::Form::filterEvent(o, e);
}

} // namespace sales

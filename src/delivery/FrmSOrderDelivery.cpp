/*
 * Runs one window in two modes: posting a new D.O from a PO's open lines, and printing an earlier
 * D.O again by its number. A PO comes in by Enter or through lookupAnswer; loadPo fills lines_ and
 * showLines draws them, while F5 and F6 record changes in edited_ and hidden_. Both are keyed by
 * seqId, so they outlast a fresh read of the lines. makeDeliveryOrder posts lines_ with those
 * quantities and then empties the list; after a failure showAsStored reads the lines again
 * instead. loadedPo_ ties the list to its PO, and posting is refused when the PO box says
 * something else.
 */
#include "delivery/FrmSOrderDelivery.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "delivery/DeliveryLists.h"
#include "delivery/DeliveryOrders.h"
#include "sales/FrmBrowsePO.h"
#include "sales/OrderPostings.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <cmath>

namespace delivery {

namespace {

const QString kWarning = QStringLiteral("Warning");

// Turns the reason for a refused posting into the text shown to the user. The switch has no
// default, so a compiler can warn when a new reason is added without a text.
QString refusalText(const DeliveryRefused& r) {
    switch (r.reason()) {
    case DeliveryRefused::Reason::NoCustomer:
        return QStringLiteral("Customer code is empty ...!");
    case DeliveryRefused::Reason::NoLines:
        return QStringLiteral("There is no line to deliver.");
    case DeliveryRefused::Reason::BadQuantity:
        return sales::wholeQuantityRefusal(r.detail());
    case DeliveryRefused::Reason::LineChanged:
        return QStringLiteral("Another D.O took from these lines meanwhile: nothing was saved. "
                              "The window now shows the PO's open lines as they are stored.");
    case DeliveryRefused::Reason::NumbersUsedUp:
        return QStringLiteral("The D.O numbers are used up (99999999): nothing was saved.");
    }
    return {};
}

// A quantity to deliver that takes the line past what was ordered.
bool pastTheOrder(const OpenLine& l, double quantity) {
    // Reaching the ordered quantity exactly is allowed. With 100 ordered and 40 delivered, 60
    // passes and 61 is past the order.
    return util::compareQuantities(l.delivered + quantity, l.ordered) > 0;
}

} // namespace

DeliveryOrderWindow::DeliveryOrderWindow(core::AppContext& ctx, DeliveryWindowTexts texts)
    : ctx_(ctx), t_(std::move(texts)) {}

// Builds the controls from t_, connects them, and last reads the lock and the proposed number,
// which need the boxes to exist.
void DeliveryOrderWindow::onLoad() {
    setWindowTitle(t_.caption);
    auto* outer = new QGridLayout(this);
    auto* Frame1 = sales::named(new QGroupBox(QStringLiteral("Delivery"), this), "Frame1");
    auto* g = new QGridLayout(Frame1);

    TxtNomor = sales::named(new QLineEdit(Frame1), "TxtNomor");
    TxtNomor->setMaxLength(8);
    // The number is typed only for a reprint; reprintMode opens this box and newMode closes it
    // again.
    TxtNomor->setEnabled(false);
    Command1 = sales::named(new QPushButton(QStringLiteral("..."), Frame1), "Command1");
    DTPicker1 = controls::dateBox(Frame1, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    DTPicker2 = controls::dateBox(Frame1, "DTPicker2", ctx_.clock, {.format = QStringLiteral("HH:mm:ss")});
    // Only the time of this picker is used, starting at noon. The delivery's date comes from
    // DTPicker1, so the day set here has no effect on the D.O.
    controls::setDateTime(*DTPicker2, QDateTime(ctx_.clock.today(), QTime(12, 0)));
    TxtDelivery = sales::named(new QLineEdit(Frame1), "TxtDelivery");
    TxtDelivery->setMaxLength(50); // as long as a customer's PO is kept: the box is as wide
    Command2 = sales::named(new QPushButton(QStringLiteral("..."), Frame1), "Command2");
    LblNama = sales::named(new QLabel(Frame1), "LblNama");
    LblKota = sales::named(new QLabel(Frame1), "LblKota");
    // The second site's window names its stock label Label6; its cancel notice goes beside.
    Label6 = sales::named(new QLabel(Frame1), t_.stockLabel.isEmpty() ? "Label6" : "LblCancel");
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(Frame1, model_);

    // What the labels show: the PO's customer, company and city, and the
    // notice of a cancelled number.
    core::holdsColumn(*LblNama, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    core::holdsColumn(*LblKota, QStringLiteral("SPartyDetail"), QStringLiteral("Kota"));
    platform::holdsValuesOf(*Label6, 9); // "SJ CANCEL"

    // Each button beside its box, the date beside its caption; the PO's
    // customer under the PO.
    auto* number = new QHBoxLayout;
    number->addWidget(TxtNomor);
    number->addWidget(Command1);
    number->addWidget(sales::named(new QLabel(QStringLiteral("Date"), Frame1), "Label2"));
    number->addWidget(DTPicker1);
    number->addWidget(DTPicker2);
    auto* po = new QHBoxLayout;
    po->addWidget(TxtDelivery);
    po->addWidget(Command2);
    auto* city = new QHBoxLayout;
    city->addWidget(LblKota);
    city->addWidget(Label6);
    g->addWidget(sales::named(new QLabel(QStringLiteral("NO"), Frame1), "Label3"), 0, 0);
    g->addLayout(number, 0, 1);
    g->addWidget(sales::named(new QLabel(QStringLiteral("PO Number"), Frame1), "Label1"), 1, 0);
    g->addLayout(po, 1, 1);
    g->addWidget(LblNama, 2, 1);
    g->addLayout(city, 3, 1);
    g->addWidget(DataGrid1, 4, 0, 1, 2);
    // The boxes, the customer's name and the list take the spare width, past the captions.
    g->setColumnStretch(1, 1);
    outer->addWidget(Frame1, 0, 0, 1, 4);

    if (t_.printIsButtonEx)
        CmdPrint = new controls::ButtonEx(t_.printCaption, this);
    else
        CmdPrint = new QPushButton(t_.printCaption, this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    // newMode and reprintMode both enable this button, so a window that opens with it off can
    // print once either mode has been chosen.
    CmdPrint->setEnabled(t_.printEnabledAtOpening);
    CmdPrint->setMinimumHeight(28);
    outer->addWidget(sales::named(new QLabel(QStringLiteral("F5 = Edit Quantity Deliver"), this), "Label4"),
                     1, 0);
    outer->addWidget(sales::named(new QLabel(t_.hideLegend, this), "Label5"), 2, 0);
    // The stock the window delivers from stands at the row's far end, apart
    // from the key legends, which it would otherwise read on from.
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(CmdPrint);
    printRow->addStretch(1);
    if (!t_.stockLabel.isEmpty())
        printRow->addWidget(sales::named(new QLabel(t_.stockLabel, this), "Label6"));
    outer->addLayout(printRow, 1, 3, 2, 1);
    // The frame widens in the print button's column, past the legends.
    outer->setColumnStretch(3, 1);

    Text1 = sales::named(new QLineEdit(QStringLiteral("Text1"), this), "Text1");
    Text1->hide();
    if (t_.keepsCustomerCodeBox) {
        Txt_KdCust = sales::named(new QLineEdit(this), "Txt_KdCust");
        Txt_KdCust->hide();
        core::holdsColumn(*Txt_KdCust, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    }
    resize(900, 520);

    connect(Command1, &QAbstractButton::clicked, this, [this] { reprintMode(); });
    connect(Command2, &QAbstractButton::clicked, this, [this] { newMode(); });
    connect(CmdPrint, &QAbstractButton::clicked, this, [this] { print(); });
    connect(TxtDelivery, &QLineEdit::returnPressed, this, [this] { loadPo(TxtDelivery->text()); });
    // A PO typed over the loaded one empties the list until it is loaded with Enter.
    connect(TxtDelivery, &QLineEdit::textEdited, this, [this] { clearList(); });
    // textEdited is emitted for typing but not for setText, so putting a proposed number in the
    // box starts no lookup. The same holds for the PO box, where setText must not empty the list.
    connect(TxtNomor, &QLineEdit::textEdited, this, [this] { lookUpNumber(); });
    DataGrid1->installEventFilter(this);

    // newMode tests this copy of the lock, which is read once, when the window loads.
    lock_ = deliveryLock(ctx_.db);
    Text1->setText(lock_);
    // This number is only a forecast. The posting returns the one really taken, and
    // makeDeliveryOrder compares the two.
    proposed_ = proposedNumber(ctx_.db);
    TxtNomor->setText(proposed_);
}

bool DeliveryOrderWindow::onUnload() {
    DataGrid1->setModel(nullptr);
    return true;
}

// The grid has the focus while a row is selected, so F5 and F6 are caught on their way to it. Both
// are swallowed even when gridKey does nothing with them; other events go on to the base class.
bool DeliveryOrderWindow::filterEvent(QObject* o, QEvent* e) {
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F5 || key == Qt::Key_F6) {
            gridKey(key);
            return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

// kdCust_ is the value that is checked and posted. The hidden box is a copy and exists only when
// keepsCustomerCodeBox is set, hence the null check.
void DeliveryOrderWindow::setCustomerCode(const QString& code) {
    kdCust_ = code;
    if (Txt_KdCust) Txt_KdCust->setText(code);
}

// Null clears the name, the city and the code together. The empty code then makes print and
// reprint refuse.
void DeliveryOrderWindow::setCustomer(const Customer* c) {
    LblNama->setText(c ? c->company : QString());
    LblKota->setText(c ? c->city : QString());
    setCustomerCode(c ? c->kdCust : QString());
}

// Returns to making a new D.O and opens the PO picker. When the stock is locked it stops before
// touching anything, so the current mode and list stay as they were.
void DeliveryOrderWindow::newMode() {
    if (isLocked(lock_)) {
        ctx_.ui.message(t_.lockText, QStringLiteral("WARNING PROTECTION DATA..!!"), platform::Icon::Stop);
        return;
    }
    mode_ = Mode::New;
    CmdPrint->setEnabled(true);
    // Back from a reprint: the number is again the one the next D.O will take.
    TxtDelivery->setEnabled(true);
    TxtNomor->setEnabled(false);
    proposed_ = proposedNumber(ctx_.db);
    TxtNomor->setText(proposed_);
    Label6->clear();
    // Only a reprint's rows are cleared. Lines of a PO already loaded stay, so leaving the picker
    // without a choice does not lose them. lines_ needs no clearing here, because reprintMode has
    // emptied it.
    if (showingReprint_) {
        model_->clear();
        showingReprint_ = false;
        setCustomerCode({});
    }
    auto* picker = ctx_.windows.form(QStringLiteral("FrmBrowsePO"));
    // Without a picker the window is still in new mode, and a PO can be typed and loaded with
    // Enter.
    if (!picker) return;
    picker->presetVariable("FormRequest", t_.pickerRequest);
    // The picker must know its asker before it is shown, because its choice comes back through
    // lookupAnswer.
    if (auto* p = qobject_cast<sales::FrmBrowsePO*>(picker)) p->setAsker(this);
    ctx_.windows.showModal(picker);
}

// Swaps which box can be typed in: the number opens and the PO closes. The customer code is
// emptied so that a reprint has to wait until lookUpNumber finds the D.O's own customer.
void DeliveryOrderWindow::reprintMode() {
    mode_ = Mode::Reprint;
    clearList();
    TxtDelivery->clear();
    TxtDelivery->setEnabled(false);
    TxtNomor->setEnabled(true);
    CmdPrint->setEnabled(true);
    setCustomerCode({});
}

// Takes the picker's choice, ignoring answers meant for other boxes. The PO is loaded only if the
// answer carries the BrowsePO flag or the BrowsePO property was set beforehand. Otherwise the text
// is just filled in, and makeDeliveryOrder refuses it until it is loaded.
void DeliveryOrderWindow::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box != QLatin1String("TxtDelivery")) return;
    if (a.flag == QLatin1String("BrowsePO")) browsePO_ = true;
    TxtDelivery->setText(a.value);
    if (browsePO_) loadPo(a.value);
    // The flag serves one answer; left set, it would make the next unflagged answer load as well.
    browsePO_ = false;
}

// Forgets the loaded PO with everything that hangs on it. The hidden lines and typed quantities
// belong to that PO's seqIds, so they have to go with its lines. The customer code is not touched;
// callers that need it emptied do so themselves.
void DeliveryOrderWindow::clearList() {
    lines_.clear();
    loadedPo_.clear();
    hidden_.clear();
    edited_.clear();
    model_->clear();
    showingReprint_ = false;
}

void DeliveryOrderWindow::loadPo(const QString& po) {
    // In reprint mode the PO box shows the PO of the D.O looked up, which must not bring its open
    // lines into the grid.
    if (mode_ != Mode::New) return;
    clearList();
    try {
        lines_ = openLines(ctx_.db, po, t_.site);
        // Set only after the lines were read. If openLines throws, loadedPo_ stays empty from
        // clearList and nothing can be posted.
        loadedPo_ = po;
        Customer c;
        if (poCustomer(ctx_.db, po, c)) {
            setCustomer(&c);
            if (t_.captionShowsCustomer) setWindowTitle(t_.caption + QStringLiteral(" - ") + c.kdCust);
        } else {
            // A PO without a customer must not take the last PO's customer onto its D.O.
            setCustomer(nullptr);
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kWarning, platform::Icon::Exclamation);
    }
    showLines();
}

// Redraws the grid from lines_ without reading the database. Each line adds 12 cells in the order
// of t_.lineCaptions, so a column added or moved here must be changed there too. The deliver
// column, at position 4, shows the typed quantity if there is one, else what is open.
void DeliveryOrderWindow::showLines() {
    db::Result r;
    r.columns = t_.lineCaptions;
    for (const auto& l : lines_) {
        for (const QVariant& v :
             {QVariant(l.grup), QVariant(l.jenis), QVariant(l.panjang), QVariant(l.color),
              QVariant(quantityToDeliver(l)), QVariant(l.ordered), QVariant(l.delivered),
              QVariant(l.productId), QVariant(l.stock), QVariant(l.seqId), QVariant(l.po), QVariant(l.note)})
            r.cells.push_back(v);
    }
    // Taken before the model is refilled, so that the selection can be put back on the same row.
    const int keep = currentRow();
    model_->setResult(std::move(r));
    for (int i = 0; i < t_.lineCaptions.size(); ++i)
        DataGrid1->setColumnHidden(i, t_.lineCaptions[i].isEmpty());
    for (int i : {3, 5, 6, 8, 9})
        DataGrid1->setColumnWidth(i, platform::twipsToPixels(600));
    // When the last of 5 rows has been hidden, keep is 4 and 4 rows remain, so the selection moves
    // to row 3. The check for rows is needed because std::clamp is undefined when its upper bound,
    // here -1, lies below the lower one.
    if (model_->rowCount() > 0)
        DataGrid1->setCurrentIndex(model_->index(std::clamp(keep, 0, model_->rowCount() - 1), 0));
}

// In new mode a grid row is also an index into lines_. With nothing selected this gives 0, so
// callers that index lines_ must first know that it is not empty.
int DeliveryOrderWindow::currentRow() const {
    const QModelIndex i = DataGrid1->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void DeliveryOrderWindow::gridKey(int key) {
    if (key == Qt::Key_F5 && mode_ == Mode::Reprint) {
        ctx_.ui.message(t_.quantityInReprint, {}, platform::Icon::Exclamation);
        return;
    }
    // editQuantity and hideLine index lines_ without checks of their own and rely on this line. In
    // reprint mode F6 ends here without a message.
    if (mode_ != Mode::New || lines_.empty() || !DataGrid1->currentIndex().isValid()) return;
    if (key == Qt::Key_F5)
        editQuantity();
    else
        hideLine();
}

void DeliveryOrderWindow::editQuantity() {
    const OpenLine& l = lines_[size_t(currentRow())];
    const auto answer = ctx_.ui.input(t_.quantityPrompt, t_.quantityTitle, t_.quantityDefault);
    if (!answer) return;
    const std::optional<double> typed = util::readQuantity(*answer);
    // Cancelled, unreadable or huge input leaves the line as it was, without a message.
    if (!typed || std::fabs(*typed) > 1e15) return;
    if (*typed < 1) return; // empty, 0 or below: nothing changes
    // An entry of 2.5 is refused here with a message, while 0.5 has already been dropped above as
    // less than 1.
    if (!sales::isWholeQuantity(*typed)) {
        ctx_.ui.message(sales::wholeQuantityRefusal(l.productId), {}, platform::Icon::Exclamation);
        return;
    }
    const double q = *typed;
    // The limit here is the ordered quantity; the line's stock is not compared.
    if (pastTheOrder(l, q)) {
        ctx_.ui.message(t_.quantityTooHigh, {}, platform::Icon::Exclamation);
        return;
    }
    // Keyed by seqId and not by row, so the quantity stays with its line when hiding another line
    // shifts the rows.
    edited_[l.seqId] = q;
    showLines();
}

// Marks the line as hidden and reads the PO again without it, which also refreshes the other
// lines. Since posting goes through lines_, a line left out there is not delivered. Only clearList
// empties hidden_, so loading the PO again brings the line back. If the read fails, lines_ is
// unchanged and the line stays listed.
void DeliveryOrderWindow::hideLine() {
    hidden_.insert(lines_[size_t(currentRow())].seqId);
    try {
        lines_ = openLines(ctx_.db, loadedPo_, t_.site, hidden_);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kWarning, platform::Icon::Exclamation);
    }
    showLines();
}

// Tells the user and returns true if the number is cancelled. With freeze the two mode buttons,
// Print and the number box are switched off, and with them the ways back to newMode and
// reprintMode, so the window has to be closed. Database errors pass to the caller, whose try block
// reports them.
bool DeliveryOrderWindow::checkCancelled(const QString& no, bool freeze) {
    if (!isCancelled(ctx_.db, no)) return false;
    ctx_.ui.message(QStringLiteral("This D.O number is canceled ..."), QStringLiteral("Info"),
                    platform::Icon::Stop);
    if (freeze) {
        Label6->setText(QStringLiteral("SJ CANCEL"));
        for (QWidget* w : {static_cast<QWidget*>(CmdPrint), static_cast<QWidget*>(Command1),
                           static_cast<QWidget*>(Command2), static_cast<QWidget*>(TxtNomor)})
            w->setEnabled(false);
    }
    return true;
}

void DeliveryOrderWindow::lookUpNumber() {
    if (mode_ != Mode::Reprint) return;
    const QString no = TxtNomor->text();
    // Runs at each keystroke but queries only at 8 characters, the box's maximum length, so a
    // half-typed number is not looked up.
    if (no.size() != 8) return;
    try {
        Customer c;
        QString po;
        if (deliveryOrderCustomer(ctx_.db, no, c, po)) {
            setCustomer(&c);
            TxtDelivery->setText(po);
        } else {
            // An unknown number must not keep the customer and PO of the one looked up before.
            setCustomer(nullptr);
            TxtDelivery->clear();
        }
        db::Result r = reprintLines(ctx_.db, no);
        r.columns = t_.reprintCaptions;
        model_->setResult(std::move(r));
        // Tells newMode that the grid holds a reprint's rows, which have no counterpart in lines_.
        showingReprint_ = true;
        // Each column is set to shown or hidden, because the same grid also lists open lines under
        // other captions. In the main site's window column 5 is an amount there but has an empty
        // caption here.
        for (int i = 0; i < t_.reprintCaptions.size(); ++i)
            DataGrid1->setColumnHidden(i, t_.reprintCaptions[i].isEmpty());
        // Comes last, so a cancelled D.O still shows its customer and lines under the notice.
        checkCancelled(no, true);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kWarning, platform::Icon::Exclamation);
    }
}

void DeliveryOrderWindow::print() {
    if (mode_ == Mode::Reprint) {
        reprint();
        return;
    }
    // A PO without a customer stops here, because loadPo left the code empty for it.
    if (kdCust_.trimmed().isEmpty()) {
        ctx_.ui.message(QStringLiteral("Customer code is empty ...!"), kWarning, platform::Icon::Exclamation);
        return;
    }
    makeDeliveryOrder();
}

// Posts the listed lines as one D.O, then offers to print it. Both failure paths return before the
// list is cleared, so the user can correct and try again.
void DeliveryOrderWindow::makeDeliveryOrder() {
    // Typing in the PO box empties loadedPo_, and the comparison catches text that was filled in
    // without being loaded. If PO "A" is loaded and an unflagged answer puts "B" in the box, the
    // lines of "A" are not posted.
    if (loadedPo_.isEmpty() || TxtDelivery->text() != loadedPo_) {
        ctx_.ui.message(QStringLiteral("The PO Number was changed after it was loaded. "
                                       "Load it again with Enter or the picker before printing."),
                        kWarning, platform::Icon::Exclamation);
        return;
    }
    DeliveryInput in;
    in.site = t_.site;
    in.po = loadedPo_;
    in.kdCust = kdCust_;
    in.deliveryDate = QDateTime(controls::dateOf(*DTPicker1), controls::dateTimeOf(*DTPicker2).time());
    in.now = ctx_.clock.now();
    in.runKey = ctx_.runKey;
    for (const auto& l : lines_)
        in.lines.push_back({l.seqId, quantityToDeliver(l)});
    DeliverySaved saved;
    try {
        saved = postDeliveryOrder(ctx_.db, in);
    } catch (const DeliveryRefused& r) {
        ctx_.ui.message(refusalText(r), kWarning, platform::Icon::Exclamation);
        showAsStored();
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The D.O was not saved: ") + e.message()),
                        kWarning, platform::Icon::Exclamation);
        showAsStored();
        return;
    }
    // Someone else may have posted since proposed_ was read. If 00001234 was shown and 00001235
    // was saved, the user is told, since the first number may already be written down.
    if (saved.number != proposed_)
        ctx_.ui.message(
            QStringLiteral("D.O number %1 was taken by another user meanwhile; this D.O is saved as %2.")
                .arg(proposed_, saved.number),
            QStringLiteral("Info"), platform::Icon::Information);

    // The list is spent: a second Print needs a PO loaded again, so nothing is posted twice.
    clearList();
    TxtDelivery->clear();
    setCustomerCode({});
    proposed_ = proposedNumber(ctx_.db);
    TxtNomor->setText(proposed_);

    if (ctx_.ui.message(t_.printQuestion, {}, platform::Icon::Question, platform::Buttons::YesNo) ==
        platform::Answer::Yes) {
        // The PO is taken from the posting's input because clearList has already emptied
        // loadedPo_.
        const report::ReportRequest r = deliveryOrderPrint(saved.number, in.po, t_.site == StockSite::Second);
        (void)ctx_.reports.runReport(r); // the D.O stands whether or not it printed; it can be reprinted
    }
}

// After a refused posting: the number the next D.O takes now, and the PO's open
// lines with their stock as stored now. Hidden lines stay hidden; a quantity
// typed stays while its line still has that much open.
void DeliveryOrderWindow::showAsStored() {
    try {
        // The number is refreshed first, as it is needed even when no PO is loaded.
        proposed_ = proposedNumber(ctx_.db);
        TxtNomor->setText(proposed_);
        if (loadedPo_.isEmpty()) return;
        lines_ = openLines(ctx_.db, loadedPo_, t_.site, hidden_);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kWarning, platform::Icon::Exclamation);
        // Leaves before the typed quantities are checked, so they are not judged against lines
        // that could not be read again.
        return;
    }
    // erase returns the next entry, so the iterator moves on by itself only when nothing was
    // removed.
    for (auto it = edited_.begin(); it != edited_.end();) {
        const auto l = std::find_if(lines_.begin(), lines_.end(),
                                    [&](const OpenLine& o) { return o.seqId == it.key(); });
        // Say 60 was typed with 40 of 100 delivered, and another D.O then delivers 10. Now 50 + 60
        // is past 100, so the entry is dropped and the line goes back to its open quantity.
        if (l == lines_.end() || pastTheOrder(*l, it.value()))
            it = edited_.erase(it);
        else
            ++it;
    }
    showLines();
}

// Prints an earlier D.O again. The number is taken from the box as it stands, so it is checked for
// existence and cancellation before anything is prepared.
void DeliveryOrderWindow::reprint() {
    const QString no = TxtNomor->text();
    try {
        if (!ctx_.db.value(QStringLiteral("SELECT 1 FROM SOrderDeliverable WHERE DeliverableID = ?"), {no})
                 .isValid()) {
            ctx_.ui.message(QStringLiteral("D.O number %1 not found.").arg(no), QStringLiteral("Info"),
                            platform::Icon::Exclamation);
            return;
        }
        if (checkCancelled(no, false)) return;
        // reprintMode emptied the code, so it is filled only if lookUpNumber has found a customer
        // since.
        if (kdCust_.trimmed().isEmpty()) {
            ctx_.ui.message(QStringLiteral("Customer code is empty ...!"), kWarning,
                            platform::Icon::Exclamation);
            return;
        }
        // Only the main site's reprint fills the print table, under this run's key and before the
        // report starts.
        if (t_.site == StockSite::Main) fillPrintTable(ctx_.db, ctx_.runKey, no, ctx_.clock.now());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), kWarning, platform::Icon::Exclamation);
        return;
    }
    // If the report does not run, the window stays open with the number still in its box for
    // another try.
    if (!ctx_.reports.runReport(deliveryOrderReprint(no))) return;
    if (t_.closesAfterReprint) unloadForm();
}

// Supplies the main site's settings. The line captions match the cells of showLines by position,
// and the empty ones at 7 and 10 hide the product id and the PO. Designated initializers must keep
// the order in which DeliveryWindowTexts declares its fields.
FrmSOrderDelivery::FrmSOrderDelivery(core::AppContext& ctx)
    : DeliveryOrderWindow(
          ctx,
          DeliveryWindowTexts{
              .site = StockSite::Main,
              .pickerRequest = 2,
              .caption = QStringLiteral("Create Delivery Orders"),
              .captionShowsCustomer = true,
              .lineCaptions = {QStringLiteral("Group "), QStringLiteral("Type "), QStringLiteral("Length "),
                               QStringLiteral("Color "), QStringLiteral("deliver"), QStringLiteral("Amount "),
                               QStringLiteral("Delvr "), QString(), QStringLiteral("Stock"),
                               QStringLiteral("Note"), QString(), QStringLiteral("Note")},
              .reprintCaptions = {QStringLiteral("Group "), QStringLiteral("Type "),
                                  QStringLiteral("Length "), QStringLiteral("Color "),
                                  QStringLiteral("Amount "), QString(), QString()},
              .lockText = QStringLiteral("Sorry..., Stock has not been Reset"),
              .quantityPrompt = QStringLiteral("Input qty delivery"),
              .quantityTitle = QStringLiteral("Mirta"),
              .quantityDefault = QStringLiteral("0"),
              .quantityTooHigh = QStringLiteral("Exceeding the quantity of total orders "),
              .quantityInReprint = QStringLiteral("Quantity can not be changed or report to PC"),
              .printQuestion = QStringLiteral("Do you want to print ? "),
              .printCaption = QStringLiteral("Print"),
              .printIsButtonEx = true,
              .printEnabledAtOpening = true,
              .keepsCustomerCodeBox = true,
              .closesAfterReprint = true,
              .stockLabel = {},
              .hideLegend = QStringLiteral("F6 = For not display"),
          }) {}

} // namespace delivery

/*
 * Runs the window in which a clerk turns the open lines of one PO into a delivery order. Listing
 * the PO, by Enter or through the picker, fills lines_ and the customer code; the grid is then
 * redrawn from lines_ after each change. Quantities typed and lines removed are kept by line id in
 * edited_ and hidden_ until the list is cleared, so they outlast a fresh read of the lines. Saving
 * needs the PO in the box to be the one listed, and posts number, customer, date and lines in one
 * call. A refused or failed save keeps the window open and reads the stored lines again.
 */
#include "invoicing/FrmSorderDeliveryInv.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"

#include "sales/FrmBrowsePO.h"
#include "sales/OrderPostings.h"
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace invoicing {

namespace {

const QString kSecurity = QStringLiteral("Mirta Security");

// Words each refusal for the clerk. An empty number under BadNumber is told as the end of the
// series, a filled one as a wrong format. The switch has no default, so a reason added later
// without a case here would give an empty message.
QString refusalText(const SDeliveryRefused& r, const QString& number) {
    switch (r.reason()) {
    case SDeliveryRefused::Reason::NumberTaken:
        return QStringLiteral("Deliver.No ") + number + QStringLiteral(" ID already Exist");
    case SDeliveryRefused::Reason::BadNumber:
        return number.isEmpty() ? QStringLiteral("The D.O numbers of this series are used up (S9999999).")
                                : QStringLiteral("Deliver.No must be S and 7 digits (S0000001).");
    case SDeliveryRefused::Reason::NoCustomer:
        return QStringLiteral("The customer of this PO is not found: nothing was saved.");
    case SDeliveryRefused::Reason::NoLines:
        return QStringLiteral("There is no line to deliver.");
    case SDeliveryRefused::Reason::BadQuantity:
        return sales::wholeQuantityRefusal(r.productId());
    case SDeliveryRefused::Reason::LineChanged:
        return QStringLiteral("Another D.O took from these lines meanwhile: nothing was saved. "
                              "The window now shows the PO's open lines as they are stored.");
    }
    return {};
}

} // namespace

FrmSorderDeliveryInv::FrmSorderDeliveryInv(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSorderDeliveryInv::onLoad() {
    setWindowTitle(QStringLiteral("Order Delivery"));
    auto* outer = new QGridLayout(this);
    auto* Frame1 = sales::named(new QGroupBox(QStringLiteral("Delivery"), this), "Frame1");
    auto* g = new QGridLayout(Frame1);
    TxtNomor = sales::named(new QLineEdit(Frame1), "TxtNomor");
    // S and 7 digits make 8 characters, the longest number the series takes.
    TxtNomor->setMaxLength(8);
    auto* Command1 = sales::named(new QPushButton(QStringLiteral("..."), Frame1), "Command1");
    TxtDelivery = sales::named(new QLineEdit(Frame1), "TxtDelivery");
    auto* Command2 = sales::named(new QPushButton(QStringLiteral("..."), Frame1), "Command2");
    DTPicker1 = controls::dateBox(Frame1, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    LblNama = sales::named(new QLabel(Frame1), "LblNama");
    LblKota = sales::named(new QLabel(Frame1), "LblKota");
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(Frame1, model_);

    // The PO, and its customer's company and city.
    core::holdsColumn(*TxtDelivery, QStringLiteral("SOrder"), QStringLiteral("PO"));
    core::holdsColumn(*LblNama, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    core::holdsColumn(*LblKota, QStringLiteral("SPartyDetail"), QStringLiteral("Kota"));

    // Each button beside its box, the date beside its caption; the PO's
    // customer under the PO.
    auto* number = new QHBoxLayout;
    number->addWidget(TxtNomor);
    number->addWidget(Command1);
    number->addWidget(sales::named(new QLabel(QStringLiteral("Date"), Frame1), "Label2"));
    number->addWidget(DTPicker1);
    auto* po = new QHBoxLayout;
    po->addWidget(TxtDelivery);
    po->addWidget(Command2);
    g->addWidget(sales::named(new QLabel(QStringLiteral("NO"), Frame1), "Label3"), 0, 0);
    g->addLayout(number, 0, 1);
    g->addWidget(sales::named(new QLabel(QStringLiteral("PO Number"), Frame1), "Label1"), 1, 0);
    g->addLayout(po, 1, 1);
    g->addWidget(LblNama, 2, 1);
    g->addWidget(LblKota, 3, 1);
    g->addWidget(DataGrid1, 4, 0, 1, 2);
    // The list and the customer's name take the spare width, past the captions.
    g->setColumnStretch(1, 1);
    setTabOrder(Command1, DTPicker1); // the date beside the number, before the PO
    outer->addWidget(Frame1, 0, 0, 1, 3);
    outer->addWidget(sales::named(new QLabel(QStringLiteral("F5 = Edit Quantity Deliver"), this), "Label4"),
                     1, 0);
    outer->addWidget(sales::named(new QLabel(QStringLiteral("F6 = Remove Item"), this), "Label5"), 2, 0);
    auto* CmdSave = sales::named(new QPushButton(QStringLiteral("&Save"), this), "CmdSave");
    CmdSave->setMinimumHeight(28);
    outer->addWidget(CmdSave, 1, 2, 2, 1, Qt::AlignLeft);
    // The delivery's frame takes the spare width, at the save button's column.
    outer->setColumnStretch(2, 1);
    resize(900, 520);

    // The asker is set before the modal picker opens, so that a choice made in it can come back
    // through lookupAnswer.
    connect(Command2, &QAbstractButton::clicked, this, [this] {
        auto* picker = ctx_.windows.form(QStringLiteral("FrmBrowsePO"));
        if (!picker) return;
        picker->presetVariable("FormRequest", 6);
        if (auto* p = qobject_cast<sales::FrmBrowsePO*>(picker)) p->setAsker(this);
        ctx_.windows.showModal(picker);
    });
    // Enter lists with the stock-only flag on, while the picker's answer lists with it off, so the
    // same PO can show different lines by the two ways.
    connect(TxtDelivery, &QLineEdit::returnPressed, this, [this] { listPo(TxtDelivery->text(), true); });
    // Typing over the PO blanks the list until the PO is listed again.
    connect(TxtDelivery, &QLineEdit::textEdited, this, [this] { clearList(); });
    connect(CmdSave, &QAbstractButton::clicked, this, [this] { save(); });
    DataGrid1->installEventFilter(this);

    // The drawn number is kept beside the box: showAsStored compares the two to tell an untouched
    // proposal from a number the clerk typed.
    proposed_ = proposedSDeliveryNumber(ctx_.db);
    TxtNomor->setText(proposed_);
}

void FrmSorderDeliveryInv::onActivate() {
    selectNumber();
}

void FrmSorderDeliveryInv::selectNumber() {
    TxtNomor->setFocus();
    TxtNomor->selectAll();
}

bool FrmSorderDeliveryInv::onUnload() {
    DataGrid1->setModel(nullptr);
    return true;
}

// F5 and F6 act on the grid's current row. Both handlers index lines_ without checking, so the
// tests for an empty list and a valid current index must come first. The two keys are consumed
// even when there is nothing to act on.
bool FrmSorderDeliveryInv::filterEvent(QObject* o, QEvent* e) {
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F5 || key == Qt::Key_F6) {
            if (!lines_.empty() && DataGrid1->currentIndex().isValid()) {
                if (key == Qt::Key_F5)
                    editQuantity();
                else
                    removeLine();
            }
            return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

// Takes answers meant for the PO box and ignores the others. Setting the text from code does not
// emit textEdited, so clearList does not run from here. An answer without the BrowsePO flag
// therefore changes the box but not the list, and save refuses as long as the two differ.
void FrmSorderDeliveryInv::lookupAnswer(const lookup::LookupAnswer& a) {
    if (a.box != QLatin1String("TxtDelivery")) return;
    if (a.flag == QLatin1String("BrowsePO")) browsePO_ = true;
    TxtDelivery->setText(a.value);
    if (browsePO_) listPo(a.value, false);
    browsePO_ = false;
}

// Clears the removals and typed quantities together with the lines, since they belong to the PO
// that was listed. The empty loadedPo_ makes save refuse until a PO is listed again.
void FrmSorderDeliveryInv::clearList() {
    lines_.clear();
    loadedPo_.clear();
    hidden_.clear();
    edited_.clear();
    model_->clear();
}

// Starts over for a PO, dropping removals and typed quantities. Do not pass loadedPo_ itself:
// clearList empties it, and po is a reference.
void FrmSorderDeliveryInv::listPo(const QString& po, bool withStockOnly) {
    clearList();
    // A PO whose customer is not found shows no customer: never the previous PO's one.
    LblNama->clear();
    LblKota->clear();
    kdCust_.clear();
    try {
        // loadedPo_ is set after the read, so a failed read leaves it empty and save stays
        // blocked. The stock flag is remembered because later reads of the same PO must use the
        // same choice.
        lines_ = sOpenLines(ctx_.db, po, withStockOnly);
        loadedPo_ = po;
        stockOnly_ = withStockOnly;
        delivery::Customer c;
        if (delivery::poCustomer(ctx_.db, po, c)) {
            LblNama->setText(c.company);
            LblKota->setText(c.city);
            kdCust_ = c.kdCust;
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Warning"), platform::Icon::Exclamation);
    }
    showLines();
}

// Rebuilds the whole grid from lines_, one row per line in the same order, which lets a row number
// serve as an index into lines_. The cells are one flat run, so each line must push its values in
// the order of the column names.
void FrmSorderDeliveryInv::showLines() {
    db::Result r;
    r.columns = {
        QStringLiteral("Group "),         QStringLiteral("Panjang "),        QStringLiteral("Jenis "),
        QStringLiteral("Color "),         QStringLiteral("deliver"),         QStringLiteral("Amount "),
        QStringLiteral("Terkirim "),      QStringLiteral("ProductID"),       QStringLiteral("Stock"),
        QStringLiteral("OrderItemSeqID"), QStringLiteral("CorespondingPoId")};
    for (const auto& l : lines_)
        for (const QVariant& v :
             {QVariant(l.grup), QVariant(l.panjang), QVariant(l.jenis), QVariant(l.color),
              QVariant(toDeliver(l)), QVariant(l.ordered), QVariant(l.delivered), QVariant(l.productId),
              QVariant(l.stock), QVariant(l.seqId), QVariant(l.po)})
            r.cells.push_back(v);
    // The current row is read before the new result replaces the old one.
    const int keep = currentRow();
    model_->setResult(std::move(r));
    DataGrid1->setColumnHidden(7, true);
    for (int i : {3, 5, 6, 8})
        DataGrid1->setColumnWidth(i, platform::twipsToPixels(600));
    // The cursor stays on its row or moves up to the last one: with row 4 of 5 removed, clamp(4,
    // 0, 3) gives 3. The row count is tested first because clamp needs its upper bound not to be
    // below the lower.
    if (model_->rowCount() > 0)
        DataGrid1->setCurrentIndex(model_->index(std::clamp(keep, 0, model_->rowCount() - 1), 0));
}

// Gives 0 when no row is current, so callers must know that lines_ is not empty before indexing
// with it.
int FrmSorderDeliveryInv::currentRow() const {
    const QModelIndex i = DataGrid1->currentIndex();
    return i.isValid() ? i.row() : 0;
}

// Asks for a new quantity for the current line. A cancelled box, text that cannot be read as a
// quantity and an Ignored result all leave the line as it was without a message.
void FrmSorderDeliveryInv::editQuantity() {
    const SOpenLine& l = lines_[size_t(currentRow())];
    const auto answer = ctx_.ui.input(QStringLiteral("Masukkan Jumlah Kirim"));
    if (!answer) return;
    const std::optional<double> read = util::readQuantity(*answer);
    if (!read) return;
    const double typed = *read;
    switch (checkQuantity(l, typed)) {
    case QuantityCheck::Ignored:
        return;
    case QuantityCheck::NotWhole:
        ctx_.ui.message(sales::wholeQuantityRefusal(l.productId), {}, platform::Icon::Exclamation);
        return;
    case QuantityCheck::TooHigh:
        ctx_.ui.message(QStringLiteral("Data Melebihi Quantity Yang Di Pesan "), {},
                        platform::Icon::Exclamation);
        return;
    case QuantityCheck::Accepted:
        // Keyed by line id and not by row, because rows shift when a line is removed or the lines
        // are read again.
        edited_[l.seqId] = typed;
        showLines();
        return;
    }
}

// Adds the line to hidden_ and reads the PO again without the hidden ids. Listing the PO anew
// empties hidden_, so that brings the line back.
void FrmSorderDeliveryInv::removeLine() {
    hidden_.insert(lines_[size_t(currentRow())].seqId);
    try {
        lines_ = sOpenLines(ctx_.db, loadedPo_, stockOnly_, hidden_);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Warning"), platform::Icon::Exclamation);
    }
    showLines();
}

void FrmSorderDeliveryInv::save() {
    // Copied before posting, so the refusal names the number that was sent even though
    // showAsStored may put another in the box.
    const QString number = TxtNomor->text();
    // The lines and customer code belong to loadedPo_, so a box showing another PO must not be
    // saved with them.
    if (loadedPo_.isEmpty() || TxtDelivery->text() != loadedPo_) {
        ctx_.ui.message(QStringLiteral("List the PO with Enter or the picker before saving."), kSecurity,
                        platform::Icon::Exclamation);
        return;
    }
    SDeliveryInput in;
    in.number = number;
    in.po = loadedPo_;
    in.kdCust = kdCust_;
    // The delivery date goes out as midnight of the day picked; the clock's current time travels
    // separately in now.
    in.deliveryDate = QDateTime(controls::dateOf(*DTPicker1), QTime(0, 0));
    in.now = ctx_.clock.now();
    for (const auto& l : lines_)
        in.lines.push_back({l.seqId, toDeliver(l)});
    try {
        postSDeliveryOrder(ctx_.db, in);
    } catch (const SDeliveryRefused& r) {
        ctx_.ui.message(refusalText(r, number), kSecurity, platform::Icon::Stop);
        const bool numberRefused = r.reason() == SDeliveryRefused::Reason::NumberTaken ||
                                   r.reason() == SDeliveryRefused::Reason::BadNumber;
        // Runs before selectNumber, so that the number selected for retyping is the one left in
        // the box after any redraw.
        showAsStored(r.reason() == SDeliveryRefused::Reason::NumberTaken);
        if (numberRefused) selectNumber();
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The D.O was not saved: ") + e.message()),
                        kSecurity, platform::Icon::Stop);
        showAsStored(false);
        return;
    }
    proposed_ = proposedSDeliveryNumber(ctx_.db);
    TxtNomor->setText(proposed_);
    unloadForm();
}

// After a refused save: the next free number where the box held the proposal
// (or the number typed is taken), and the PO's open lines as stored now.
// Removed lines stay out; a quantity typed stays while its line still has
// that much open.
void FrmSorderDeliveryInv::showAsStored(bool numberTaken) {
    // If a read fails here, the function returns before the typed quantities are checked, and the
    // grid stays as it was.
    try {
        if (numberTaken || TxtNomor->text() == proposed_) {
            proposed_ = proposedSDeliveryNumber(ctx_.db);
            TxtNomor->setText(proposed_);
        }
        if (loadedPo_.isEmpty()) return;
        lines_ = sOpenLines(ctx_.db, loadedPo_, stockOnly_, hidden_);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Warning"), platform::Icon::Exclamation);
        return;
    }
    // Checks each typed quantity against the fresh lines. If 5 was typed and another delivery
    // leaves 3 open, the 5 is dropped; a quantity whose line is gone goes too. erase returns the
    // next entry, so the iterator is advanced by hand only when the entry stays.
    for (auto it = edited_.begin(); it != edited_.end();) {
        const auto l = std::find_if(lines_.begin(), lines_.end(),
                                    [&](const SOpenLine& o) { return o.seqId == it.key(); });
        if (l == lines_.end() || checkQuantity(*l, it.value()) != QuantityCheck::Accepted)
            it = edited_.erase(it);
        else
            ++it;
    }
    showLines();
}

} // namespace invoicing

/*
 * Receives goods against a purchase order, one order line at a time. In the window, a change of
 * the order number looks up the order's header and lines; a command on a line then opens the
 * second form here, the receipt dialog, with its input preset as properties. The dialog saves
 * through receiveGoods and hands the receipt number back in SavedNomor. The window remembers in
 * kept_ that its receipt number is a saved one, so that further lines are passed with the same
 * number, and in list_ which form of the line list to read again.
 */
#include "purchasing/FrmPurchaseMasuk.h"

#include "controls/Holds.h"
#include "db/Money.h"
#include "db/RowAsRead.h"
#include "purchasing/GoodsReceipts.h"
#include "purchasing/PurchaseNumbers.h"
#include "purchasing/PurchasePrints.h"
#include "purchasing/private/PurchaseGridView_p.h"
#include "util/Numbers.h"

#include "platform/WindowShape.h"
#include "util/DateTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace purchasing {

namespace {
// Used for the text and for the width reserved for it, so the two date labels fit what dayText
// puts in them.
const QString kDayForm = QStringLiteral("dd MMM yyyy");
// A null date gives empty text; otherwise the time of day is dropped.
QString dayText(const QVariant& v) {
    return v.isNull() ? QString() : util::shownDate(v.toDateTime().date(), kDayForm);
}
const QString kTotalCaption = QStringLiteral("Total : Rp.");
} // namespace

FrmPurchaseMasuk::FrmPurchaseMasuk(core::AppContext& ctx) : ctx_(ctx) {}

void FrmPurchaseMasuk::onLoad() {
    setWindowTitle(QStringLiteral("Receive Item"));
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    main->addLayout(top);

    auto* left = new QGridLayout;
    top->addLayout(left, 1);
    TxtOrderID = named(new QLineEdit(this), "TxtOrderID");
    TxtOrderID->setMaxLength(14);
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowseOrder");
    left->addWidget(new QLabel(QStringLiteral("Order ID"), this), 0, 0);
    auto* order = new QHBoxLayout; // the browse button right beside the number
    order->addWidget(TxtOrderID);
    order->addWidget(browse);
    left->addLayout(order, 0, 1);
    TxtPenerima = named(new QLineEdit(this), "TxtPenerima");
    core::holdsColumn(*TxtPenerima, QStringLiteral("PurchaseMasuk"), QStringLiteral("penerima"));
    left->addWidget(new QLabel(QStringLiteral("Receiver"), this), 1, 0);
    left->addWidget(TxtPenerima, 1, 1);
    LblNomor = named(new QLabel(this), "LblNomor");
    core::holdsColumn(*LblNomor, QStringLiteral("PurchaseMasuk"), QStringLiteral("Nomor"));
    left->addWidget(new QLabel(QStringLiteral("Nomor :"), this), 2, 0);
    left->addWidget(LblNomor, 2, 1);
    Check1 = named(new QCheckBox(QStringLiteral("Immediatly"), this), "Check1");
    Check1->setEnabled(false);
    left->addWidget(Check1, 3, 1);

    auto* right = new QGridLayout;
    top->addLayout(right, 1);
    // Runs parallel to targets below: entry i gives the caption and object name of the label that
    // targets[i] points to. A new label needs its place in both arrays, in the same position, and
    // a higher loop bound.
    const std::pair<const char*, const char*> labels[] = {
        {"Supplier      :", "LblKet"},      {"Currency    :", "LCurrency"}, {"Payment In :", "LblPay"},
        {"Division        :", "LblDivisi"}, {"Request No  :", "LblPbb"},    {"Order Date :", "LblOrderDate"},
        {"Request :", "LblShippDate"}};
    QLabel** targets[] = {&LblKet, &LCurrency, &LblPay, &LblDivisi, &LblPbb, &LblOrderDate, &LblShippDate};
    for (int i = 0; i < 7; ++i) {
        right->addWidget(new QLabel(QString::fromUtf8(labels[i].first), this), i, 0);
        *targets[i] = named(new QLabel(this), labels[i].second);
        right->addWidget(*targets[i], i, 1);
    }
    // What the order's header shows.
    core::holdsColumn(*LblKet, QStringLiteral("SUPP"), QStringLiteral("COMPANY"));
    platform::holdsValuesOf(*LCurrency, 6);  // "Rupiah"
    platform::holdsValuesOf(*LblPay, 17);    // a quantity of days and " Day"
    platform::holdsValuesOf(*LblDivisi, 18); // the longest division's name, "Production Control"
    core::holdsColumn(*LblPbb, QStringLiteral("Purchase"), QStringLiteral("Pbb"));
    platform::holdsValuesOf(*LblOrderDate, util::shownDateLength(kDayForm));
    platform::holdsValuesOf(*LblShippDate, util::shownDateLength(kDayForm));

    auto* fra = new QGroupBox(QStringLiteral("Order"), this);
    auto* fl = new QVBoxLayout(fra);
    lines_ = new PurchaseGridModel(this);
    DataGrid1 = purchaseGrid(fra, "DataGrid1", lines_);
    fl->addWidget(DataGrid1);
    auto* bar = new QHBoxLayout;
    auto* add = named(new QPushButton(QStringLiteral("&ADD"), fra), "CmdAdd");
    auto* edit = named(new QPushButton(QStringLiteral("&EDIT"), fra), "CmdEdit");
    auto* remove = named(new QPushButton(QStringLiteral("&DELETE"), fra), "CmdRemove");
    bar->addWidget(add);
    bar->addWidget(edit);
    bar->addWidget(remove);
    for (const char* hint : {"F2 = Add", "F3 = Edit", "F4 = Delete", "F9 = Print"})
        bar->addWidget(new QLabel(QString::fromLatin1(hint), fra));
    Lblharga = named(new QLabel(kTotalCaption, fra), "Lblharga");
    LblTotal = named(new QLabel(fra), "LblTotal");
    platform::holdsFigure(*LblTotal, platform::Figure::Amount);
    // The total stands at the row's far end, apart from the key legends it
    // would otherwise read on from.
    bar->addSpacing(fontMetrics().horizontalAdvance(QStringLiteral("MMM")));
    bar->addStretch(1);
    bar->addWidget(Lblharga);
    bar->addWidget(LblTotal);
    fl->addLayout(bar);
    main->addWidget(fra);
    resize(960, 560);

    // Connected before KodeOrderID runs at the end of loading, so that the number proposed there
    // is looked up like a typed one.
    connect(TxtOrderID, &QLineEdit::textChanged, this, [this] { lookUp(); });
    connect(browse, &QPushButton::clicked, this, [this] { startOver(); });
    connect(add, &QPushButton::clicked, this, [this] { addLine(); });
    connect(edit, &QPushButton::clicked, this, [this] { receiveLine(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteLine(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { receiveLine(); });
    // The filter sees the function keys before the box or the grid handles them; filterEvent
    // decides which of them to take.
    TxtOrderID->installEventFilter(this);
    DataGrid1->installEventFilter(this);

    KodeOrderID();
    // Setting a new order number has already run lookUp, and with it KodeNomor. This call still
    // counts when no order number could be proposed, as the text then never changes.
    KodeNomor();
    setWindowTitle(QStringLiteral("Form Purchase Order"));
}

// Begins a new receipt. If the proposed order number equals the one already in the box,
// textChanged is not sent and lookUp does not run, so the receipt number and the receiver are
// reset here as well.
void FrmPurchaseMasuk::startOver() {
    KodeOrderID();
    KodeNomor();
    setWindowTitle(QStringLiteral("Form Purchase Order"));
    TxtPenerima->clear();
}

// Setting the text starts lookUp through textChanged. When the number cannot be read, the box
// keeps what it had.
void FrmPurchaseMasuk::KodeOrderID() {
    // The next free purchase-order number, as the order window numbers them.
    try {
        TxtOrderID->setText(proposedPurchaseOrderNumber(ctx_.db, ctx_.clock.today()));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

// Shows a receipt number that is merely proposed; another user may save under it first, which
// receiveLine reports afterwards.
void FrmPurchaseMasuk::KodeNomor() {
    // Dropped before the query, so that even if it fails the next line saved is not added to the
    // previous receipt.
    kept_ = false;
    try {
        LblNomor->setText(proposedGoodsReceipt(ctx_.db, ctx_.clock.today()));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void FrmPurchaseMasuk::kosong() {
    LblOrderDate->clear();
}

void FrmPurchaseMasuk::clearHeader() {
    for (QLabel* l : {LblKet, LCurrency, LblPay, LblDivisi, LblPbb, LblOrderDate, LblShippDate})
        l->clear();
    Check1->setChecked(false);
}

// Runs at each change of the order number, whether typed or set by code. It ends by clearing the
// receiver and proposing a new receipt number, so a receipt begun for one order is not continued
// on another.
void FrmPurchaseMasuk::lookUp() {
    kosong();
    Lblharga->setText(kTotalCaption);
    LblTotal->clear();
    // The order is not queried for fewer than 10 characters: the ninth still empties the grid, the
    // tenth reads lines and header.
    if (TxtOrderID->text().size() < 10) {
        lines_->clear();
    } else {
        try {
            // The lines come first; if reading them fails, the header is not read at all.
            showLines(GoodsLineList::AfterChange);
            const auto h = receiptOrderHeader(ctx_.db, TxtOrderID->text());
            // An order not found shows nothing of the order shown before.
            clearHeader();
            if (h) {
                LblKet->setText(h->supplierCompany);
                LCurrency->setText(currencyName(h->kurs));
                // 30 days read "30 Day"; a null term leaves the label blank rather than showing a
                // bare unit.
                LblPay->setText(h->payInDays.isNull() ? QString()
                                                      : h->payInDays.toString() + QStringLiteral(" Day"));
                LblPbb->setText(h->pbb);
                LblOrderDate->setText(dayText(h->orderDate));
                LblShippDate->setText(dayText(h->shipDate));
                Check1->setChecked(h->immediate);
                // A code without a known division leaves the label empty.
                LblDivisi->setText(divisionName(h->divisiCode).value_or(QString()));
            }
        } catch (const db::Error& e) {
            // The lines may already be on screen when the header query fails. Emptying the grid
            // makes hasLines false, which stops the line commands.
            lines_->clear();
            ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        }
    }
    TxtPenerima->clear();
    KodeNomor();
}

// Fills the grid and sets which columns are hidden. Database errors pass through to lookUp and
// requery, which both empty the grid and tell the user.
void FrmPurchaseMasuk::showLines(GoodsLineList list) {
    // Stored before the query, so a later requery asks for this list even if the query now fails.
    list_ = list;
    lines_->setResult(goodsOrderLines(ctx_.db, TxtOrderID->text(), list));
    // The activation's list hides the PO number; the commands still read it by position.
    DataGrid1->setColumnHidden(0, list == GoodsLineList::OnActivate && lines_->rowCount() > 0);
    // The line's own key, last: the row a command acts on.
    if (const int key = lines_->result().column(QStringLiteral("LineID")); key >= 0)
        DataGrid1->setColumnHidden(key, true);
}

// The lines again, by the list last shown.
void FrmPurchaseMasuk::requery() {
    if (TxtOrderID->text().isEmpty()) return;
    try {
        showLines(list_);
    } catch (const db::Error& e) {
        lines_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

// Switches to the activation list for good, not just for this reading: a requery after a deletion
// uses it too, until lookUp sets AfterChange again.
void FrmPurchaseMasuk::onActivate() {
    list_ = GoodsLineList::OnActivate;
    requery();
}

// The key column is found by name, so it does not depend on where the list shown has it.
QVariant FrmPurchaseMasuk::lineKey(int row) const {
    return lines_->cell(row, lines_->result().column(QStringLiteral("LineID")));
}

bool FrmPurchaseMasuk::hasLines() const {
    return lines_->rowCount() > 0;
}

// Handles the function keys for the order box and the grid; a true return keeps the key from the
// control.
bool FrmPurchaseMasuk::filterEvent(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (watched == TxtOrderID || watched == DataGrid1)) {
        // The order box answers the keys once it holds text, the grid once it has rows. Otherwise
        // the key goes on to the base class untouched.
        const bool live = watched == TxtOrderID ? !TxtOrderID->text().isEmpty() : hasLines();
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (!live) return Form::filterEvent(watched, e);
        switch (key) {
        case Qt::Key_F2:
            addLine();
            return true;
        case Qt::Key_F3:
            receiveLine();
            return true;
        case Qt::Key_F4:
            deleteLine();
            return true;
        case Qt::Key_F5:
            // F5 opens the features from the order box alone, but is used up in the grid as well.
            if (watched == TxtOrderID) showFeatures();
            return true;
        case Qt::Key_F9:
            print();
            return true;
        default:
            break;
        }
    }
    return Form::filterEvent(watched, e);
}

// Opens the line editor for a new line: StatusRecord 1, and so no item code or LineID. The values
// are set before the form is shown, because the editor takes them from its opener.
void FrmPurchaseMasuk::addLine() {
    if (TxtOrderID->text().isEmpty()) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmPurchaseDetail"));
    if (!f) return;
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("StrTabel", QStringLiteral("INVENT"));
    f->presetVariable("StrField", QStringLiteral("KD_Barang,Nm_Barang"));
    f->presetVariable("StatusRecord", 1);
    ctx_.windows.showModal(f);
}

// Opens the receipt dialog for the current line and takes over the receipt number it saved under.
void FrmPurchaseMasuk::receiveLine() {
    if (TxtOrderID->text().isEmpty() || !hasLines()) return;
    // A negative row, when none is current, becomes 0; hasLines has just made sure that row 0
    // exists.
    const int row = std::max(0, currentRow(DataGrid1));
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmPurchaseMasukDetail"));
    if (!f) return;
    f->presetVariable("StrOrderID", TxtOrderID->text());
    f->presetVariable("StrTabel", QStringLiteral("INVENT"));
    f->presetVariable("StrField", QStringLiteral("KD_Barang,Nm_Barang"));
    f->presetVariable("StatusRecord", 2);
    f->presetVariable("StrKodeBrg", lines_->cell(row, 1).toString());
    f->presetVariable("LineID", lineKey(row));
    // Derived from the currency name in the header label, so it depends on lookUp having filled
    // that label.
    f->presetVariable("Curr", currencyPrefix(LCurrency->text()));
    f->presetVariable("Penerima", TxtPenerima->text());
    // Empty for the first line of a receipt, as the number shown is still a proposal. Once a line
    // has been saved, the following lines carry its number and belong to the same receipt.
    f->presetVariable("Nomor", kept_ ? LblNomor->text() : QString());
    // The dialog may be destroyed when it is unloaded. The pointer then turns null and is not
    // read; a plain pointer would dangle.
    QPointer<platform::Form> dialog(f);
    ctx_.windows.showModal(f);
    const QString saved = dialog ? dialog->property("SavedNomor").toString() : QString();
    // No number comes back from a cancelled dialog, so the receipt stays as it was.
    if (saved.isEmpty()) return;
    // Told for the first line only. If the label proposed number 12 and the save used 13, the
    // clerk hears of both; from then on kept_ is true and the number settled.
    if (!kept_ && saved != LblNomor->text())
        ctx_.ui.message(
            QStringLiteral("Receipt number %1 has been taken by another user.\nThis receipt is saved as %2.")
                .arg(LblNomor->text(), saved),
            QStringLiteral("Receive Item"), platform::Icon::Information);
    kept_ = true;
    LblNomor->setText(saved);
}

// Deletes the current line after a confirmation. The row is found by its LineID; the item code in
// column 1 serves just to name the line in the message.
void FrmPurchaseMasuk::deleteLine() {
    if (!hasLines()) return;
    if (ctx_.ui.message(QStringLiteral("Are you sure ?"), QStringLiteral("Confirm"), platform::Icon::Question,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    const int row = std::max(0, currentRow(DataGrid1));
    try {
        switch (deleteUnreceivedLine(ctx_.db, lineKey(row))) {
        case LineDelete::Deleted:
            break;
        case LineDelete::HasReceipts:
            ctx_.ui.message(QStringLiteral("Goods have been received on this line: it cannot be deleted."),
                            QStringLiteral("Confirm"), platform::Icon::Exclamation);
            break;
        case LineDelete::Gone:
            ctx_.ui.message(db::changedMeanwhileMessage(
                                QStringLiteral("the line of %1").arg(lines_->cell(row, 1).toString()), true),
                            QStringLiteral("Confirm"), platform::Icon::Exclamation);
            break;
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The line has not been deleted.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Read again after a refusal or an error too, since the grid may show a line that another user
    // has changed or removed. Answering No returns earlier and leaves the grid alone.
    requery();
}

// Called from the order box, yet the row comes from the grid, so an order without lines opens
// nothing.
void FrmPurchaseMasuk::showFeatures() {
    if (!hasLines()) return;
    const int row = std::max(0, currentRow(DataGrid1));
    if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSProductFeatureList"))) {
        f->presetVariable("StrProductFeatureID", lines_->cell(row, 0).toString());
        ctx_.windows.showModal(f);
    }
}

// Prints by the number in LblNomor, which receiveLine sets to the number really saved. The
// report's result is deliberately dropped.
void FrmPurchaseMasuk::print() {
    (void)ctx_.reports.runReport(goodsReceiptPrint(LblNomor->text()));
}

// The receipt-line dialog.

FrmPurchaseMasukDetail::FrmPurchaseMasukDetail(core::AppContext& ctx) : ctx_(ctx) {}

// Builds the dialog and, for StatusRecord 2, fills it from the item and the order line named by
// the preset properties. These must therefore be set before it loads.
void FrmPurchaseMasukDetail::onLoad() {
    setWindowTitle(QStringLiteral("Receive Purchase Detail"));
    auto* main = new QVBoxLayout(this);
    auto* fra = named(new QGroupBox(QStringLiteral("Detail"), this), "Frame1");
    main->addWidget(fra);
    auto* g = new QGridLayout(fra);
    // A box under its label; one that shares its row with another control is placed by the caller.
    auto shown = [&](const char* name, const char* label, int row, bool placed = true) {
        auto* e = named(new QLineEdit(fra), name);
        g->addWidget(new QLabel(QString::fromLatin1(label), fra), row, 0);
        // Boxes stand in column 2; column 1 is left for the currency prefix beside the price.
        if (placed) g->addWidget(e, row, 2);
        return e;
    };
    const QString item = QStringLiteral("INVENT"), line = QStringLiteral("PurchaseDetail"),
                  receipt = QStringLiteral("PurchaseMasuk");
    TxtKdBrg = shown("TxtKdBrg", "Item Code", 0);
    core::holdsColumn(*TxtKdBrg, item, QStringLiteral("KD_BARANG"));
    TxtNmBarang = shown("TxtNmBarang", "Item Name", 1);
    core::holdsColumn(*TxtNmBarang, item, QStringLiteral("NM_BARANG"));
    TxtUnitPrice = shown("TxtUnitPrice", "Price", 2);
    core::holdsColumn(*TxtUnitPrice, line, QStringLiteral("Unitprice"));
    LblCurr = named(new QLabel(fra), "LblCurr");
    platform::holdsValuesOf(*LblCurr, 4); // the currency's prefix, "Rp. ", "Yen "
    g->addWidget(LblCurr, 2, 1);
    TxtQuantity = shown("TxtQuantity", "Qty Order", 3, false);
    core::holdsColumn(*TxtQuantity, line, QStringLiteral("Quantity"));
    LblSatuan = named(new QLabel(fra), "LblSatuan");
    core::holdsColumn(*LblSatuan, item, QStringLiteral("SATUAN"));
    // The unit right beside the quantity, and the two tax choices side by side.
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(TxtQuantity);
    quantity->addWidget(LblSatuan);
    g->addLayout(quantity, 3, 2);
    TxtDisc = shown("TxtDisc", "Discount", 4);
    core::holdsColumn(*TxtDisc, line, QStringLiteral("Discount"));
    Opt_ppn = named(new QRadioButton(QStringLiteral("Tax"), fra), "Opt_ppn");
    Opt_Nonppn = named(new QRadioButton(QStringLiteral("Non Tax"), fra), "Opt_Nonppn");
    auto* tax = new QHBoxLayout;
    tax->addWidget(Opt_ppn);
    tax->addWidget(Opt_Nonppn);
    g->addLayout(tax, 5, 2);
    // What the order laid down is for reading only. The boxes created below this point describe
    // the delivery and stay open for entry.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtKdBrg, TxtNmBarang, TxtUnitPrice, TxtQuantity,
                                                      TxtDisc, Opt_ppn, Opt_Nonppn})
        w->setEnabled(false);
    TxtJml = shown("TxtJml", "Qty", 6);
    core::holdsColumn(*TxtJml, receipt, QStringLiteral("Quantity"));
    TxtJml->setText(QStringLiteral("0"));
    TxtNoSJ = shown("TxtNoSJ", "D.O Number", 7);
    core::holdsColumn(*TxtNoSJ, receipt, QStringLiteral("NoSJ"));
    TxtKet = shown("TxtKet", "Desc", 8);
    core::holdsColumn(*TxtKet, receipt, QStringLiteral("Keterangan"));
    TxtWarna = shown("TxtWarna", "Color", 9);
    core::holdsColumn(*TxtWarna, receipt, QStringLiteral("Warna"));
    TxtUkuran = shown("TxtUkuran", "Size", 10);
    core::holdsColumn(*TxtUkuran, receipt, QStringLiteral("ukuran"));
    g->setColumnStretch(2, 1);
    auto* bar = new QHBoxLayout;
    auto* okButton = named(new QPushButton(QStringLiteral("&OK"), this), "CmdOK");
    auto* cancel = named(new QPushButton(QStringLiteral("&CANCEL"), this), "CmdCancel");
    bar->addStretch();
    bar->addWidget(okButton);
    bar->addWidget(cancel);
    main->addLayout(bar);
    resize(520, 420);
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });

    // Gives the pair a definite state before anything is read. Radio buttons of one parent exclude
    // each other, so checking Opt_ppn later clears this one.
    Opt_Nonppn->setChecked(true);
    if (property("StatusRecord").toInt() != 2) return;
    try {
        const ReceiptLineInfo info = receiptLineInfo(ctx_.db, property("StrOrderID").toString(),
                                                     property("StrKodeBrg").toString(), property("LineID"));
        TxtKdBrg->setText(info.code);
        TxtNmBarang->setText(info.name);
        LblSatuan->setText(info.unit);
        price_ = info.price;
        TxtUnitPrice->setText(db::Money::fromVariant(info.price).toString(2));
        // Code, name, unit and price are shown even if the order line was not found. Currency,
        // ordered quantity, tax and discount are then left as they are.
        if (info.lineFound) {
            LblCurr->setText(property("Curr").toString());
            TxtQuantity->setText(util::valueText(info.ordered));
            (info.tax ? Opt_ppn : Opt_Nonppn)->setChecked(true);
            TxtDisc->setText(util::valueText(info.discount));
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

// Sends the entries to receiveGoods and closes the dialog once they are saved. After any other
// outcome it stays open with the entries kept, so that the clerk can correct them or cancel.
void FrmPurchaseMasukDetail::ok() {
    const QString receiver = property("Penerima").toString();
    // The receiver was copied from the window when this dialog was opened and has no box here. To
    // supply it, the clerk must cancel, fill it in there and open the line again.
    if (receiver.isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must fill the name of the receiver  ...!"),
                        QStringLiteral("Save Error"), platform::Icon::Stop);
        return;
    }
    if (property("StatusRecord").toInt() != 2) {
        unloadForm();
        return;
    }
    GoodsLine line;
    // Empty unless the window already holds a saved receipt that this line is to join.
    line.keptReceipt = property("Nomor").toString();
    line.day = ctx_.clock.today();
    line.now = ctx_.clock.now();
    line.orderId = property("StrOrderID").toString();
    line.productId = property("StrKodeBrg").toString();
    line.lineId = property("LineID");
    // Passed as typed; whether it is a usable number is judged in receiveGoods, which answers
    // BadQuantity if not.
    line.quantity = TxtJml->text();
    line.noSJ = TxtNoSJ->text();
    line.keterangan = TxtKet->text();
    line.warna = TxtWarna->text();
    line.ukuran = TxtUkuran->text();
    line.receiver = receiver;
    GoodsOutcome out;
    try {
        out = receiveGoods(ctx_.db, line);
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The receipt has not been saved.\n") + e.message()),
            QStringLiteral("Error.."), platform::Icon::Stop);
        return;
    }
    switch (out.result) {
    case GoodsSave::Saved:
        // Set before unloading, because receiveLine reads it as soon as showModal returns and
        // takes an empty value for a cancelled dialog.
        setProperty("SavedNomor", out.receipt);
        unloadForm();
        return;
    case GoodsSave::NoReceiver:
        ctx_.ui.message(QStringLiteral("You must fill the name of the receiver  ...!"),
                        QStringLiteral("Save Error"), platform::Icon::Stop);
        return;
    case GoodsSave::BadQuantity:
        ctx_.ui.message(QStringLiteral("Qty must be a number of 0 or more."), QStringLiteral("Error.."),
                        platform::Icon::Stop);
        TxtJml->setFocus();
        return;
    case GoodsSave::OverReceipt:
        ctx_.ui.message(QStringLiteral("The number of items exceeds the number of incoming orders ..\n"
                                       "The Quantity has entered is:  %1\nSorry, can not be saved !")
                            .arg(util::quantityText(out.received)),
                        QStringLiteral("Error.."), platform::Icon::Stop);
        // Back to the quantity, the one entry here that can bring the receipt within the order.
        TxtJml->setFocus();
        return;
    case GoodsSave::LineGone:
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("the line of %1").arg(line.productId), true),
            QStringLiteral("Error.."), platform::Icon::Stop);
        return;
    case GoodsSave::NumbersUsedUp:
        ctx_.ui.message(QStringLiteral("The receipt numbers are used up (99999); nothing has been saved."),
                        QStringLiteral("Error.."), platform::Icon::Stop);
        return;
    }
}

} // namespace purchasing

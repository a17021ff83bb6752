/*
 * Lets the user make a free receipt ready for one export line. The opener sets StrOrderSeqIDTmp;
 * onActivate() reads it, loads the line's figures and lists the product's free receipts. A double
 * click runs choose(), which works out the ready quantity and remembers the receipt in receipt_;
 * ok() books that choice under a packing list number and closes the window. The boxes also carry
 * values between these steps, so their texts are input as well as display.
 */
#include "export/FrmShippEXPReady.h"

#include "controls/Holds.h"
#include "platform/ControlWidths.h"
#include "export/ExportPacking.h"
#include "export/ExportShipping.h"
#include "export/FrmShippExp.h"
#include "sales/OrderPostings.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace exporting {

using sales::named;

namespace {

const QString kTitle = QStringLiteral("Shipping EXP Ready");

QLineEdit* grey(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setStyleSheet(QStringLiteral("background: #e0e0e0"));
    return e;
}

} // namespace

// The property exists from the start, still empty. FrmShippExp::openReady() sets it before the
// window is shown; left empty, it would read as key 0 in onActivate().
FrmShippEXPReady::FrmShippEXPReady(core::AppContext& ctx) : ctx_(ctx) {
    setProperty("StrOrderSeqIDTmp", QString());
}

void FrmShippEXPReady::onLoad() {
    setWindowTitle(kTitle);
    auto* g = new QGridLayout(this);
    Txt_ProductID = named(new QLineEdit(this), "Txt_ProductID");
    Txt_PO = named(new QLineEdit(this), "Txt_PO");
    Txt_Order = grey(this, "Txt_Order");
    Txt_Kirim = grey(this, "Txt_Kirim");
    Txt_Sisa = grey(this, "Txt_Sisa");
    Txt_Ready = named(new QLineEdit(this), "Txt_Ready");
    Txt_Ready->setReadOnly(true);
    Txt_Kg = named(new QLineEdit(this), "Txt_Kg");
    Txt_Kg->setReadOnly(true);
    Txt_Kg->setAlignment(Qt::AlignRight);
    Txt_Lot = named(new QLineEdit(this), "Txt_Lot");
    Txt_Lot->setReadOnly(true);
    // Hidden, yet needed: it carries the box size from onActivate() to choose(), which reads the
    // number back from its text.
    Txt_PerBox = named(new QLineEdit(this), "Txt_PerBox");
    Txt_PerBox->setVisible(false);
    // Filled for display only; ok() takes the line's key from the property, so changing this text
    // would not change the line that is booked.
    Txt_StrOrderSeqID = named(new QLineEdit(this), "Txt_StrOrderSeqID");
    Txt_StrOrderSeqID->setVisible(false);
    // The line's product and PO, its cones, and what the chosen receipt gives.
    core::holdsColumn(*Txt_ProductID, QStringLiteral("SOrderItemEXP"), QStringLiteral("ProductID"));
    core::holdsColumn(*Txt_PO, QStringLiteral("SOrderItemEXP"), QStringLiteral("CorespondingPoid"));
    for (QLineEdit* e : {Txt_Order, Txt_Kirim, Txt_Sisa, Txt_Ready, Txt_Kg})
        platform::holdsFigure(*e, platform::Figure::Quantity);
    // A receipt's label code, whose column declares no length: a value's room.
    platform::holdsValuesOf(*Txt_Lot, platform::kValueLength);
    // Kept beside them, never shown: the box size and the line's key.
    core::holdsColumn(*Txt_PerBox, QStringLiteral("SProduct"), QStringLiteral("QtyPerBoxB"));
    core::holdsColumn(*Txt_StrOrderSeqID, QStringLiteral("SOrderItemEXP"), QStringLiteral("OrderItemSeqID"));
    const std::pair<const char*, QLineEdit*> left[] = {{"ProductID", Txt_ProductID},
                                                       {"PO", Txt_PO},
                                                       {"Order", Txt_Order},
                                                       {"Deliver", Txt_Kirim},
                                                       {"Remain", Txt_Sisa}};
    // The bound is fixed at the five pairs of the array above; a pair added there needs it raised.
    for (int i = 0; i < 5; ++i) {
        g->addWidget(new QLabel(QLatin1String(left[i].first), this), i, 0);
        g->addWidget(left[i].second, i, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Ready Now"), this), 0, 2);
    g->addWidget(Txt_Ready, 0, 3);
    g->addWidget(Txt_Kg, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("LOT"), this), 2, 2);
    g->addWidget(Txt_Lot, 2, 3);
    Cmd_OK = named(new QPushButton(QStringLiteral("OK"), this), "Cmd_OK");
    Cmd_Cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "Cmd_Cancel");
    // The buttons of the row side by side.
    auto* commands = new QHBoxLayout;
    commands->addWidget(Cmd_OK);
    commands->addWidget(Cmd_Cancel);
    g->addLayout(commands, 3, 2, 1, 2);
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(this, model_);
    g->addWidget(DataGrid1, 5, 0, 1, 4);
    // The receipts' list takes the spare width, past the ready boxes' captions.
    g->setColumnStretch(3, 1);
    g->addWidget(Txt_PerBox, 6, 0);
    g->addWidget(Txt_StrOrderSeqID, 6, 1);

    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(Cmd_OK, &QPushButton::clicked, this, [this] { ok(); });
    connect(Cmd_Cancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// Loads the line and its receipts afresh. It runs when the window is activated and again from ok()
// after a refusal, so it must stay fit for repeated calls and must not build widgets.
void FrmShippEXPReady::onActivate() {
    const qint64 seq = property("StrOrderSeqIDTmp").toString().toLongLong();
    Txt_StrOrderSeqID->setText(property("StrOrderSeqIDTmp").toString());
    try {
        const auto line = readyLine(ctx_.db, seq);
        if (!line) {
            // With the list empty a double click has no row to offer, and choose() returns at
            // once.
            model_->clear();
            ctx_.ui.message(QStringLiteral("This export line is closed or no longer exists."), kTitle,
                            platform::Icon::Information);
            return;
        }
        Txt_ProductID->setText(line->productId);
        Txt_PO->setText(line->po);
        Txt_Order->setText(util::quantityText(line->ordered));
        Txt_Kirim->setText(util::quantityText(line->delivered));
        // Ready rows not posted yet count as sent.
        Txt_Sisa->setText(util::quantityText(line->remain));
        Txt_PerBox->setText(util::quantityText(line->perBox));
        // Kept as a number beside the boxes, so the weight worked out in choose() does not depend
        // on how a text was rounded.
        berat_ = line->berat;
        model_->setResult(freeReceipts(ctx_.db, line->productId));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    // Set after the result has given the model its columns. Column 4 is the receipt's key, hidden
    // from the user but read by choose(); column 3 is its quantity and column 2 the lot.
    DataGrid1->setColumnHidden(4, true);
    DataGrid1->setColumnWidth(2, platform::twipsToPixels(700));
    DataGrid1->setColumnWidth(3, platform::twipsToPixels(600));
}

// Works out how much of the double-clicked receipt goes to the line, from the box size, the
// receipt's quantity, the line's remainder and its berat. The proposal is complete before a box is
// written, so a refusal leaves the earlier choice and its texts together as they were.
void FrmShippEXPReady::choose() {
    const QModelIndex at = DataGrid1->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0) return;
    try {
        const ReadyProposal p =
            proposeReady(util::leadingNumber(Txt_PerBox->text()), model_->cell(at.row(), 3).toDouble(),
                         util::leadingNumber(Txt_Sisa->text()), berat_);
        Txt_Ready->setText(util::quantityText(p.ready));
        Txt_Kg->setText(util::quantityText(p.kg));
    } catch (const ReadyRefused&) {
        ctx_.ui.message(
            QStringLiteral("The product has no box size (QtyPerBoxB); no whole boxes can be made ready."),
            kTitle, platform::Icon::Exclamation);
        return;
    }
    Txt_Lot->setText(model_->cell(at.row(), 2).toString());
    receipt_ = model_->cell(at.row(), 4).toLongLong();
}

void FrmShippEXPReady::ok() {
    const double ready = util::leadingNumber(Txt_Ready->text());
    // Selecting a row is not enough, as only choose() sets receipt_. Written as !(ready > 0), the
    // test turns away a NaN too, which ready <= 0 would let through.
    if (!receipt_ || !(ready > 0)) {
        ctx_.ui.message(QStringLiteral("Double click a receipt that gives a ready quantity above 0 first."),
                        kTitle, platform::Icon::Exclamation);
        return;
    }
    // Null when the shipping list is not open. Then, or while that window has no number yet,
    // packNo stays empty and the number is worked out below.
    auto* list = ctx_.windows.existing<FrmShippExp>(QStringLiteral("FrmShippExp"));
    QString packNo = list ? list->packingListNumber() : QString();
    try {
        if (packNo.isEmpty()) packNo = packingListNumber(ctx_.db, ctx_.clock.today());
        makeReady(ctx_.db, ctx_.runKey,
                  {property("StrOrderSeqIDTmp").toString().toLongLong(), *receipt_, ready, packNo});
    } catch (const ReadyRefused& r) {
        QString text;
        switch (r.reason()) {
        case ReadyRefused::Reason::ReceiptTaken:
            text = QStringLiteral("This receipt has been taken by another export line meanwhile.");
            break;
        case ReadyRefused::Reason::OverRemainder:
            text = QStringLiteral("The ready quantity is more than the line still needs.");
            break;
        case ReadyRefused::Reason::NothingReady:
            text = sales::wholeQuantityRefusal(Txt_ProductID->text());
            break;
        default:
            text = QStringLiteral("The receipt or the export line is no longer available.");
        }
        ctx_.ui.message(text, kTitle, platform::Icon::Exclamation);
        // The line and its free receipts as they are now; nothing chosen from the old list stays.
        receipt_.reset();
        for (QLineEdit* e : {Txt_Ready, Txt_Kg, Txt_Lot})
            e->clear();
        // Called directly because the window stays open after a refusal; the remainder and the
        // free receipts may have changed since they were loaded.
        onActivate();
        return;
    } catch (const db::Error& e) {
        // Unlike after a refusal, the chosen receipt and its figures stay, so OK can be pressed
        // again without a new double click.
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("Nothing has been made ready.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (list) {
        // The stored list must be rebuilt before the grid is read from it; FillGrid() alone would
        // show the stock as it was before this booking.
        list->FillTMP();
        list->FillGrid();
    }
    receipt_.reset();
    unloadForm();
}

} // namespace exporting

/*
 * Lists purchase orders in a read-only grid and passes the PO number picked there on to another
 * window. Loading ends with the recent orders in the grid; a search by number, supplier or date
 * then replaces them through the same show(), which also reports database errors. Picking a row
 * only stores its first cell. The OK button below the grid reads that stored number, and the
 * session's division number decides which window receives it.
 */
#include "purchasing/FrmBrowsePOPurchase.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "purchasing/PurchaseGrid.h"
#include "purchasing/PurchaseOrders.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace purchasing {

FrmBrowsePOPurchase::FrmBrowsePOPurchase(core::AppContext& ctx) : ctx_(ctx) {}

void FrmBrowsePOPurchase::onLoad() {
    setWindowTitle(QStringLiteral("Browse PO"));
    auto* g = new QGridLayout(this);
    // A PO number and a supplier's name, as the orders are searched by them.
    Text1 = named(new QLineEdit(this), "Text1");
    core::holdsColumn(*Text1, QStringLiteral("Purchase"), QStringLiteral("OrderID"));
    Text2 = named(new QLineEdit(this), "Text2");
    core::holdsColumn(*Text2, QStringLiteral("SUPP"), QStringLiteral("COMPANY"));
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = QDate(2003, 2, 27)});
    Command1 = named(new QPushButton(QStringLiteral("OK"), this), "Command1");
    DataGrid1 = named(new controls::PickGrid(this), "DataGrid1");
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    CmdOK = new controls::ButtonEx(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));

    g->addWidget(named(new QLabel(QStringLiteral("PO NUMBER"), this), "Label1"), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Supplier"), this), "Label2"), 1, 0);
    g->addWidget(Text2, 1, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Date"), this), "Label3"), 2, 0);
    g->addWidget(DTPicker1, 2, 1);
    g->addWidget(Command1, 2, 2);
    g->addWidget(DataGrid1, 3, 0, 1, 4);
    g->addWidget(CmdOK, 4, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);
    resize(platform::twipsToPixels(11500), platform::twipsToPixels(7000));

    model_ = new PurchaseGridModel(this);
    DataGrid1->setModel(model_);
    connect(Command1, &QPushButton::clicked, this,
            [this] { show([this] { return searchPurchaseLinesOn(ctx_.db, controls::dateOf(*DTPicker1)); }); });
    // Column 0 of every list must hold the PO number, because pickRow stores that cell and nothing
    // else of the row.
    DataGrid1->onChosen = [this](int row) { pickRow(row); };
    connect(CmdOK, &QAbstractButton::clicked, this, [this] { handOver(); });
    // The filter gives each text box its own search on Enter; Command1 searches by the date alone
    // and ignores both boxes.
    for (QObject* o : std::initializer_list<QObject*>{Text1, Text2})
        o->installEventFilter(this);

    // Comes last because show() writes into model_, which is created above.
    show([this] { return recentPurchaseOrders(ctx_.db); });
}

// The list comes as a function, not as a finished result, so that the query runs inside the try
// and every search shares one error path. On failure the grid is emptied, otherwise rows of the
// previous search would look like the answer to the new one.
void FrmBrowsePOPurchase::show(const std::function<db::Result()>& list) {
    try {
        model_->setResult(list());
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The purchase orders cannot be listed.\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    }
}

void FrmBrowsePOPurchase::pickRow(int row) {
    chosen_ = model_->cell(row, 0).toString();
}

void FrmBrowsePOPurchase::handOver() {
    if (chosen_.isEmpty())
        ctx_.ui.message(QStringLiteral("No Code Selected..!"), {}, platform::Icon::Exclamation);
    // The division ID is text and is compared by its leading number. Levels other than 11 and 12
    // open no window.
    const double level = util::leadingNumber(ctx_.session.CurrentDivisionID);
    if (level == 11) {
        platform::Form* f = ctx_.windows.form(QStringLiteral("FrmPurchaseOrder"));
        if (!f) return;
        f->presetControl(QStringLiteral("TxtOrderID"), "text", chosen_);
        ctx_.windows.showModal(f);
    } else if (level == 12) {
        platform::Form* f = ctx_.windows.form(QStringLiteral("FrmMaterialMSK"));
        // Leaving here keeps the browser open, since the number has not been delivered.
        if (!f) return;
        // An open receipt window gets the number at once; a closed one finds it
        // waiting in its PO box when it is next shown.
        auto* box = f->isLoaded() ? f->findChild<QLineEdit*>(QStringLiteral("TxtPO")) : nullptr;
        if (box)
            box->setText(chosen_);
        else
            f->presetControl(QStringLiteral("TxtPO"), "text", chosen_);
        // Only the receipt branch closes the browser; after the purchase order window it stays
        // open for another pick.
        unloadForm();
    }
}

bool FrmBrowsePOPurchase::filterEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
        // accepted.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (o == Text1 && enter) {
            show([this] { return searchPurchaseLines(ctx_.db, PoSearch::ByNumber, Text1->text()); });
            // True ends the handling of this key press here; other keys and other objects go on to
            // the base filter below.
            return true;
        }
        if (o == Text2 && enter) {
            show([this] { return searchPurchaseLines(ctx_.db, PoSearch::BySupplier, Text2->text()); });
            return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

} // namespace purchasing

/*
 * Stores the purchase sums for a range of dates and prints the recap made from them. onLoad lays
 * out the dates, the button and the bar, then clears the sums an earlier run left in the database.
 * print must store the new sums before it runs the report, and it stops with a message if storing
 * fails.
 */
#include "purchasing/FrmPurchaseRekap.h"
#include "controls/DateBox.h"

#include "purchasing/PurchaseGrid.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasePrints.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

FrmPurchaseRekap::FrmPurchaseRekap(core::AppContext& ctx) : ctx_(ctx) {}

void FrmPurchaseRekap::onLoad() {
    // print passes this caption to purchaseRecapPrint, so a changed text can change what is
    // printed.
    setWindowTitle(QStringLiteral("Purchase Report Summary"));
    auto* outer = new QVBoxLayout(this);
    auto* frame = named(new QGroupBox(QStringLiteral("Monthly Report"), this), "Frame1");
    outer->addWidget(frame);
    auto* g = new QGridLayout(frame);
    // Both boxes open on this fixed day and not on today, so the user has to set the range.
    const QDate designed(2003, 1, 27);
    DTPicker1 = controls::dateBox(frame, "DTPicker1", ctx_.clock, {.day = designed});
    DTPicker2 = controls::dateBox(frame, "DTPicker2", ctx_.clock, {.day = designed});
    Command2 = named(new QPushButton(QStringLiteral("&Print"), frame), "Command2");
    ProgressBar1 = named(new QProgressBar(frame), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    g->addWidget(named(new QLabel(QStringLiteral("Entry Date"), frame), "Label1"), 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("TO"), frame), "Label2"), 0, 2);
    g->addWidget(DTPicker2, 0, 3);
    g->addWidget(Command2, 0, 4, Qt::AlignLeft);
    g->addWidget(ProgressBar1, 1, 0, 1, 5);
    // The bar takes the spare width, past the dates and the Print button.
    g->setColumnStretch(4, 1);
    connect(Command2, &QPushButton::clicked, this, [this] { print(); });

    try {
        clearRecapSums(ctx_.db);
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The recap sums cannot be cleared.\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    }
    ProgressBar1->setValue(0);
}

void FrmPurchaseRekap::print() {
    const QDate from = controls::dateOf(*DTPicker1), to = controls::dateOf(*DTPicker2);
    try {
        storeRecapSums(ctx_.db, from, to, [this](int done, int of) {
            // A range of 0 to 0 would turn the bar into a busy indicator, so an empty run gets 0
            // to 1 and shows an empty bar. With 40 items, 10 done fills a quarter.
            ProgressBar1->setRange(0, std::max(of, 1));
            ProgressBar1->setValue(done);
        });
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The recap has not been made.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    // The caption names the recap; any other caption stores the sums only.
    if (const auto r = purchaseRecapPrint(windowTitle(), from, to)) (void)ctx_.reports.runReport(*r);
}

} // namespace purchasing

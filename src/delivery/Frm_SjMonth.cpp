/*
 * Collects a period and a customer code and runs the monthly delivery reports for them. Which
 * reports run depends on the window's caption as well as on the inputs, so the caption is working
 * data here and not just a title. The window keeps no results of its own.
 */
#include "delivery/Frm_SjMonth.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"
#include "delivery/DeliveryLists.h"
#include "lookup/Lookup.h"
#include "sales/ResultGrid.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace delivery {

using sales::named;

Frm_SjMonth::Frm_SjMonth(core::AppContext& ctx) : ctx_(ctx) {}

void Frm_SjMonth::onLoad() {
    setWindowTitle(QStringLiteral("Monthly D.O"));
    auto* g = new QGridLayout(this);
    const QDate today = ctx_.clock.today();
    // The period starts as the current month so far: opened on 17 May, it runs from 1 May to 17
    // May. Today is read once, so both dates come from the same day even around midnight.
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = QDate(today.year(), today.month(), 1)});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    // The box starts with "ALL", and preview() passes its text on unchanged.
    Txt_KdCust = named(new QLineEdit(QStringLiteral("ALL"), this), "Txt_KdCust");
    core::holdsColumn(*Txt_KdCust, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust")); // or "ALL"
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "Cmd_Browse");
    auto* run = named(new QPushButton(QStringLiteral("Preview"), this), "Command1");
    auto* exit = named(new QPushButton(QStringLiteral("E&xit"), this), "Cmd_Exit");
    g->addWidget(named(new QLabel(QStringLiteral("From"), this), "Label1"), 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("To"), this), "Label2"), 1, 0);
    g->addWidget(DTPicker2, 1, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Customer code"), this), "Label3"), 2, 0);
    // The "..." beside the code it looks up; the commands side by side.
    auto* customer = new QHBoxLayout;
    customer->addWidget(Txt_KdCust);
    customer->addWidget(browse);
    g->addLayout(customer, 2, 1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(run);
    commands->addWidget(exit);
    g->addLayout(commands, 3, 1);
    connect(browse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 114);
    });
    connect(run, &QPushButton::clicked, this, [this] { preview(); });
    connect(exit, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// Inputs are read when the button is pressed. The reports run in the order returned, and the first
// failure stops the rest, so a recap does not follow a list that could not be run.
void Frm_SjMonth::preview() {
    // The caption is read now: the opener sets it after the load.
    for (const auto& r :
         monthlyReports(windowTitle(), controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2), Txt_KdCust->text()))
        if (!ctx_.reports.runReport(r)) return;
}

} // namespace delivery

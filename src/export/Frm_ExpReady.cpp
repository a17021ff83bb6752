/*
 * Lists the ready rows, prints them and posts them as one packing list. load() fills the model
 * from the database, and final() takes the row ids back out of that model instead of querying
 * again, so what gets posted is the list as last loaded. posting_ covers the run from its first
 * step to its closing messages, and a posting ends in a fresh load() whether it succeeded or met a
 * database error.
 */
#include "export/Frm_ExpReady.h"

#include "controls/XP_ProgressBar.h"
#include "export/ExportPacking.h"
#include "platform/WindowShape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace exporting {

using sales::named;

namespace {
const QString kTitle = QStringLiteral("EXPORT READY DETAIL");
} // namespace

Frm_ExpReady::Frm_ExpReady(core::AppContext& ctx) : ctx_(ctx) {}

void Frm_ExpReady::onLoad() {
    setWindowTitle(kTitle);
    auto* top = new QVBoxLayout(this);
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(this, model_);
    top->addWidget(DataGrid1, 1);
    Cmd_View = named(new QPushButton(QStringLiteral("VIEW"), this), "Cmd_View");
    Cmd_Final = named(new QPushButton(QStringLiteral("FINAL"), this), "Cmd_Final");
    auto* commands = new QHBoxLayout;
    commands->addWidget(Cmd_View);
    commands->addWidget(Cmd_Final);
    top->addLayout(commands);
    Label1 = named(new QLabel(QStringLiteral("Deliver Detail"), this), "Label1");
    Label2 = named(new QLabel(QStringLiteral("Order Item - Product"), this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("Order Item Ready"), this), "Label3");
    mdpBar1 = named(new controls::XP_ProgressBar(this), "mdpBar1");
    mdpBar2 = named(new controls::XP_ProgressBar(this), "mdpBar2");
    mdpBar3 = named(new controls::XP_ProgressBar(this), "mdpBar3");
    CoolPgBar1 = named(new controls::XP_ProgressBar(this), "CoolPgBar1");
    // The progress of a posting shows below the buttons once FINAL starts;
    // its room is kept till then, so the list and the buttons stay put.
    auto* progress = new QGridLayout;
    const std::pair<QLabel*, controls::XP_ProgressBar*> bars[] = {
        {Label1, mdpBar1}, {Label2, mdpBar2}, {Label3, mdpBar3}};
    for (int i = 0; i < 3; ++i) {
        progress->addWidget(bars[i].first, i, 0);
        progress->addWidget(bars[i].second, i, 1);
    }
    progress->addWidget(CoolPgBar1, 3, 0, 1, 2);
    progress->setColumnStretch(1, 1);
    top->addLayout(progress);
    for (auto* b : {mdpBar1, mdpBar2, mdpBar3, CoolPgBar1})
        b->setMinimumHeight(14);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, Label2, Label3, mdpBar1, mdpBar2, mdpBar3, CoolPgBar1}) {
        platform::keepsRoomWhileHidden(*w);
        w->setVisible(false);
    }

    connect(Cmd_View, &QPushButton::clicked, this,
            [this] { (void)ctx_.reports.runReport(readyListReport()); }); // nothing follows
    connect(Cmd_Final, &QPushButton::clicked, this, [this] { final(); });
}

void Frm_ExpReady::onActivate() {
    load();
}

// Replaces the rows with a fresh reading. On a database error the model is emptied, so a later
// FINAL finds no ids and stops instead of working from a stale list.
void Frm_ExpReady::load() {
    try {
        model_->setResult(readyRows(ctx_.db));
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
    // Column 0 carries the row id that final() reads, so it is hidden from view but must stay
    // first in the result. The check covers a model left without columns.
    if (model_->columnCount() > 0) DataGrid1->setColumnHidden(0, true);
}

void Frm_ExpReady::final() {
    if (posting_) return; // a second click while posting posts nothing
    std::vector<qint64> ids;
    for (int r = 0; r < model_->rowCount(); ++r)
        ids.push_back(model_->cell(r, 0).toLongLong());
    if (ids.empty()) {
        ctx_.ui.message(QStringLiteral("There are no ready rows to post."), kTitle,
                        platform::Icon::Information);
        return;
    }
    // Set before any progress is shown and cleared only after the report and the messages, so a
    // click on FINAL handled in between returns at the top.
    posting_ = true;
    Cmd_Final->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, mdpBar1, CoolPgBar1})
        w->setVisible(true);
    const qint64 n = qint64(ids.size());
    // The bars run to the number of ids handed over and restart at 0, because the form can post
    // again while it stays open.
    for (auto* b : {mdpBar1, mdpBar2, mdpBar3, CoolPgBar1}) {
        b->setMax(n);
        b->setValue(0);
    }
    PackingResult res;
    bool ok = true;
    try {
        // The callback receives the count done so far and moves two of the bars during the
        // posting; the other two wait for the result.
        res = postPackingList(ctx_.db, ids, ctx_.clock.now(), [this](int done) {
            mdpBar1->setValue(done);
            CoolPgBar1->setValue(done);
        });
    } catch (const db::Error& e) {
        ok = false;
        ctx_.ui.message(
            db::clerkMessage(e,
                             QStringLiteral("The packing list has not been posted; nothing was changed.\n") +
                                 e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    }
    if (ok) {
        // With 5 ids of which 3 were posted, both bars stop at 3 of 5, and the kept rows make up
        // the gap.
        mdpBar2->setVisible(true);
        mdpBar3->setVisible(true);
        mdpBar2->setValue(res.posted);
        mdpBar3->setValue(res.posted);
        // Without a packing list number there is nothing to print.
        if (!res.packPo.isEmpty())
            (void)ctx_.reports.runReport(packingListReport(res.packPo)); // the last step
        if (!res.kept.empty())
            ctx_.ui.message(
                QStringLiteral("%1 ready row(s) were not posted: their export line is closed or their "
                               "product has no stock. They stay in the list.")
                    .arg(res.kept.size()),
                kTitle, platform::Icon::Information);
    }
    posting_ = false;
    Cmd_Final->setEnabled(true);
    load();
}

} // namespace exporting

/*
 * Shows the open work efforts of the current division in a one-column grid and hands the chosen id
 * back to the asking window. onLoad builds the controls, settles who the asker is and fills the
 * model; the grid's callback then records a choice in chosen_. ok reads that choice, closes the
 * list and only then delivers the id.
 */
#include "production/FrmProdutionList.h"

#include "controls/ButtonEx.h"
#include "lookup/Lookup.h"
#include "production/StageRules.h"

#include <QHeaderView>
#include <QStringListModel>
#include <QVBoxLayout>

namespace production {

FrmProdutionList::FrmProdutionList(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmProdutionList"));
}

void FrmProdutionList::ask(core::AppContext& ctx, QWidget& asker) {
    auto* f = ctx.windows.form<FrmProdutionList>(QStringLiteral("FrmProdutionList"));
    if (!f) return;
    f->setAsker(&asker);
    ctx.windows.showModal(f);
}

QStringList FrmProdutionList::ids() const {
    // The model exists only once onLoad has run; before that the list of ids is empty.
    return model_ ? model_->stringList() : QStringList();
}

void FrmProdutionList::onLoad() {
    setWindowTitle(QStringLiteral("Work Effort List"));
    auto* v = new QVBoxLayout(this);
    model_ = new QStringListModel(this);
    DataGrid1 = new controls::PickGrid(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(model_);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    CmdOK = new controls::ButtonEx(QStringLiteral("&OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setMinimumHeight(28);
    v->addWidget(DataGrid1);
    v->addWidget(CmdOK, 0, Qt::AlignRight);
    setFixedClientTwips(4200, 5400);

    // An asker already set wins. Otherwise the last shown form is taken, unless that is this list
    // itself, which must not become its own asker.
    if (!asker_) {
        const auto shown = ctx_.windows.shownForms();
        if (!shown.empty() && shown.back() != this) asker_ = shown.back();
    }
    // A failed read is reported and leaves the model without rows, so OK then closes the list
    // without delivering anything.
    try {
        model_->setStringList(openWorkEfforts(ctx_.db, ctx_.session.CurrentDivisionID));
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(dbError, QStringLiteral("The list of open work efforts cannot be read.")), {},
            platform::Icon::Exclamation);
    }
    model_->setHeaderData(0, Qt::Horizontal, QStringLiteral("WorkEffortID"));

    // Only a row the user chose is handed over, never the row the grid's focus lands on.
    DataGrid1->onChosen = [this](int row) { chosen_ = model_->data(model_->index(row, 0)).toString(); };
    connect(CmdOK, &QAbstractButton::clicked, this, &FrmProdutionList::ok);
}

void FrmProdutionList::ok() {
    if (chosen_.isEmpty())
        ctx_.ui.message(QStringLiteral("No Code Selected..!"), {}, platform::Icon::Exclamation);
    // Everything needed later is copied before unloadForm, so the delivery reads no member of a
    // closed window. With three rows and none chosen, the message appears and an empty id is
    // delivered; with no rows, the asker's box stays untouched.
    const bool listed = model_->rowCount() > 0;
    const QString id = chosen_;
    // QPointer turns null if the asker is destroyed while the list closes, and the check below
    // then skips the delivery.
    QPointer<QWidget> asker = asker_;
    unloadForm();
    if (!listed || !asker) return;
    // An empty choice empties the asker's id box, which clears that window.
    lookup::LookupAnswer a;
    a.value = id;
    a.line = id;
    a.box = QStringLiteral("TxtWorkEffortID");
    if (auto* l = dynamic_cast<lookup::LookupAsker*>(asker.data()))
        l->lookupAnswer(a);
    else
        lookup::deliver(*asker, a);
}

} // namespace production

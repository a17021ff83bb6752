/*
 * Lists delivery orders by a search condition and records the return of the one the user presses
 * Enter on. Each search builds a ReturnSearch and passes it to list(), which keeps it in shown_ so
 * that the same condition can be run again after a return is recorded. Enter reaches
 * recordReturnOfCurrent() through the event filter on the grid. The print stands apart from this:
 * it depends on the two dates alone.
 */
#include "delivery/FrmSOrderDeliveryBack.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "db/RowAsRead.h"
#include "delivery/DeliveryLists.h"
#include "sales/ResultGrid.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace delivery {

// Only the context is stored here. The widget and model pointers stay null until onLoad() creates
// them, so no other method may run before it.
FrmSOrderDeliveryBack::FrmSOrderDeliveryBack(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderDeliveryBack::onLoad() {
    setWindowTitle(QStringLiteral("Control D.O"));
    auto* g = new QGridLayout(this);
    TxtDeliveryNo = sales::named(new QLineEdit(this), "TxtDeliveryNo");
    TxtCompany = sales::named(new QLineEdit(this), "TxtCompany");
    // A D.O number, and the PO the list is searched by.
    core::holdsColumn(*TxtDeliveryNo, QStringLiteral("SOrderDeliveryDetail"),
                      QStringLiteral("DeliverableID"));
    core::holdsColumn(*TxtCompany, QStringLiteral("SOrder"), QStringLiteral("PO"));
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = ctx_.clock.today()});
    Command1 = sales::named(new QPushButton(QStringLiteral("OK"), this), "Command1");
    CmdOk = sales::named(new controls::ButtonEx(QStringLiteral("Print"), this), "CmdOk");
    CmdOk->setMinimumHeight(28);
    model_ = new sales::ResultModel(this);
    DataGrid1 = sales::listGrid(this, model_);

    g->addWidget(sales::named(new QLabel(QStringLiteral("D.O Number"), this), "Label1"), 0, 0);
    g->addWidget(sales::named(new QLabel(QStringLiteral("PO Number"), this), "Label2"), 0, 1);
    g->addWidget(sales::named(new QLabel(QStringLiteral("From"), this), "Label3"), 0, 2);
    g->addWidget(sales::named(new QLabel(QStringLiteral("To"), this), "Label4"), 0, 3);
    g->addWidget(TxtDeliveryNo, 1, 0);
    g->addWidget(TxtCompany, 1, 1);
    g->addWidget(DTPicker1, 1, 2);
    g->addWidget(DTPicker2, 1, 3);
    g->addWidget(Command1, 1, 4);
    g->addWidget(DataGrid1, 2, 0, 1, 6);
    g->addWidget(CmdOk, 3, 5, Qt::AlignRight); // its caption's width, at the list's right end
    setTabOrder(DataGrid1, CmdOk); // the print button below the list
    g->setColumnStretch(5, 1);
    resize(820, 500);

    // Enter in this box searches by number alone: the PO and the dates are left at their defaults,
    // whatever the other boxes hold. The PO box works the same way with its own kind.
    connect(TxtDeliveryNo, &QLineEdit::returnPressed, this, [this] {
        ReturnSearch s;
        s.kind = ReturnSearch::Kind::Number;
        s.number = TxtDeliveryNo->text();
        list(s);
    });
    connect(TxtCompany, &QLineEdit::returnPressed, this, [this] {
        ReturnSearch s;
        s.kind = ReturnSearch::Kind::Po;
        s.po = TxtCompany->text();
        list(s);
    });
    connect(Command1, &QAbstractButton::clicked, this, [this] { okSearch(); });
    connect(CmdOk, &QAbstractButton::clicked, this, [this] { print(); });
    // Brings the grid's key presses to this window, where filterEvent() picks out Enter.
    DataGrid1->installEventFilter(this);

    list(ReturnSearch{});
    // The width is set after the first list, once the model has received its columns.
    DataGrid1->setColumnWidth(3, platform::twipsToPixels(2000));
}

// The condition is remembered before the query runs, so after a failure it is still the latest
// search that gets repeated, not the one before it. On an error the list is emptied, so no row of
// the earlier search can be recorded by mistake.
void FrmSOrderDeliveryBack::list(const ReturnSearch& s) {
    shown_ = s;
    try {
        model_->setResult(returnList(ctx_.db, s));
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Control D.O"), platform::Icon::Exclamation);
    }
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, 0));
}

// Unlike Enter in a single box, this passes number, PO and both dates together, under the Dates
// kind.
void FrmSOrderDeliveryBack::okSearch() {
    ReturnSearch s;
    s.kind = ReturnSearch::Kind::Dates;
    s.number = TxtDeliveryNo->text();
    s.po = TxtCompany->text();
    s.from = controls::dateOf(*DTPicker1);
    s.to = controls::dateOf(*DTPicker2);
    list(s);
}

bool FrmSOrderDeliveryBack::filterEvent(QObject* o, QEvent* e) {
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here, so the table does not handle the key as well; other events go on to the base
        // class.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            recordReturnOfCurrent();
            return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

// The question comes before anything is written, and the date recorded is today's, not one from
// the pickers. The list is loaded again whatever the answer or outcome, so it also picks up what
// other users have changed.
void FrmSOrderDeliveryBack::recordReturnOfCurrent() {
    if (model_->rowCount() == 0) return;
    const QModelIndex cur = DataGrid1->currentIndex();
    // Column 0 of the result must hold the D.O number, as it is the key passed to recordReturn().
    // Without a current cell the first row is taken.
    const QString no = model_->cell(cur.isValid() ? cur.row() : 0, 0).toString();
    if (ctx_.ui.message(QStringLiteral("Surat jalan Sudah Kembali..? "), {}, platform::Icon::Question,
                        platform::Buttons::YesNo) == platform::Answer::Yes) {
        try {
            // Listed as still out, but another user may have recorded it since.
            if (!recordReturn(ctx_.db, no, ctx_.clock.today()))
                ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this D.O"), false),
                                QStringLiteral("Control D.O"), platform::Icon::Exclamation);
        } catch (const db::Error& e) {
            ctx_.ui.message(e.message(), QStringLiteral("Control D.O"), platform::Icon::Exclamation);
        }
    }
    // Only the row number is carried over the reload, because a model index must not be used after
    // the model has been refilled. The number is then limited to the new last row: with five rows
    // and the last one (4) recorded and gone, min(4, 3) selects row 3. If the list comes back
    // empty nothing is selected.
    const int row = cur.isValid() ? cur.row() : 0;
    list(shown_);
    if (model_->rowCount() > 0)
        DataGrid1->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
}

// The period is read from the pickers at this moment. The number, the PO and the search now in the
// grid have no effect on what is printed.
void FrmSOrderDeliveryBack::print() {
    // The print is the command's last step.
    (void)ctx_.reports.runReport(
        returnedDeliveriesPrint(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2)));
}

} // namespace delivery

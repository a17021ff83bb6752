/*
 * Lists delivery order lines in one grid and starts the reports and windows that belong to them.
 * The number box, the customer box, the period search and the opening list each hand a query to
 * list(), which runs it at once, fills the shared model and chooses the columns to hide. view()
 * and packingList() work from the input boxes rather than from the rows on screen, while
 * openBoxes() needs a current row whose result has a "No" column.
 */
#include "delivery/FrmSOrderDeliveryAll.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "delivery/DeliveryLists.h"
#include "delivery/ListGrid.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace delivery {

using sales::named;

namespace {
const QStringList kNoneHidden;
const QStringList kOneDeliveryHidden{QStringLiteral("No"), QStringLiteral("TglCetak")};
const QStringList kDateRangeHidden{QStringLiteral("TglCetak")};
} // namespace

FrmSOrderDeliveryAll::FrmSOrderDeliveryAll(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderDeliveryAll::onLoad() {
    setWindowTitle(QStringLiteral("Order Delivery All"));
    auto* g = new QGridLayout(this);
    TxtDeliveryNo = named(new QLineEdit(this), "TxtDeliveryNo");
    TxtCompany = named(new QLineEdit(this), "TxtCompany");
    // A D.O number; a customer code, or the PO the period's list is searched by.
    core::holdsColumn(*TxtDeliveryNo, QStringLiteral("SOrderDeliveryDetail"),
                      QStringLiteral("DeliverableID"));
    core::holdsColumn(*TxtCompany, QStringLiteral("SOrder"), QStringLiteral("PO"));
    // The pickers start where the window was designed; the user picks the period.
    const QDate start(2003, 2, 27);
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = start});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = start});
    Command1 = named(new controls::ButtonEx(QStringLiteral("OK"), this), "Command1");
    CmdOk = named(new controls::ButtonEx(QStringLiteral("View"), this), "CmdOk");
    Cmd_PackingList =
        named(new controls::ButtonEx(QStringLiteral("Print Packing List"), this), "Cmd_PackingList");
    model_ = new CaptionedModel(this);
    DataGrid1 = sales::listGrid(this, model_);
    DataGrid1->setMinimumHeight(380);

    g->addWidget(named(new QLabel(QStringLiteral("D.O Number"), this), "Label1"), 0, 0);
    g->addWidget(TxtDeliveryNo, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Customer Code"), this), "Label2"), 0, 2);
    g->addWidget(TxtCompany, 0, 3);
    g->addWidget(named(new QLabel(QStringLiteral("From"), this), "Label3"), 1, 0);
    g->addWidget(DTPicker1, 1, 1);
    g->addWidget(named(new QLabel(QStringLiteral("To"), this), "Label4"), 1, 2);
    g->addWidget(DTPicker2, 1, 3);
    g->addWidget(Command1, 1, 4);
    g->addWidget(CmdOk, 1, 5);
    g->addWidget(Cmd_PackingList, 1, 6, Qt::AlignLeft);
    g->addWidget(DataGrid1, 2, 0, 1, 7);
    // The list takes the spare width, past the captions, boxes and buttons.
    g->setColumnStretch(6, 1);

    // Each change of the text runs the query again, so typing 123 by hand queries for 1, 12 and
    // 123. Enter repeats the search for a number that has not changed, which textChanged alone
    // would not do.
    connect(TxtDeliveryNo, &QLineEdit::textChanged, this, [this] { showOneDelivery(); });
    connect(TxtDeliveryNo, &QLineEdit::returnPressed, this, [this] { showOneDelivery(); });
    connect(TxtCompany, &QLineEdit::returnPressed, this, [this] {
        const QString text = TxtCompany->text();
        list([this, text] { return customerList(ctx_.db, text); }, kNoneHidden);
    });
    // The four inputs are read at the click and copied into the query, so the period search
    // combines number, PO and both dates as they stood then.
    connect(Command1, &QAbstractButton::clicked, this, [this] {
        const QString conId = TxtDeliveryNo->text(), po = TxtCompany->text();
        const QDate from = controls::dateOf(*DTPicker1), to = controls::dateOf(*DTPicker2);
        list([=, this] { return dateRangeList(ctx_.db, conId, po, from, to); }, kDateRangeHidden);
    });
    connect(CmdOk, &QAbstractButton::clicked, this, [this] { view(); });
    connect(Cmd_PackingList, &QAbstractButton::clicked, this, [this] { packingList(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { openBoxes(); });

    // This comes last because list() uses both the model and the grid, which must exist by now.
    list([this] { return openingList(ctx_.db); }, kNoneHidden);
}

// The grid lets go of the model before the window goes. Detaching does not delete the model, which
// the view never owned.
bool FrmSOrderDeliveryAll::onUnload() {
    DataGrid1->setModel(nullptr);
    return true;
}

// A failed query empties the model and shows the error, so rows of an earlier search are not taken
// for the answer to this one. The query runs inside the try block, which is why callers pass a
// function and not a finished result.
void FrmSOrderDeliveryAll::list(const std::function<db::Result()>& query, const QStringList& hidden) {
    try {
        model_->setResult(query());
    } catch (const db::Error& e) {
        model_->clear();
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
    const db::Result& r = model_->result();
    // Every column is set, to shown as well as to hidden, because the grid is reused: "TglCetak",
    // hidden by a period search, has to reappear when the next list does not hide it.
    for (int c = 0; c < r.columnCount(); ++c)
        DataGrid1->setColumnHidden(c, hidden.contains(r.columns.at(c), Qt::CaseInsensitive));
    // With two or more columns the current cell is in column 1, otherwise in column 0. An empty
    // list gets no current cell from here.
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, r.columnCount() > 1 ? 1 : 0));
}

void FrmSOrderDeliveryAll::showOneDelivery() {
    const QString no = TxtDeliveryNo->text();
    list([this, no] { return oneDeliveryList(ctx_.db, no); }, kOneDeliveryHidden);
}

void FrmSOrderDeliveryAll::view() {
    // The reports run in the order they are returned, and the first one that fails ends the run,
    // so the later ones are not started.
    for (const auto& r : deliveryListReports(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                                             TxtDeliveryNo->text(), TxtCompany->text()))
        if (!ctx_.reports.runReport(r)) return;
}

// The lines are first stored under this run's key and counted, and the report starts only when the
// count is not zero. The D.O number comes from the text box, whichever row is current in the grid.
void FrmSOrderDeliveryAll::packingList() {
    int lines = 0;
    try {
        lines = fillPackingList(ctx_.db, ctx_.runKey, TxtDeliveryNo->text());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    // An empty sheet on the printer helps nobody: say so instead.
    if (lines == 0) {
        ctx_.ui.message(QStringLiteral("No data"), {}, platform::Icon::Information);
        return;
    }
    (void)ctx_.reports.runReport(packingListReport()); // the last step: a failure has been shown
}

void FrmSOrderDeliveryAll::openBoxes() {
    // Only the opening list and the list of one D.O carry the line's No.
    const int col = model_->result().column(QStringLiteral("No"));
    // The current cell decides the line, since the double-click handler does not pass on the index
    // it receives. A missing "No" column, no current cell or a null number ends the call without a
    // message.
    const QModelIndex at = DataGrid1->currentIndex();
    if (col < 0 || !at.isValid()) return;
    const QVariant no = model_->cell(at.row(), col);
    if (no.isNull()) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSOrdDelBox"));
    if (!f) return;
    // Both values must be set before showModal(). The second is the text of the number box, so it
    // is empty when a line is opened from the opening list with nothing typed.
    f->presetVariable("NoDel", no.toString());
    f->presetVariable("StrDeliverID", TxtDeliveryNo->text());
    ctx_.windows.showModal(f);
}

} // namespace delivery

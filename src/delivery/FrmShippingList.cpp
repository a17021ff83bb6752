/*
 * Shows how free stock is shared among open order lines, and lets the user hide a line or change
 * its figure. OK works in two steps: fillTmp() computes the rows and stores them under this run's
 * key, then fillGrid() reads back those up to the picked date. F4 and F5 act on the stored row of
 * the current line and load the grid again without computing anew. The PO search is visible only
 * while the grid has rows, and it also reloads before it looks.
 */
#include "delivery/FrmShippingList.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"
#include "delivery/ListGrid.h"
#include "delivery/ShippingList.h"
#include "platform/ControlWidths.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace delivery {

using sales::named;

namespace {
// The order must match the SELECT in shippingListRows(), because cells, captions and widths are
// all addressed by these numbers. A column added to the query in the middle needs its entry at the
// same place here.
enum Column {
    ColNo,
    ColDue,
    ColPo,
    ColCust,
    ColProduct,
    ColConId,
    ColColor,
    ColQty,
    ColDeliver,
    ColTmp,
    ColStatus
};
const QString kTitle = QStringLiteral("Shipping List");
} // namespace

FrmShippingList::FrmShippingList(core::AppContext& ctx) : ctx_(ctx) {}

void FrmShippingList::onLoad() {
    setWindowTitle(kTitle);
    auto* g = new QGridLayout(this);
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    Command2 = named(new QPushButton(QStringLiteral("&OK"), this), "Command2");
    Command1 = named(new QPushButton(QStringLiteral("&PRINT"), this), "Command1");
    model_ = new CaptionedModel(this);
    DataGrid1 = sales::listGrid(this, model_);
    DataGrid1->setMinimumHeight(400);
    // The list comes with OK: a day, a PO, a customer's company, a product with its
    // ConID and colour, and the quantities.
    {
        using platform::sampleValue;
        using platform::ValueKind;
        platform::reserveColumns(*DataGrid1,
                                 {{QStringLiteral("Dlv date"), sampleValue(ValueKind::DateTime)},
                                  {QStringLiteral("PO"), sampleValue(ValueKind::Code, 16)},
                                  {QStringLiteral("Cust Name"), sampleValue(ValueKind::Code, 20)},
                                  {QStringLiteral("ProductID"), sampleValue(ValueKind::Code, 8)},
                                  {QStringLiteral("ConID"), sampleValue(ValueKind::Code, 6)},
                                  {QStringLiteral("Color"), sampleValue(ValueKind::Code, 6)},
                                  {QStringLiteral("Quantity"), sampleValue(ValueKind::Number)},
                                  {QStringLiteral("Deliver"), sampleValue(ValueKind::Number)},
                                  {QStringLiteral("Stock Dist"), sampleValue(ValueKind::Number)}});
    }
    // F4 and F5 are caught on the grid only, so they do nothing while the focus is in the date or
    // search box.
    DataGrid1->installEventFilter(this);
    TxtPO = named(new QLineEdit(this), "TxtPO");
    Label3 = named(new QLabel(QStringLiteral("Find PO"), this), "Label3");
    core::holdsColumn(*TxtPO, QStringLiteral("SOrder"), QStringLiteral("PO"));
    // The search shows once the list has rows: its room is kept until then.
    TxtPO->setVisible(false);
    Label3->setVisible(false);
    platform::keepsRoomWhileHidden(*TxtPO);
    platform::keepsRoomWhileHidden(*Label3);
    // The date and its commands side by side, whatever the legend under them takes.
    auto* commands = new QHBoxLayout;
    commands->addWidget(DTPicker1);
    commands->addWidget(Command2);
    commands->addWidget(Command1);
    g->addLayout(commands, 0, 0, 1, 3);
    g->addWidget(Label3, 0, 4);
    g->addWidget(TxtPO, 0, 5);
    g->addWidget(DataGrid1, 1, 0, 1, 6);
    g->addWidget(
        named(new QLabel(QStringLiteral("F4 = for not display on the Sihpping List"), this), "Label4"), 2, 0,
        1, 3);
    g->addWidget(named(new QLabel(QStringLiteral("F5 = for change Distribution Stock"), this), "Label1"), 2,
                 3, 1, 3);
    g->setColumnStretch(3, 1);
    // The search box and the list share the rest of the spare width.
    g->setColumnStretch(5, 1);

    connect(Command2, &QPushButton::clicked, this, [this] {
        // The rows must be stored before they are read. If storing fails, its message is shown and
        // fillGrid() still runs, on whatever rows this run's key has.
        fillTmp();
        fillGrid();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        (void)ctx_.reports.runReport(shippingListReport()); // the last step: a failure has been shown
    });
    connect(TxtPO, &QLineEdit::returnPressed, this, [this] { findPo(); });
}

bool FrmShippingList::filterEvent(QObject* o, QEvent* e) {
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F4) {
            hideLine();
            return true;
        }
        if (key == Qt::Key_F5) {
            overrideLine();
            return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

// Computing again replaces the stored rows of this run, so lines hidden with F4 and figures typed
// with F5 are lost at the next OK.
void FrmShippingList::fillTmp() {
    try {
        fillShippingList(ctx_.db, ctx_.runKey, controls::dateOf(*DTPicker1));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
}

bool FrmShippingList::fillGrid() {
    // The search is hidden first and shown again only at the end, so it stays hidden on every path
    // that leaves the grid empty.
    TxtPO->setVisible(false);
    Label3->setVisible(false);
    db::Result rows;
    try {
        rows =
            shippingListRows(ctx_.db, ctx_.runKey, controls::dateOf(*DTPicker1)); // the cut-off as picked now
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
    // A failed query leaves rows empty as well, so after its error message it takes this same path
    // and the caller gets false.
    if (rows.empty()) {
        model_->clear();
        ctx_.ui.message(QStringLiteral("No data"), {}, platform::Icon::None, platform::Buttons::Ok);
        return false;
    }
    model_->setResult(std::move(rows));
    // Columns not named here keep the names from the query, such as ProductID and Color.
    model_->setCaptions({{ColDue, QStringLiteral("Dlv date")},
                         {ColPo, QStringLiteral("PO")},
                         {ColCust, QStringLiteral("Cust Name")},
                         {ColDeliver, QStringLiteral("Deliver")},
                         {ColTmp, QStringLiteral("Stock Dist")}});
    // No is hidden but still read by currentNo(), as the key of the row to update.
    DataGrid1->setColumnHidden(ColNo, true);
    DataGrid1->setColumnHidden(ColStatus, true);
    const std::pair<int, int> widths[] = {{ColDue, 1200},  {ColPo, 1500}, {ColCust, 1700}, {ColProduct, 1000},
                                          {ColConId, 600}, {ColQty, 800}, {ColTmp, 800}};
    for (const auto& [col, twips] : widths)
        DataGrid1->setColumnWidth(col, platform::twipsToPixels(twips));
    // The current cell goes to the first visible column, since ColNo is hidden. F4 and F5 then
    // have a line to act on at once.
    DataGrid1->setCurrentIndex(model_->index(0, ColDue));
    TxtPO->setVisible(true);
    Label3->setVisible(true);
    return true;
}

// Callers take a negative value as no line and stop, so this relies on stored numbers not being
// negative.
qint64 FrmShippingList::currentNo() const {
    const QModelIndex at = DataGrid1->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0) return -1;
    return model_->cell(at.row(), ColNo).toLongLong();
}

// The line is only marked in the stored rows, and the reload then leaves it out. The order itself
// is not changed, and the shares of the other lines stay as they were computed. After an error the
// grid is left alone.
void FrmShippingList::hideLine() {
    const qint64 no = currentNo();
    if (no < 0) return;
    try {
        hideShippingLine(ctx_.db, ctx_.runKey, no);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    fillGrid();
}

void FrmShippingList::overrideLine() {
    const qint64 no = currentNo();
    if (no < 0) return;
    // The PO is read before the update because fillGrid() replaces the rows and moves the current
    // cell to the top.
    const int row = DataGrid1->currentIndex().row();
    const QString po = model_->cell(row, ColPo).toString();
    const std::optional<QString> answer =
        ctx_.ui.input(QStringLiteral("Input Distribution Stock !"), QStringLiteral("Mirta"),
                      model_->data(model_->index(row, ColTmp)).toString());
    // Cancel and an emptied box both leave the line as it is, without a message.
    if (!answer || answer->isEmpty()) return;
    const std::optional<double> value = parseDistribution(*answer);
    if (!value) {
        // Text is no figure: the line keeps the one it has.
        ctx_.ui.message(QStringLiteral("Distribution Stock must be a number."), QStringLiteral("Mirta"),
                        platform::Icon::Exclamation);
        return;
    }
    try {
        setDistribution(ctx_.db, ctx_.runKey, no, *value);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    // The exact search lands on the first row with this PO, which may be another line when the PO
    // has several.
    if (fillGrid()) moveToPo(po, true);
}

// The reload applies the date picked now, but the shares are those computed at the last OK.
void FrmShippingList::findPo() {
    const QString text = TxtPO->text();
    if (fillGrid()) moveToPo(text, false);
}

// Finds the first matching row from the top, ignoring case. A partial search for "12" stops at
// "PO-0123", while an exact one needs the whole text; an empty partial search matches the first
// row. When an exact search finds nothing, the current cell stays where fillGrid() put it.
void FrmShippingList::moveToPo(const QString& text, bool exact) {
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString po = model_->cell(r, ColPo).toString();
        if (exact ? po.compare(text, Qt::CaseInsensitive) == 0 : po.contains(text, Qt::CaseInsensitive)) {
            DataGrid1->setCurrentIndex(model_->index(r, ColPo));
            return;
        }
    }
    if (!exact) {
        // No row holds it: the grid keeps its rows and has no current row.
        DataGrid1->selectionModel()->clear();
        DataGrid1->setCurrentIndex({});
    }
}

} // namespace delivery

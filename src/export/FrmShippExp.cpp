/*
 * Shows the export shipping list beside the month's targets and actuals. FillTMP() rebuilds the
 * run's stored list for the chosen date and FillGrid() reads it into the grid, so after a change
 * of date both are needed, in that order. The F3, F4 and F5 keys change stored data through the
 * row's NO and then call FillGrid() alone, since a rebuild would undo F4 and F5. A double click
 * opens the ready window for the row's export line, and month() refreshes the targets, actuals and
 * bars on each activation.
 */
#include "export/FrmShippExp.h"
#include "controls/DateBox.h"
#include "db/RowAsRead.h"

#include "controls/Holds.h"
#include "delivery/ListGrid.h"
#include "export/ExportShipping.h"
#include "platform/ControlWidths.h"
#include "platform/WindowShape.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace exporting {

using sales::named;

namespace {

const QString kKestrova = QStringLiteral("Kestrova");
constexpr int kBarTwips = 1350; // 100% of a target

QLineEdit* figure(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QString plain(double v) {
    return util::decimalText(v, 2);
}

// A ratio of 0.875 gives "87.50%". An absent ratio gives an empty text, so that a missing target
// is not shown as 0%.
QString percent(const std::optional<double>& ratio) {
    return ratio ? QString::number(*ratio * 100, 'f', 2) + QLatin1Char('%') : QString();
}

// A ratio of 0.8 gives 0.8 * 1350 = 1080 twips. A ratio of 3.1 is held at 2.5, or 3375 twips, the
// length of the track; a negative or absent one gives no bar.
void setBar(QFrame* bar, const std::optional<double>& ratio) {
    const double twips = ratio ? std::clamp(*ratio, 0.0, 2.5) * kBarTwips : 0;
    bar->setFixedWidth(platform::twipsToPixels(int(twips)));
}

} // namespace

FrmShippExp::FrmShippExp(core::AppContext& ctx) : ctx_(ctx) {}

void FrmShippExp::onLoad() {
    setWindowTitle(QStringLiteral("Shipping List Exp"));
    auto* top = new QVBoxLayout(this);
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    Command2 = named(new QPushButton(QStringLiteral("&OK"), this), "Command2");
    Command1 = named(new QPushButton(QStringLiteral("&PRINT"), this), "Command1");
    CmdFinal = named(new QPushButton(QStringLiteral("Final"), this), "CmdFinal");
    Cmd_View = named(new QPushButton(QStringLiteral("View detail"), this), "Cmd_View");
    // Besides showing the number, this label is where the window keeps it: packingListNumber()
    // reads its text for the ready window.
    LblPackPO = named(new QLabel(this), "LblPackPO");
    core::holdsColumn(*LblPackPO, QStringLiteral("SOrderDeliverableEXP"), QStringLiteral("PackPO"));
    TxtPO = named(new QLineEdit(this), "TxtPO");
    TxtPO->setMaxLength(30); // a customer's PO
    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{DTPicker1, Command2, Command1, CmdFinal, Cmd_View})
        commands->addWidget(w);
    commands->addSpacing(24);
    commands->addWidget(named(new QLabel(QStringLiteral("PO"), this), "Label2"));
    commands->addWidget(LblPackPO);
    top->addLayout(commands);
    auto* find = new QHBoxLayout;
    find->addWidget(named(new QLabel(QStringLiteral("Find PO"), this), "Label3"));
    find->addWidget(TxtPO);
    top->addLayout(find);

    // The list takes the room; the month stands beside it.
    auto* middle = new QHBoxLayout;
    model_ = new delivery::CaptionedModel(this);
    DataGrid1 = sales::listGrid(this, model_);
    // The function keys are caught on the grid in filterEvent(), so they act only while the list
    // has the focus, not while a PO or date is typed.
    DataGrid1->installEventFilter(this);
    // The list opens as wide as its first rows will need: the due day with
    // its time, the PO, code, length, colour, ordered and free cones, the line.
    using platform::sampleValue;
    using platform::ValueKind;
    platform::reserveColumns(*DataGrid1,
                             {{QStringLiteral("SchedDel"), sampleValue(ValueKind::DateTime)},
                              {QStringLiteral("PO"), sampleValue(ValueKind::Code, 12)},
                              {QStringLiteral("Code"), sampleValue(ValueKind::Code, 4)},
                              {QStringLiteral("panjang"), sampleValue(ValueKind::Code, 5)},
                              {QStringLiteral("Color"), sampleValue(ValueKind::Code, 6)},
                              {QStringLiteral("Quantity"), sampleValue(ValueKind::Code, 6)},
                              {QStringLiteral("STOCK"), sampleValue(ValueKind::Code, 6)},
                              {QStringLiteral("OrderItemSeqID"), sampleValue(ValueKind::Code, 6)}});
    middle->addWidget(DataGrid1, 1);

    // Targets and actuals beside the list.
    auto* side = new QVBoxLayout;
    auto* target = named(new QGroupBox(QStringLiteral("Target"), this), "Frame1");
    auto* t = new QGridLayout(target);
    // The boxes count from 0 and the columns from 1: Txt_Mg[0] stands for Mg1, Txt_Mg[3] for Mg4,
    // in the same order as MonthFigures::mg.
    for (int i = 0; i < 4; ++i) {
        t->addWidget(new QLabel(QString::number(i + 1), target), i, 0);
        Txt_Mg[i] = figure(target, QStringLiteral("Txt_Mg%1").arg(i + 1).toLatin1().constData());
        core::holdsColumn(*Txt_Mg[i], QStringLiteral("TargetEXP"), QStringLiteral("Mg%1").arg(i + 1));
        t->addWidget(Txt_Mg[i], i, 1);
    }
    side->addWidget(target);
    Txt_ReadyCones = figure(this, "Txt_ReadyCones");
    Txt_ReadyKG = figure(this, "Txt_ReadyKG");
    Txt_BlnCone = figure(this, "Txt_BlnCone");
    Txt_BlnKg = figure(this, "Txt_BlnKg");
    for (QLineEdit* e : {Txt_ReadyCones, Txt_ReadyKG, Txt_BlnCone, Txt_BlnKg})
        platform::holdsFigure(*e, platform::Figure::Quantity);
    // A figure and its unit.
    auto actual = [this, side](QLineEdit* box, const char* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(QLatin1String(unit), this));
        side->addLayout(row);
    };
    // Each bar grows inside a track as long as its longest (250 % of a
    // target), its percentage beside the track: a figure moves nothing
    // around it.
    auto bar = [this, side](QFrame*& shape, const char* name, QLabel*& percent, const char* percentName) {
        auto* track = new QWidget(this);
        // 2.5 * 1350 = 3375 twips. The factor has to match the upper limit in setBar(), or a long
        // bar would be cut off at the end of its track.
        track->setFixedSize(platform::twipsToPixels(int(2.5 * kBarTwips)), 12);
        // A child of the track but in no layout, so setBar() can change its width without the
        // layout stretching it back.
        shape = named(new QFrame(track), name);
        shape->setFrameShape(QFrame::Box);
        shape->setStyleSheet(QStringLiteral("background: #2f6fd0"));
        shape->setFixedSize(0, 12);
        percent = named(new QLabel(this), percentName);
        platform::holdsFigure(*percent, platform::Figure::Percent);
        auto* row = new QHBoxLayout;
        row->addWidget(track);
        row->addWidget(percent);
        side->addLayout(row);
    };
    side->addWidget(
        named(new QLabel(QStringLiteral("Actual on this week         ( Ready )"), this), "Pendapatan"));
    actual(Txt_ReadyCones, "Cn");
    actual(Txt_ReadyKG, "Kg");
    // The numbering runs against the order on screen: Shape2 and LblPersen2 show the ready figures
    // against Mg1, while Shape1 and Lbl_Persen1 below show the month against all four targets.
    bar(Shape2, "Shape2", LblPersen2, "LblPersen2");
    side->addWidget(named(new QLabel(QStringLiteral("Actual on this month"), this), "PendapatanBln"));
    actual(Txt_BlnCone, "Cn");
    actual(Txt_BlnKg, "Kg");
    bar(Shape1, "Shape1", Lbl_Persen1, "Lbl_Persen1");
    // The scale under the bars, each mark where a bar of that many percent ends.
    auto* scale = new QWidget(this);
    scale->setFixedSize(platform::twipsToPixels(int(2.5 * kBarTwips)), fontMetrics().height());
    for (const int percent : {100, 200, 250}) {
        auto* mark = new QLabel(QString::number(percent) + QLatin1Char('%'), scale);
        mark->adjustSize();
        // The marks end at 1350, 2700 and 3375 twips, the same measure setBar() uses. Each text
        // ends at its mark, and the lower limit of 0 keeps a wide one from starting outside the
        // scale.
        const int end = platform::twipsToPixels(kBarTwips * percent / 100);
        mark->move(std::max(0, end - mark->width()), 0);
    }
    side->addWidget(scale);
    side->addStretch(1);
    middle->addLayout(side);
    top->addLayout(middle, 1);

    // The keys of the list, and its totals.
    Txt_TotalCn = figure(this, "Txt_TotalCn");
    Txt_Kg = figure(this, "Txt_Kg");
    platform::holdsFigure(*Txt_TotalCn, platform::Figure::Quantity);
    platform::holdsFigure(*Txt_Kg, platform::Figure::Quantity);
    auto* bottom = new QGridLayout;
    bottom->addWidget(named(new QLabel(QStringLiteral("F3 = for change Delivery Date"), this), "Label5"), 0,
                      0);
    bottom->addWidget(
        named(new QLabel(QStringLiteral("F4 = for not display on the Sihpping List"), this), "Label4"), 1, 0);
    bottom->addWidget(
        named(new QLabel(QStringLiteral("F5 = for change Stock  (not change the stock master)"), this),
              "Label1"),
        2, 0);
    bottom->addWidget(Txt_TotalCn, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Cn"), this), 0, 2);
    bottom->addWidget(Txt_Kg, 1, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Kg"), this), 1, 2);
    top->addLayout(bottom);

    // A rebuild starts the list anew: rows hidden with F4 can come back, and stock typed with F5
    // gives way to the computed stock.
    connect(Command2, &QPushButton::clicked, this, [this] {
        FillTMP();
        FillGrid();
    });
    // Prints the list as last built. A date picked without pressing OK moves only the day at which
    // the print is cut; it does not rebuild the rows.
    connect(Command1, &QPushButton::clicked, this, [this] {
        (void)ctx_.reports.runReport(
            exportShippingListReport(controls::dateOf(*DTPicker1))); // nothing follows
    });
    // The packing list is posted where its ready rows are shown.
    connect(CmdFinal, &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("Frm_ExpReady")); });
    connect(Cmd_View, &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("Frm_ExpReady")); });
    connect(TxtPO, &QLineEdit::returnPressed, this, [this] { findPo(); });
    connect(DataGrid1, &QTableView::doubleClicked, this, [this] { openReady(); });
}

// Brings the month's figures up to date whenever the window becomes active, for instance after a
// ready window has closed. The list is left alone here.
void FrmShippExp::onActivate() {
    month();
    DTPicker1->setFocus();
}

// The label is null until onLoad() has run. The empty string returned then tells
// FrmShippEXPReady::ok() to work out the number itself.
QString FrmShippExp::packingListNumber() const {
    return LblPackPO ? LblPackPO->text() : QString();
}

void FrmShippExp::month() {
    try {
        // The namespace must be written out: the member function of the same name takes no
        // arguments and would hide the free one.
        LblPackPO->setText(exporting::packingListNumber(ctx_.db, ctx_.clock.today()));
        // Read as a whole before the first box is written, so a failure leaves the earlier figures
        // standing together and not a mixture of old and new.
        const MonthFigures f = monthFigures(ctx_.db, ctx_.clock.today(), LblPackPO->text());
        // Without a target for the month the boxes stay empty; a 0 would look like a target that
        // had been set.
        for (int i = 0; i < 4; ++i)
            Txt_Mg[i]->setText(f.hasTarget ? plain(f.mg[i]) : QString());
        Txt_ReadyCones->setText(plain(f.readyCones));
        Txt_ReadyKG->setText(plain(f.readyKg));
        Txt_BlnCone->setText(plain(f.monthCones));
        Txt_BlnKg->setText(plain(f.monthKg));
        Lbl_Persen1->setText(percent(f.monthRatio));
        LblPersen2->setText(percent(f.readyRatio));
        setBar(Shape1, f.monthRatio);
        setBar(Shape2, f.readyRatio);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
}

// Changes only the stored list, not the grid. An error is shown here and not passed on, so a
// caller that goes on to FillGrid() then sees whatever list is stored.
void FrmShippExp::FillTMP() {
    try {
        fillExportShippingList(ctx_.db, ctx_.runKey, controls::dateOf(*DTPicker1));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
}

void FrmShippExp::FillGrid() {
    db::Result rows;
    try {
        rows = exportShippingRows(ctx_.db, ctx_.runKey, controls::dateOf(*DTPicker1));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
    }
    // Taken before the next statement moves the rows into the model. After a failed read the rows
    // are empty, so the grid is emptied and earlier rows do not linger under the error.
    const ShippingTotals totals = shippingTotals(rows);
    model_->setResult(std::move(rows));
    model_->setCaptions({{kShipDue, QStringLiteral("SchedDel")},
                         {kShipPo, QStringLiteral("PO")},
                         {6, QStringLiteral("Code")},
                         {kShipTmp, QStringLiteral("STOCK")}});
    // All columns are shown again first, because findPo() hides the length column; without this
    // its layout would outlast the search.
    for (int c = 0; c < model_->columnCount(); ++c)
        DataGrid1->setColumnHidden(c, false);
    // Hidden columns stay readable in the model: currentNo() still takes the row's key from NO.
    // The plain numbers are the company, product, status and box size.
    for (int c : {kShipNo, 3, 4, 5, kShipBerat, 12})
        DataGrid1->setColumnHidden(c, true);
    const std::pair<int, int> widths[] = {{kShipDue, 840}, {kShipPo, 800},       {6, 500},
                                          {7, 700},        {kShipQuantity, 700}, {kShipTmp, 700}};
    for (const auto& [col, twips] : widths)
        DataGrid1->setColumnWidth(col, platform::twipsToPixels(twips));
    Txt_TotalCn->setText(plain(totals.cones));
    Txt_Kg->setText(plain(totals.kg));
    // Gives the function keys a current row straight after a fill. The due date's column is used
    // because column 0 is hidden.
    if (model_->rowCount() > 0) DataGrid1->setCurrentIndex(model_->index(0, kShipDue));
}

// The key of the current row in the run's stored list, or -1 when there is none; the key handlers
// take any negative value as nothing to do.
qint64 FrmShippExp::currentNo() const {
    const QModelIndex at = DataGrid1->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0) return -1;
    return model_->cell(at.row(), kShipNo).toLongLong();
}

// Returning true ends the key press here, so the grid does not also act on F3, F4 or F5. Other
// keys and events go on to the base class.
bool FrmShippExp::filterEvent(QObject* o, QEvent* e) {
    if (o == DataGrid1 && e->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F3:
            moveDate();
            return true;
        case Qt::Key_F4:
            hideRow();
            return true;
        case Qt::Key_F5:
            overrideStock();
            return true;
        default:
            break;
        }
    }
    return platform::Form::filterEvent(o, e);
}

void FrmShippExp::hideRow() {
    const qint64 no = currentNo();
    if (no < 0) return;
    try {
        hideExportShippingRow(ctx_.db, ctx_.runKey, no);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    // Reached only after the row was hidden. It reads the list again without FillTMP(), which
    // would bring the row back, and makes the first row current.
    FillGrid();
}

void FrmShippExp::overrideStock() {
    const qint64 no = currentNo();
    if (no < 0) return;
    const int row = DataGrid1->currentIndex().row();
    // Remembered before the grid is filled again, after which the row number may point to another
    // line.
    const QString po = model_->cell(row, kShipPo).toString();
    const auto answer = ctx_.ui.input(QStringLiteral("Input Distribution Stock !"), kKestrova,
                                      plain(model_->cell(row, kShipTmp).toDouble()));
    // Cancel and a blank answer both leave the stock as it is. To set it to nothing the user has
    // to type 0.
    if (!answer || answer->trimmed().isEmpty()) return;
    const std::optional<double> stock = util::readQuantity(*answer);
    if (!stock) {
        ctx_.ui.message(util::typedQuantityRefusal(QStringLiteral("Distribution Stock"), *answer), kKestrova,
                        platform::Icon::Exclamation);
        return;
    }
    try {
        overrideExportShippingStock(ctx_.db, ctx_.runKey, no, *stock);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    FillGrid();
    // Returns to the PO just edited. If it is no longer listed, the first row, made current by
    // FillGrid(), stays so.
    moveToPo(po, true);
}

// Asks for a new due date, proposing the present one as 05/03/2014 for 5 March, a form
// parseDueDate() accepts unchanged. Cancel or a text that is no date ends without a message. A
// date later than the grid's day takes the row out of view: with list date 10 March, a line moved
// to 12 March is no longer shown, one moved to 11 March still can be.
void FrmShippExp::moveDate() {
    const qint64 no = currentNo();
    if (no < 0) return;
    const int row = DataGrid1->currentIndex().row();
    const auto answer =
        ctx_.ui.input(QStringLiteral("Input Tanggal Kirim !"), kKestrova,
                      model_->cell(row, kShipDue).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (!answer) return;
    const auto day = parseDueDate(*answer);
    if (!day) return;
    try {
        switch (moveExportDueDate(ctx_.db, ctx_.runKey, no, *day).kind) {
        case DueDateMove::Kind::Moved:
            break;
        case DueDateMove::Kind::Gone:
            return;
        // Goes on to FillGrid() like a successful move, because the stored row now carries the
        // other user's date and the grid has to show it.
        case DueDateMove::Kind::ChangedMeanwhile:
            ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this export line"), false), kKestrova,
                            platform::Icon::Exclamation);
            break;
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    FillGrid(); // the new date shows at once
}

void FrmShippExp::openReady() {
    const QModelIndex at = DataGrid1->currentIndex();
    if (!at.isValid() || model_->rowCount() == 0) return;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmShippEXPReady"));
    if (!f) return;
    // Must be set before the window is shown, since FrmShippEXPReady::onActivate() reads it to
    // load the line.
    f->presetVariable("StrOrderSeqIDTmp", model_->cell(at.row(), kShipSeq).toString());
    ctx_.windows.showModal(f);
}

// Searches the stored list without rebuilding it. FillGrid() runs first because it sets the usual
// columns, captions and widths; the search layout is laid over them and lasts until the next fill.
void FrmShippExp::findPo() {
    const QString text = TxtPO->text();
    FillGrid();
    // The find layout: customer and product come into view.
    DataGrid1->setColumnHidden(3, false);
    DataGrid1->setColumnHidden(4, false);
    DataGrid1->setColumnHidden(7, true);
    model_->setCaptions({{kShipDue, QStringLiteral("SchedDel")},
                         {kShipPo, QStringLiteral("PO")},
                         {6, QStringLiteral("Kirim")},
                         {kShipTmp, QStringLiteral("STOCK")}});
    const std::pair<int, int> widths[] = {{kShipDue, 700}, {kShipPo, 2000}, {3, 1500}, {4, 700}, {6, 700}};
    for (const auto& [col, twips] : widths)
        DataGrid1->setColumnWidth(col, platform::twipsToPixels(twips));
    // Part of a PO is enough here. An empty search text is contained in every PO and so lands on
    // the first row.
    moveToPo(text, false);
}

// Goes to the first match from the top, ignoring case, and leaves the current cell alone when
// there is none. With exact false "45" finds "A-1450"; with exact true only the PO "45" itself
// would do.
void FrmShippExp::moveToPo(const QString& text, bool exact) {
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString po = model_->cell(r, kShipPo).toString();
        if (exact ? po.compare(text, Qt::CaseInsensitive) == 0 : po.contains(text, Qt::CaseInsensitive)) {
            DataGrid1->setCurrentIndex(model_->index(r, kShipPo));
            return;
        }
    }
}

} // namespace exporting

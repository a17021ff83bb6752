/*
 * Three forms over the database: one makes a snapshot and prints it, one lists stock and hands
 * rows over, one shows or prints stock for a count and colour. Each builds its widgets in onLoad.
 * Two of them have modes chosen from outside, by the "Title" property or by the window caption,
 * and adjust themselves in onActivate, so the choice must be made before activation. Reports go
 * through runTemplate and lists through showRows. Database errors caught in the button and key
 * handlers end in a message box and leave the form open.
 */
#include "reports/SnapshotWindows.h"
#include "controls/DateBox.h"

#include "reports/ReportWindows.h"

#include "controls/Holds.h"
#include "db/Error.h"
#include "platform/WindowShape.h"
#include "reports/ReportEngine.h"
#include "reports/Snapshots.h"
#include "reports/private/MonitorWidgets_p.h"
#include "util/Numbers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace reports {

namespace {

// Refills the model from scratch. clear() drops the headers along with the rows, so columns and
// labels are set again before any row is added; an empty result therefore still shows its
// headings. The model takes ownership of the items appended to it.
void showRows(QStandardItemModel* m, const db::Result& r) {
    m->clear();
    m->setColumnCount(r.columnCount());
    m->setHorizontalHeaderLabels(r.columns);
    for (int i = 0; i < r.size(); ++i) {
        QList<QStandardItem*> row;
        for (int c = 0; c < r.columnCount(); ++c) {
            auto* item = new QStandardItem(util::valueText(r.at(i, c)));
            item->setEditable(false);
            row << item;
        }
        m->appendRow(row);
    }
}

// The parent owns the view, but setModel does not hand over the model, so callers give the model a
// parent of its own. Selection is one whole row at a time, and cells cannot be edited in place.
QTableView* grid(QWidget* parent, const char* name, QStandardItemModel* model) {
    auto* v = named(new QTableView(parent), name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->horizontalHeader()->setStretchLastSection(true);
    return v;
}

// Returns what the report engine answers, which lets a caller run a second report only after the
// first succeeded. An empty formula is passed on as it is.
bool runTemplate(core::AppContext& ctx, const QString& name, const QString& formula, const char* control) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\") + name;
    r.selectionFormula = formula;
    r.control = QLatin1String(control);
    return ctx.reports.runReport(r);
}

} // namespace

// ---- FrmSOrderItem_02Trans ------------------------------------------------------

FrmSOrderItem_02Trans::FrmSOrderItem_02Trans(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderItem_02Trans::onLoad() {
    setWindowTitle(QStringLiteral("Checking Order"));
    auto* g = new QGridLayout(this);
    auto* dates = named(new QGroupBox(QStringLiteral("Start Date"), this), "Frame1");
    auto* dl = new QHBoxLayout(dates);
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(dates, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(dates, "DTPicker2", ctx_.clock, {.day = today});
    dl->addWidget(DTPicker1);
    dl->addWidget(DTPicker2);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    Command1 = named(new QPushButton(QStringLiteral("&Proses Check"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("&View"), this), "Command2");
    Command4 = named(new QPushButton(QStringLiteral("&ViewMsh"), this), "Command4");
    // &View waits for a successful check by this window. &ViewMsh stays enabled, because
    // print(true) can fall back on the last check made.
    Command2->setEnabled(false);
    g->addWidget(dates, 0, 0, 1, 3);
    g->addWidget(named(new QLabel(QStringLiteral("Checking Order Table "), this), "Label1"), 1, 0, 1, 3);
    g->addWidget(ProgressBar1, 2, 0, 1, 3);
    g->addWidget(Command1, 3, 0);
    g->addWidget(Command2, 3, 1);
    g->addWidget(Command4, 3, 2, Qt::AlignLeft);
    // The dates and the progress bar take the spare width; the buttons keep their places and widths.
    g->setColumnStretch(2, 1);
    connect(Command1, &QPushButton::clicked, this, [this] { check(); });
    connect(Command2, &QPushButton::clicked, this, [this] { print(false); });
    connect(Command4, &QPushButton::clicked, this, [this] { print(true); });
}

// Reads the property afresh at each call, so nothing is cached. The match is exact, including
// case; a missing property gives an empty string and so None.
FrmSOrderItem_02Trans::Mode FrmSOrderItem_02Trans::mode() const {
    const QString t = property("Title").toString();
    if (t == QLatin1String("Dyeing Control")) return Mode::DyeingControl;
    if (t == QLatin1String("Order Tidak Kirim Besok")) return Mode::Orders;
    return Mode::None;
}

void FrmSOrderItem_02Trans::onActivate() {
    if (mode() != Mode::None) return;
    // Without a mode no button has anything to do.
    for (QPushButton* b : {Command1, Command2, Command4})
        b->setEnabled(false);
}

// Takes the snapshot for the current mode. A database error or an empty optional leaves checked_
// and the buttons as they were, so the clerk can press the button again.
void FrmSOrderItem_02Trans::check() {
    const Mode m = mode();
    if (m == Mode::None) return;
    ProgressBar1->setValue(0);
    const SnapshotProgress progress = [this](int done, int total) {
        // A QProgressBar whose minimum and maximum are both 0 shows a busy animation. With total 0
        // the maximum becomes 1, and the bar simply stands empty.
        ProgressBar1->setMaximum(std::max(total, 1));
        ProgressBar1->setValue(done);
        return true;
    };
    std::optional<int> rows;
    try {
        // The two dates limit the dyeing-control snapshot only; the open-order one is taken
        // without them.
        rows = m == Mode::DyeingControl
                   ? takeDyeingControl(ctx_.db, ctx_.runKey, controls::dateOf(*DTPicker1),
                                       controls::dateOf(*DTPicker2), progress)
                   : takeOpenOrderLines(ctx_.db, ctx_.runKey, progress);
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The check could not be made:\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    if (!rows) return;
    checked_ = true; // an empty range empties the snapshot, which the second set then prints
    // Zero rows stop here in dyeing-control mode only, with the check button still enabled so that
    // other dates can be tried. In Orders mode zero rows count as a finished check.
    if (m == Mode::DyeingControl && *rows == 0) {
        ctx_.ui.message(QStringLiteral("No data .."));
        return;
    }
    ctx_.ui.message(QStringLiteral("Transfer Order is Finish"), QStringLiteral("Transfer Finish"));
    // Nothing in this class enables the check button again, so one opening of the window makes one
    // finished check.
    Command1->setEnabled(false);
    Command2->setEnabled(true);
}

// Prints the current snapshot; second is true for &ViewMsh. In dyeing-control mode it picks the
// other template. In Orders mode both buttons print the same pair of reports, and the flag matters
// only for adopting an earlier check.
void FrmSOrderItem_02Trans::print(bool second) {
    const Mode m = mode();
    if (m == Mode::None) return;
    // Before a check of its own, the second set prints the last check, whoever made it.
    if (second && !checked_) {
        // Must come before the reports run, since it brings the last snapshot under this run's
        // key. Its return value is ignored, so printing goes ahead unless a database error is
        // thrown.
        try {
            (void)adoptLastSnapshot(
                ctx_.db, m == Mode::DyeingControl ? Snapshot::DyeingControl : Snapshot::OpenOrderLines,
                ctx_.runKey);
        } catch (const db::Error& e) {
            ctx_.ui.message(
                db::clerkMessage(e, QStringLiteral("The last check could not be read:\n") + e.message()),
                QStringLiteral("Error"), platform::Icon::Stop);
            return;
        }
    }
    switch (m) {
    case Mode::DyeingControl:
        (void)runTemplate(ctx_,
                          second ? QStringLiteral("DyeKontrolMsh.rpt") : QStringLiteral("DyeKontrol.rpt"), {},
                          "CrystalReport1");
        break;
    case Mode::Orders:
        // The summary follows only if the first report returned true, so a failed or refused first
        // report does not bring up a second one.
        if (runTemplate(ctx_, QStringLiteral("Cek_Order_WE.rpt"), {}, "CrystalReport1"))
            (void)runTemplate(ctx_, QStringLiteral("RekapCek_Order_WE.rpt"), {}, "CrystalReport1");
        break;
    case Mode::None:
        break;
    }
}

// ---- FrmReady ---------------------------------------------------------------------

FrmReady::FrmReady(core::AppContext& ctx) : ctx_(ctx) {}

void FrmReady::onLoad() {
    setWindowTitle(QStringLiteral("Stock ready to Deliver"));
    auto* l = new QVBoxLayout(this);
    model_ = new QStandardItemModel(this);
    DataGrid1 = grid(this, "DataGrid1", model_);
    DataGrid1->setMinimumHeight(320);
    // The key and the button under the list, side by side.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("F4 : Deliver"), this));
    bottom->addSpacing(24);
    auto* quit = named(new QPushButton(QStringLiteral("Quit"), this), "CmdKeluar");
    bottom->addWidget(quit);
    l->addWidget(DataGrid1, 1);
    l->addLayout(bottom);
    connect(quit, &QPushButton::clicked, this, [this] { unloadForm(); });
    // F4 is bound to the list, not to the form as a whole. The first fill comes last, once the
    // view and its model exist.
    keyRuns(DataGrid1, Qt::Key_F4, [this] { handOverCurrent(); });
    fill();
}

// Reads the list again and puts the cursor back near keepRow. If the last of five rows (row 4) has
// gone, four remain and min(4, 3) selects row 3, the new last one. With an empty list there is no
// current row, and handOverCurrent then returns at once.
void FrmReady::fill(int keepRow) {
    showRows(model_, readyToDeliver(ctx_.db));
    if (model_->rowCount() > 0)
        DataGrid1->setCurrentIndex(model_->index(std::min(keepRow, model_->rowCount() - 1), 0));
}

void FrmReady::handOverCurrent() {
    const QModelIndex current = DataGrid1->currentIndex();
    if (!current.isValid()) return;
    // The work effort is identified by the text in column 0, so the query behind the list must
    // keep returning it first.
    const QString we = model_->index(current.row(), 0).data().toString();
    try {
        // Already handed over by someone else: the list is simply read again.
        (void)handOver(ctx_.db, we, ctx_.clock.now());
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The work effort could not be handed over:\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Runs after a failure too, so the list shows the database's present state. fill() clears the
    // model, after which the index no longer points at an item; only its row number is passed on.
    fill(current.row());
}

// ---- FrmPCColorControl ------------------------------------------------------------

FrmPCColorControl::FrmPCColorControl(core::AppContext& ctx) : ctx_(ctx) {}

// The caption itself is the mode switch, compared exactly. onLoad sets "Color Control", so the
// other caption has to be given after loading and before the first activation. Changing this text
// alters what the window does, not just how it looks.
bool FrmPCColorControl::stockControl() const {
    return windowTitle() == QLatin1String("Stock Control & Color System");
}

void FrmPCColorControl::onLoad() {
    setWindowTitle(QStringLiteral("Color Control"));
    auto* l = new QVBoxLayout(this);
    auto* frame = named(new QGroupBox(this), "Frame1");
    auto* fl = new QGridLayout(frame);
    TxtConID = named(new QLineEdit(frame), "TxtConID");
    TxtColorID = named(new QLineEdit(frame), "TxtColorID");
    core::holdsColumns({{TxtConID, "SProduct", "ConID"}, {TxtColorID, "SProduct", "Color"}});
    CmdView = named(new QPushButton(QStringLiteral("&View Print"), frame), "CmdView");
    fl->addWidget(new QLabel(QStringLiteral("ConID"), frame), 0, 0);
    fl->addWidget(TxtConID, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Color"), frame), 1, 0);
    fl->addWidget(TxtColorID, 1, 1);
    fl->addWidget(CmdView, 2, 1);
    l->addWidget(frame);

    // The colour stock control: lists and totals, shown only in that mode.
    stockPanel_ = named(new QWidget(this), "StockPanel");
    auto* sl = new QGridLayout(stockPanel_);
    sl->addWidget(new QLabel(QStringLiteral("COLOR STOCK CONTROL SYSTEM"), stockPanel_), 0, 0, 1, 6);
    orders_ = new QStandardItemModel(this);
    works_ = new QStandardItemModel(this);
    DataGrid1 = grid(stockPanel_, "DataGrid1", orders_);
    DataGrid2 = grid(stockPanel_, "DataGrid2", works_);
    sl->addWidget(DataGrid1, 1, 0, 1, 3);
    sl->addWidget(DataGrid2, 1, 3, 1, 3);
    // One figure of the stock panel: its caption, the object name of its box, and its unit. view()
    // finds the boxes by these object names, so a name changed here must be changed there too.
    struct Total {
        const char* label;
        const char* box;
        const char* unit;
    };
    const Total totals[] = {{"Total PO", "Txt_JmlPO", "PO"},         {"Total Order", "Txt_OrdCn", "Cones"},
                            {"Total Dlvr", "Txt_OrdKrm", "Cones"},   {"Total WE", "Txt_WELot", "Lot"},
                            {"Total CH", "Txt_WECh", "Ch"},          {"Total Prodct", "Txt_WECn", "Cones"},
                            {"Safety Stok", "Txt_SftStok", "Cones"}, {"REMAIN", "Txt_Remain", "Cones"}};
    int row = 2;
    int col = 0;
    for (const Total& t : totals) {
        auto* box = named(new QLineEdit(QStringLiteral("0"), stockPanel_), t.box);
        box->setReadOnly(true);
        // A count of POs or lots, else cones or cheeses.
        const bool count = qstrcmp(t.unit, "PO") == 0 || qstrcmp(t.unit, "Lot") == 0;
        platform::holdsFigure(*box, count ? platform::Figure::Count : platform::Figure::Quantity);
        box->setAlignment(Qt::AlignRight);
        sl->addWidget(new QLabel(QLatin1String(t.label), stockPanel_), row, col);
        sl->addWidget(box, row, col + 1);
        sl->addWidget(new QLabel(QLatin1String(t.unit), stockPanel_), row, col + 2);
        // Two figures share a grid row, the left in columns 0 to 2 and the right in columns 3 to
        // 5. The eight totals thus fill rows 2 to 5, and the loop ends with row at 6 for the print
        // button. An odd number of totals would leave row on the last, half-filled line.
        if (col == 0)
            col = 3;
        else {
            col = 0;
            ++row;
        }
    }
    sl->addWidget(new QLabel(QStringLiteral("Desc :"), stockPanel_), row, 0);
    Cmd_Print = named(new QPushButton(QStringLiteral("Print Form"), stockPanel_), "Cmd_Print");
    sl->addWidget(Cmd_Print, row, 5, Qt::AlignLeft);
    // The work-effort list takes the spare width; the totals' boxes keep theirs.
    sl->setColumnStretch(5, 1);
    // Hidden until onActivate has seen the caption, which is not yet final while loading.
    stockPanel_->setVisible(false);
    l->addWidget(stockPanel_, 1);

    connect(CmdView, &QPushButton::clicked, this, [this] { view(); });
    connect(Cmd_Print, &QPushButton::clicked, this, [this] { printForm(); });
}

void FrmPCColorControl::onActivate() {
    // The caption its opener gave decides the window's design before it first
    // shows; afterwards only the clerk sizes it.
    if (isVisible()) return;
    stockPanel_->setVisible(stockControl());
    // Only ever enlarges: a width of 700 becomes 900, while 1000 stays 1000.
    if (stockControl()) resize(std::max(width(), 900), std::max(height(), 560));
}

// Builds the print from the typed count alone, without needing a window. view() passes the control
// name to runTemplate as its own literal, so the name has to be changed in both places.
WindowPrint dailyProductPrint(const QString& count) {
    return {QStringLiteral("LaporanProducHarian.rpt"),
            QStringLiteral("{SProduct.ConID}=") + report::FormulaText(count),
            QStringLiteral("CrystalReport2")};
}

// Without stock control this prints the daily report for the count and ignores the colour box.
// With it, one query feeds both lists and the eight totals.
void FrmPCColorControl::view() {
    const QString count = TxtConID->text();
    if (!stockControl()) {
        const WindowPrint p = dailyProductPrint(count);
        (void)runTemplate(ctx_, p.templateName, p.formula, "CrystalReport2");
        return;
    }
    ColourStock s;
    try {
        // Nothing on the form is touched until this query has succeeded, so after an error the
        // previous lists and totals stay together.
        s = colourStock(ctx_.db, count, TxtColorID->text());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
        return;
    }
    showRows(orders_, s.orders);
    showRows(works_, s.workEfforts);
    // The box is used without a null check, so each name passed here must be one that onLoad
    // created. The PO and lot figures are simply row counts of the two lists: three order rows
    // give "3".
    auto set = [this](const char* box, const QString& v) {
        findChild<QLineEdit*>(QLatin1String(box))->setText(v);
    };
    set("Txt_JmlPO", QString::number(s.orders.size()));
    set("Txt_OrdCn", util::quantityText(s.ordered));
    set("Txt_OrdKrm", util::quantityText(s.delivered));
    set("Txt_WELot", QString::number(s.workEfforts.size()));
    set("Txt_WECh", util::quantityText(s.cheeses));
    set("Txt_WECn", util::quantityText(s.cones));
    // Nothing matches: there is no stock to weigh, so the two boxes say so rather than 0.
    set("Txt_SftStok", s.hasProduct ? util::quantityText(s.safetyStock) : QStringLiteral("-"));
    set("Txt_Remain", s.hasProduct ? util::quantityText(s.remain()) : QStringLiteral("-"));
}

// Prints a picture of the form, scaled to one page. The printer is obtained first, so that a
// failure returns before the form's look has been changed.
void FrmPCColorControl::printForm() {
    auto* engine = dynamic_cast<ReportEngine*>(&ctx_.reports);
    std::unique_ptr<QPrinter> printer;
    try {
        // Only a ReportEngine can supply a printer. With any other report service the cast gives
        // null, the printer stays empty and the message below appears, just as when the engine
        // returns none.
        if (engine) printer = engine->defaultPrinter();
    } catch (const ReportFailure& f) {
        ctx_.ui.message(f.message(), kReportBoxTitle, platform::Icon::Stop);
        return;
    }
    if (!printer) {
        ctx_.ui.message(QStringLiteral("No printer is available."), kReportBoxTitle, platform::Icon::Stop);
        return;
    }
    // The form on white, without its buttons, as the page shows it.
    CmdView->setVisible(false);
    Cmd_Print->setVisible(false);
    const QPalette before = palette();
    QPalette white = before;
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // grab() renders the widget at once, not at the next repaint, so the palette and the buttons
    // can be put back straight after it. Restoring them earlier would put them in the picture.
    const QPixmap image = grab();
    setPalette(before);
    CmdView->setVisible(true);
    Cmd_Print->setVisible(true);
    // Declared after the printer, so it is destroyed first and ends the print job while the
    // printer still exists.
    QPainter p(printer.get());
    const QRect page = p.viewport();
    // Fits the picture to the page without distortion. A 900 by 560 picture on a 4500 by 6000 page
    // grows five times to 4500 by 2800, and the rest of the page stays blank. The window set below
    // is the picture's own rectangle, so drawing at 0, 0 in picture pixels fills exactly that
    // area.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    p.setViewport(page.x(), page.y(), size.width(), size.height());
    p.setWindow(image.rect());
    p.drawPixmap(0, 0, image);
}

} // namespace reports

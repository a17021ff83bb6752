/*
 * Turns what the user picks in four small windows into selection formulas and hands each, with a
 * template name, to the report service. The free functions build the formulas and prints without
 * touching a widget; the forms create their controls in onLoad, read them when a button is
 * clicked, and send the result through run(). In the WIP and outstanding windows the title is the
 * mode: it is looked up on activation to decide which buttons work, and again at each print.
 * Whoever opens such a window therefore has to set its caption before activation, spelled exactly
 * as the code compares it.
 */
#include "reports/ReportWindows.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"
#include "reports/private/MonitorWidgets_p.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reports {

using report::FormulaDate;
using report::FormulaText;

namespace formulas {

QString traceWorkEfforts(const QString& from, const QString& to) {
    return QStringLiteral("{SWorkEffort.PartOfWorkEffort} in ") + FormulaText(from) + QStringLiteral(" to ") +
           FormulaText(to);
}

QString tracePo(const QString& po) {
    return QStringLiteral("{SWorkEffort.CorespondingPoID}=") + FormulaText(po);
}

// The date range is always part of the formula. Only the exact text "ALL" leaves the count out;
// any other text adds an AND on SProduct.ConID, so a count of "20" narrows the range to that one
// ConID.
QString traceDates(const QDate& from, const QDate& to, const QString& count) {
    QString f = QStringLiteral("{SWorkEffort.SchedCompDate} In Date(") + FormulaDate(from) +
                QStringLiteral(") To Date(") + FormulaDate(to) + QLatin1Char(')');
    if (count != QLatin1String("ALL")) f += QStringLiteral(" AND {SProduct.ConID}=") + FormulaText(count);
    return f;
}

// The boxes are not combined: with an empty product, count "20" and a colour typed in, the formula
// names the count alone and the colour is ignored.
QString traceProduct(const QString& product, const QString& count, const QString& colour) {
    if (!product.isEmpty()) return QStringLiteral("{SProduct.ProductID} = ") + FormulaText(product);
    if (!count.isEmpty()) return QStringLiteral("{SProduct.ConID} = ") + FormulaText(count);
    if (!colour.isEmpty()) return QStringLiteral("{SProduct.color} = ") + FormulaText(colour);
    return {};
}

// The formula subtracts the start date from today and compares the days with the division's limit.
// For dyeing, a difference of 5 days is late and one of 4 is not. Dyeing counts from
// SchedStartdate, the other two from Startdate. The empty result for other captions matters too:
// Frm_OSDiv::onActivate uses it to tell whether the caption is a known mode.
QString outstandingLate(const QString& caption, const QDate& today) {
    const QString t = QStringLiteral("Date(") + FormulaDate(today) + QStringLiteral(") - ");
    if (caption == QLatin1String("Outstanding Dyeing"))
        return t + QStringLiteral("{SWorkEffort.SchedStartdate} > 4 ");
    if (caption == QLatin1String("Outstanding Winding"))
        return t + QStringLiteral("{SWorkEffort.Startdate} > 6 ");
    if (caption == QLatin1String("Outstanding Inspeksi"))
        return t + QStringLiteral("{SWorkEffort.Startdate} > 7 ");
    return {};
}

} // namespace formulas

namespace {

// The one way from these windows to the report service. Callers that leave out the control print
// through CrystalReport1; the outstanding monitor names its own. The returned result lets a caller
// with several reports stop at a failure.
bool run(core::AppContext& ctx, const QString& templateName, const QString& formula,
         const char* control = "CrystalReport1") {
    report::ReportRequest r;
    // The template name is appended to a fixed folder, so WETrace.rpt becomes \report\WETrace.rpt.
    // Callers pass the bare file name.
    r.templatePath = QStringLiteral("\\report\\") + templateName;
    r.selectionFormula = formula;
    r.control = QLatin1String(control);
    return ctx.reports.runReport(r);
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name) {
    return named(new QPushButton(caption, parent), name);
}

QLabel* label(QWidget* parent, const QString& caption) {
    return new QLabel(caption, parent);
}

} // namespace

// ---- FrmProductionActivTrace -------------------------------------------------

FrmProductionActivTrace::FrmProductionActivTrace(core::AppContext& ctx) : ctx_(ctx) {}

// Builds four independent frames, each with its own button and selection; a button reads only the
// boxes of its own frame. The handlers are kept as named lambdas because a click and a function
// key run the same one.
void FrmProductionActivTrace::onLoad() {
    setWindowTitle(QStringLiteral("Trace Work Effort"));
    auto* g = new QGridLayout(this);
    const QDate today = ctx_.clock.today();

    auto* we = new QGroupBox(QStringLiteral("Work Effort"), this);
    auto* wl = new QGridLayout(we);
    Combo1 = named(new QComboBox(we), "Combo1");
    Combo2 = named(new QComboBox(we), "Combo2");
    // Nothing here fills the two lists, so the numbers have to be typed; without an editable box
    // there would be no way to enter them.
    Combo1->setEditable(true);
    Combo2->setEditable(true);
    auto* cmdPrint = button(we, QStringLiteral("SUBMIT"), "CmdPrint");
    wl->addWidget(label(we, QStringLiteral("From WE")), 0, 0);
    wl->addWidget(Combo1, 0, 1);
    wl->addWidget(label(we, QStringLiteral("To WE")), 1, 0);
    wl->addWidget(Combo2, 1, 1);
    wl->addWidget(cmdPrint, 2, 1);

    auto* po = new QGroupBox(QStringLiteral("PO Number"), this);
    auto* pl = new QGridLayout(po);
    TxtPo = named(new QLineEdit(po), "TxtPo");
    auto* cmdPrintPO = button(po, QStringLiteral("SUBMIT"), "CmdPrintPO");
    pl->addWidget(label(po, QStringLiteral("Po Number")), 0, 0);
    pl->addWidget(TxtPo, 0, 1);
    pl->addWidget(cmdPrintPO, 1, 1);

    auto* date = new QGroupBox(QStringLiteral("Date"), this);
    auto* dl = new QGridLayout(date);
    DTPicker1 = controls::dateBox(date, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(date, "DTPicker2", ctx_.clock, {.day = today});
    CmbConID = named(new QComboBox(date), "CmbConID");
    fillCounts(ctx_.db, CmbConID);
    auto* cmdPrintTgl = button(date, QStringLiteral("SUBMIT"), "CmdPrintTgl");
    dl->addWidget(label(date, QStringLiteral("From Date")), 0, 0);
    dl->addWidget(DTPicker1, 0, 1);
    dl->addWidget(label(date, QStringLiteral("To Date")), 1, 0);
    dl->addWidget(DTPicker2, 1, 1);
    dl->addWidget(label(date, QStringLiteral("ConID")), 2, 0);
    dl->addWidget(CmbConID, 2, 1);
    dl->addWidget(cmdPrintTgl, 3, 1);

    auto* product = new QGroupBox(QStringLiteral("Product Code"), this);
    auto* ql = new QGridLayout(product);
    TxtProductFrom = named(new QLineEdit(product), "TxtProductFrom");
    TxtCount = named(new QLineEdit(product), "TxtCount");
    TxtColor = named(new QLineEdit(product), "TxtColor");
    // The boxes are passed as pointers, so this has to come after all four are created; until then
    // the members are null.
    core::holdsColumns({{TxtPo, "SWorkEffort", "CorespondingPoid"},
                        {TxtProductFrom, "SProduct", "ProductID"},
                        {TxtCount, "SProduct", "ConID"},
                        {TxtColor, "SProduct", "Color"}});
    auto* cmdProduct = button(product, QStringLiteral("SUBMIT"), "CmdProduct");
    ql->addWidget(label(product, QStringLiteral("ProductID")), 0, 0);
    ql->addWidget(TxtProductFrom, 0, 1);
    ql->addWidget(label(product, QStringLiteral("Count")), 1, 0);
    ql->addWidget(TxtCount, 1, 1);
    ql->addWidget(label(product, QStringLiteral("Color")), 2, 0);
    ql->addWidget(TxtColor, 2, 1);
    ql->addWidget(cmdProduct, 3, 1);

    g->addWidget(we, 0, 0);
    g->addWidget(po, 0, 1);
    g->addWidget(date, 1, 0);
    g->addWidget(product, 1, 1);
    // Both columns of frames share a wider window's room.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);

    // A range needs both ends. With either box empty the click does nothing and shows no message.
    auto byWorkEffort = [this] {
        if (Combo1->currentText().isEmpty() || Combo2->currentText().isEmpty()) return;
        print(formulas::traceWorkEfforts(Combo1->currentText(), Combo2->currentText()));
    };
    auto byPo = [this] {
        if (!TxtPo->text().isEmpty()) print(formulas::tracePo(TxtPo->text()));
    };
    // Unlike the other three frames this one has no empty check, because the date boxes start at
    // today and the range is part of the formula in any case.
    auto byDate = [this] {
        print(formulas::traceDates(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                                   CmbConID->currentText()));
    };
    auto byProduct = [this] {
        const QString f = formulas::traceProduct(TxtProductFrom->text(), TxtCount->text(), TxtColor->text());
        // An empty formula means no selection, which is how the ALL button of Frm_OSDiv asks for
        // everything. Printing it here would request the whole trace when the user has filled in
        // nothing.
        if (!f.isEmpty()) print(f);
    };
    connect(cmdPrint, &QPushButton::clicked, this, byWorkEffort);
    connect(cmdPrintPO, &QPushButton::clicked, this, byPo);
    connect(cmdPrintTgl, &QPushButton::clicked, this, byDate);
    connect(cmdProduct, &QPushButton::clicked, this, byProduct);
    // Each key is tied to the boxes listed here, not to the window: F3 is attached to the two
    // dates but not to the count list, and F4 to the product box but not to count or colour.
    keyRuns(Combo1, Qt::Key_F1, byWorkEffort);
    keyRuns(Combo2, Qt::Key_F1, byWorkEffort);
    keyRuns(TxtPo, Qt::Key_F2, byPo);
    keyRuns(DTPicker1, Qt::Key_F3, byDate);
    keyRuns(DTPicker2, Qt::Key_F3, byDate);
    keyRuns(TxtProductFrom, Qt::Key_F4, byProduct);
}

// All four frames end here with the same template; only the selection differs. The result is
// dropped since no further report depends on it.
void FrmProductionActivTrace::print(const QString& formula) {
    (void)run(ctx_, QStringLiteral("WETrace.rpt"), formula);
}

// ---- FrmWIPOpt ----------------------------------------------------------------

namespace {

// One mode of the WIP window, found by its caption. The sending flag decides which of the two
// buttons may print it, so a row serves either Command1 or Command2, not both.
struct WipMode {
    const char* caption;
    bool sending;
    const char* templateName;
    // Read for sending modes only. wipTransactions names its date field itself, so changing this
    // value in a transaction row has no effect on the formula.
    const char* dateField;
};

// The captions are lookup keys as well as window titles, so changing one means changing it
// wherever the window's title is set. The order of the rows is the order in which wipCaptions
// returns them.
const WipMode kWipModes[] = {
    {"WIP [Kirim Dyeing]", true, "Pengiriman_Div_DYE.rpt", "{WEForReportDiv.TGLMasuk}"},
    {"WIP [Kirim Winding]", true, "Pengiriman_Div_WD.rpt", "{WEForReportDiv.TGLMasuk}"},
    {"WIP [Kirim Inspeksi]", true, "Pengiriman_Div_INS.rpt", "{WEForReportDiv.Kirim}"},
    {"WIP [Transaksi Dyeing]", false, "Transaksi_DYE.rpt", "{WEForReportDiv.TGLMasuk}"},
    {"WIP [Transaksi Winding]", false, "Transaksi_WD.rpt", "{WEForReportDiv.TGLMasuk}"},
    {"WIP [Transaksi Inspeksi]", false, "Transaksi_INS.rpt", "{WEForReportDiv.TGLMasuk}"},
};

// Compares the whole caption, case included. The pointer leads into the constant table, so it
// stays valid for the life of the program and must not be deleted; it is null for a caption that
// is no mode.
const WipMode* wipMode(const QString& caption) {
    for (const WipMode& m : kWipModes)
        if (caption == QLatin1String(m.caption)) return &m;
    return nullptr;
}

// The field name comes with its braces and is used as it stands. The dates are not put in order
// here: a start after the end goes into the formula unchanged.
QString dateRange(const char* field, const QDate& from, const QDate& to) {
    return QLatin1String(field) + QStringLiteral(" In Date(") + FormulaDate(from) +
           QStringLiteral(") To Date(") + FormulaDate(to) + QLatin1Char(')');
}

} // namespace

// Built from the mode table, so a row added there appears here without another change.
QStringList wipCaptions() {
    QStringList out;
    for (const WipMode& m : kWipModes)
        out << QLatin1String(m.caption);
    return out;
}

// A transaction caption gives nothing, just like an unknown one. The control is left empty because
// FrmWIPOpt passes on only template and formula, and run() then uses its default control.
std::optional<WindowPrint> wipSending(const QString& caption, const QDate& from, const QDate& to) {
    const WipMode* m = wipMode(caption);
    if (!m || !m->sending) return std::nullopt;
    return WindowPrint{QLatin1String(m->templateName), dateRange(m->dateField, from, to), {}};
}

// For "WIP [Transaksi Winding]" and "ALL" this gives Transaksi_WD.rpt with the date range alone;
// with "20" the ConID condition is added. An empty count is not taken as "ALL", which is why
// FrmWIPOpt::transactions stops it beforehand.
std::optional<WindowPrint> wipTransactions(const QString& caption, const QDate& from, const QDate& to,
                                           const QString& count) {
    const WipMode* m = wipMode(caption);
    if (!m || m->sending) return std::nullopt;
    QString f = dateRange("{WEForReportDiv.TGLMasuk}", from, to);
    if (count != QLatin1String("ALL")) f += QStringLiteral(" AND {SProduct.ConID}=") + FormulaText(count);
    return WindowPrint{QLatin1String(m->templateName), f, {}};
}

FrmWIPOpt::FrmWIPOpt(core::AppContext& ctx) : ctx_(ctx) {}

void FrmWIPOpt::onLoad() {
    // A plain "WIP" is not in the mode table. Unless the caption is replaced before activation,
    // onActivate finds no mode and turns both buttons off.
    setWindowTitle(QStringLiteral("WIP"));
    auto* g = new QGridLayout(this);
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    Combo1 = named(new QComboBox(this), "Combo1");
    fillCounts(ctx_.db, Combo1);
    Command1 = button(this, QStringLiteral("Print"), "Command1");
    Command2 = button(this, QStringLiteral("Print"), "Command2");
    g->addWidget(label(this, QStringLiteral("From")), 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(label(this, QStringLiteral("To")), 1, 0);
    g->addWidget(DTPicker2, 1, 1);
    g->addWidget(label(this, QStringLiteral("ConID")), 2, 0);
    g->addWidget(Combo1, 2, 1);
    g->addWidget(Command1, 3, 0);
    g->addWidget(Command2, 3, 1);
    connect(Command1, &QPushButton::clicked, this, [this] { sending(); });
    connect(Command2, &QPushButton::clicked, this, [this] { transactions(); });
}

// Only ever disables, so a mode set after the first activation does not bring a button back. A
// sending caption leaves Command1 on, a transaction caption leaves Command2 and the count list on,
// and an unknown caption leaves none of them.
void FrmWIPOpt::onActivate() {
    // A button with nothing to print for this caption cannot be pressed.
    const WipMode* m = wipMode(windowTitle());
    if (!m || !m->sending) Command1->setEnabled(false);
    if (!m || m->sending) {
        Command2->setEnabled(false);
        Combo1->setEnabled(false);
    }
}

void FrmWIPOpt::sending() {
    if (const auto p = wipSending(windowTitle(), controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2)))
        (void)run(ctx_, p->templateName, p->formula);
}

// The mode is checked before the count, so the message about a missing ConID appears only where a
// count is really needed.
void FrmWIPOpt::transactions() {
    const WipMode* m = wipMode(windowTitle());
    if (!m || m->sending) return;
    const QString count = Combo1->currentText();
    if (count.isEmpty()) {
        ctx_.ui.message(QStringLiteral("ConID Harus Diisi .. !"), QStringLiteral("Perhatian"),
                        platform::Icon::Information);
        return;
    }
    if (const auto p =
            wipTransactions(windowTitle(), controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2), count))
        (void)run(ctx_, p->templateName, p->formula);
}

// ---- Frm_OSDiv ----------------------------------------------------------------

Frm_OSDiv::Frm_OSDiv(core::AppContext& ctx) : ctx_(ctx) {}

void Frm_OSDiv::onLoad() {
    // This title is itself a valid mode, so a window whose caption is not changed works as the
    // dyeing monitor.
    setWindowTitle(QStringLiteral("Outstanding Dyeing"));
    auto* g = new QGridLayout(this);
    Cmd_All = button(this, QStringLiteral("&ALL"), "Cmd_All");
    Cmd_Terlambat = button(this, QStringLiteral("&LATE"), "Cmd_Terlambat");
    auto* close = button(this, QStringLiteral("&Close"), "Cmd_Close");
    g->addWidget(Cmd_All, 0, 0);
    g->addWidget(Cmd_Terlambat, 0, 1);
    g->addWidget(close, 0, 2);
    connect(Cmd_All, &QPushButton::clicked, this, [this] { print(false); });
    connect(Cmd_Terlambat, &QPushButton::clicked, this, [this] { print(true); });
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// Each button's present state is part of the condition, so one that is off stays off at later
// activations, even if the caption has become a known one.
void Frm_OSDiv::onActivate() {
    const bool known = !formulas::outstandingLate(windowTitle(), ctx_.clock.today()).isEmpty();
    Cmd_All->setEnabled(Cmd_All->isEnabled() && known);
    Cmd_Terlambat->setEnabled(Cmd_Terlambat->isEnabled() && known);
}

// "Outstanding Winding" gives WINDING_Monitor.rpt, WINDING_Monitor_Export.rpt and
// WINDING_Monitor_Rekap.rpt, in that order. All three carry the same formula: the late one, or an
// empty one for all the work.
std::vector<WindowPrint> outstandingPrints(const QString& caption, bool late, const QDate& today) {
    QString division;
    if (caption == QLatin1String("Outstanding Dyeing"))
        division = QStringLiteral("DYEING");
    else if (caption == QLatin1String("Outstanding Winding"))
        division = QStringLiteral("WINDING");
    else if (caption == QLatin1String("Outstanding Inspeksi"))
        division = QStringLiteral("INSPEKSI");
    else
        return {};
    // Controls and suffixes are paired by index, and the loop below counts to a fixed 3. A further
    // report needs an entry in both arrays and a higher bound.
    const char* controls[] = {"CrystalReport1", "CrystalReport2", "CrystalReport3"};
    const QString suffixes[] = {QStringLiteral("_Monitor.rpt"), QStringLiteral("_Monitor_Export.rpt"),
                                QStringLiteral("_Monitor_Rekap.rpt")};
    std::vector<WindowPrint> out;
    for (int i = 0; i < 3; ++i)
        out.push_back({division + suffixes[i], late ? formulas::outstandingLate(caption, today) : QString(),
                       QLatin1String(controls[i])});
    return out;
}

// The reports run one after another, and the first that fails ends the series, so the later ones
// are not started. The control name is a pointer into a temporary byte array, which lives until
// run() returns; run() makes its own string of it.
void Frm_OSDiv::print(bool late) {
    for (const WindowPrint& p : outstandingPrints(windowTitle(), late, ctx_.clock.today()))
        if (!run(ctx_, p.templateName, p.formula, p.control.toLatin1().constData())) return;
}

// The two reports differ in template and in the date they select by: the special one uses the
// order's OrderDate, the standard one the delivery line's TglCetak.
WindowPrint deliveryInterval(bool special, const QDate& from, const QDate& to) {
    // Adds the first date, the middle part and the closing bracket, so the text passed in has to
    // end with an open "Date(".
    auto range = [&](const char* before) {
        return QLatin1String(before) + FormulaDate(from) + QStringLiteral(") to Date(") + FormulaDate(to) +
               QLatin1Char(')');
    };
    if (special)
        return {QStringLiteral("SuratJalan_RatarataSpc.rpt"), range("{SOrder.OrderDate} in Date("), {}};
    return {QStringLiteral("SuratJalan_RatarataStd.rpt"),
            range("{SOrderDeliveryDetail.TglCetak} in Date(") + QLatin1Char(' '),
            {}};
}

// ---- Frm_Ratarata -------------------------------------------------------------

Frm_Ratarata::Frm_Ratarata(core::AppContext& ctx) : ctx_(ctx) {}

void Frm_Ratarata::onLoad() {
    setWindowTitle(QStringLiteral("Delivery Interval"));
    auto* g = new QGridLayout(this);
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    auto* std = button(this, QStringLiteral("View S&tandart Col"), "Cmd_STD");
    auto* spc = button(this, QStringLiteral("View Spe&cial Col"), "Cmd_SPC");
    auto* close = button(this, QStringLiteral("&Close"), "Cmd_Close");
    g->addWidget(label(this, QStringLiteral("From D.O Date")), 0, 0);
    g->addWidget(DTPicker1, 0, 1);
    g->addWidget(label(this, QStringLiteral("Until D.O Date")), 1, 0);
    g->addWidget(DTPicker2, 1, 1);
    g->addWidget(std, 2, 0);
    g->addWidget(spc, 2, 1);
    g->addWidget(close, 2, 2);
    // The outer lambda runs at once, in the connect calls below, and fixes which report a button
    // stands for. The inner one runs at each click and reads the dates then. It holds the flag by
    // value, because the outer call is long over by that time.
    auto print = [this](bool special) {
        return [this, special] {
            const WindowPrint p =
                deliveryInterval(special, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2));
            (void)run(ctx_, p.templateName, p.formula);
        };
    };
    connect(std, &QPushButton::clicked, this, print(false));
    connect(spc, &QPushButton::clicked, this, print(true));
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });
}

} // namespace reports

/*
 * Builds the invoice window and turns its three print commands into lists of reports, each naming
 * the viewer pane it fills. A click reads the date boxes, plus the customer or area box where one
 * applies, and hands the values to a free function that writes the selection formulas without
 * touching the window. show() then runs the returned list in order through the application's
 * report service. The Proses property gates the period and customer commands, while the area
 * command runs regardless of it. onLoad() must come first, because it creates the widgets the
 * other methods use.
 */
#include "reports/FrmInvLaporan.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "platform/WindowShape.h"
#include "reports/ReportViewer.h"
#include "reports/private/MonitorWidgets_p.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

using report::FormulaDate;
using report::FormulaText;

namespace {

// The field is passed with its braces. {xvr_InvUSD.TglFaktur} for December 2013 becomes
// "{xvr_InvUSD.TglFaktur} in Date(2013,12,01) to Date(2013,12,31)", and both end days belong to
// the range.
QString range(const char* field, const QDate& from, const QDate& to) {
    return QLatin1String(field) + QStringLiteral(" in Date(") + FormulaDate(from) +
           QStringLiteral(") to Date(") + FormulaDate(to) + QLatin1Char(')');
}

} // namespace

// Pane 1 filters on a different view from panes 2 and 3. A formula must name a field its own
// template offers, so the two ranges cannot be swapped.
std::vector<PaneReport> invoicePeriodReports(const QDate& from, const QDate& to) {
    const QString usd = range("{xvr_InvUSD.TglFaktur}", from, to);
    return {{1, QStringLiteral("InvKeluarUSD.rpt"), range("{xvr_InvHarianUSD.TglFaktur}", from, to)},
            {2, QStringLiteral("InvBulananUSD.rpt"), usd},
            {3, QStringLiteral("InvBulananTotalUSD.rpt"), usd}};
}

// The customer is an optional term in front of the period: code C01 gives
// "{xvr_InvHarianUSD.KD_Cust}='C01' and " followed by the range. Without a code only the range is
// left, and the reports cover all customers.
std::vector<PaneReport> invoiceCustomerReports(const QDate& from, const QDate& to, const QString& customer) {
    // A box of blanks names no customer.
    const QString c = customer.trimmed();
    QString f = range("{xvr_InvHarianUSD.TglFaktur}", from, to);
    if (!c.isEmpty())
        f = QStringLiteral("{xvr_InvHarianUSD.KD_Cust}=") + FormulaText(c) + QStringLiteral(" and ") + f;
    return {{1, QStringLiteral("InvKeluarUSD.rpt"), f},
            {2, QStringLiteral("InvBulananUSD_byCustomer.rpt"), f},
            {3, QStringLiteral("InvBulananUSD_byDateCustomer.rpt"), f}};
}

// areaCode() reduces the chosen list entry to its code. Code 00 means no restriction, so both
// formulas stay bare periods; another code is put in front of each.
std::vector<PaneReport> invoiceAreaReports(const QDate& from, const QDate& to, const QString& areaItem) {
    const QString w = areaCode(areaItem);
    QString daily = range("{xvr_InvHarianUSD.TglFaktur}", from, to);
    // Kept apart from the daily formula because panes 2 to 4 filter on another view, for the area
    // code as well as for the date.
    QString monthly = range("{xvr_InvBulananUSD_Cust.TglFaktur}", from, to);
    if (w != QLatin1String("00")) {
        daily =
            QStringLiteral("{xvr_InvHarianUSD.kd_wil}=") + FormulaText(w) + QStringLiteral(" and ") + daily;
        monthly = QStringLiteral("{xvr_InvBulananUSD_Cust.kd_wil}=") + FormulaText(w) +
                  QStringLiteral(" and ") + monthly;
    }
    return {{1, QStringLiteral("InvKeluarUSD.rpt"), daily},
            {2, QStringLiteral("InvBulananUSD_byCustomer.rpt"), monthly},
            {3, QStringLiteral("InvBulananUSD_byDateCustomerRekap.rpt"), monthly},
            {4, QStringLiteral("InvBulananUSD_byDateCustomer.rpt"), monthly}};
}

FrmInvLaporan::FrmInvLaporan(core::AppContext& ctx) : ctx_(ctx) {}

// Pane numbers count from 1, so pane 1 is panes_[0]; 0 or 5 gives null. Before onLoad() the valid
// numbers give null too.
QWidget* FrmInvLaporan::pane(int n) const {
    return n >= 1 && n <= 4 ? panes_[n - 1] : nullptr;
}

// A property the opener never set reads as an empty string and so counts as not USD. The
// comparison is exact, including letter case.
bool FrmInvLaporan::usd() const {
    return property("Proses").toString() == QLatin1String("BulananUSD Harian/Bulanan");
}

void FrmInvLaporan::onLoad() {
    setWindowTitle(QStringLiteral("Invoice"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    const QDate today = ctx_.clock.today();
    auto* dates = new QGroupBox(this);
    auto* dl = new QGridLayout(dates);
    DTPicker1 = controls::dateBox(dates, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(dates, "DTPicker2", ctx_.clock, {.day = today});
    Command1 = named(new controls::ButtonEx(QStringLiteral("Print"), dates), "Command1");
    dl->addWidget(new QLabel(QStringLiteral("From"), dates), 0, 0);
    dl->addWidget(DTPicker1, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("To"), dates), 1, 0);
    dl->addWidget(DTPicker2, 1, 1);
    dl->addWidget(Command1, 0, 2, 2, 1);
    top->addWidget(dates);

    auto* byCustomer = new QGroupBox(QStringLiteral("By Customer"), this);
    auto* cl = new QGridLayout(byCustomer);
    TxtCustID = named(new QLineEdit(byCustomer), "TxtCustID");
    core::holdsColumn(*TxtCustID, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    auto* browse = named(new QPushButton(QStringLiteral("..."), byCustomer), "CmdBrowse");
    browse->setToolTip(QStringLiteral("Browse"));
    Command4 = named(new controls::ButtonEx(QStringLiteral("Cetak"), byCustomer), "Command4");
    cl->addWidget(new QLabel(QStringLiteral("Customer Code"), byCustomer), 0, 0);
    cl->addWidget(TxtCustID, 0, 1);
    cl->addWidget(browse, 0, 2);
    cl->addWidget(Command4, 1, 1);
    // The row's spare width goes to this frame, right of its controls.
    cl->setColumnStretch(3, 1);
    top->addWidget(byCustomer, 1);

    auto* byArea = new QGroupBox(QStringLiteral("By Area"), this);
    auto* al = new QGridLayout(byArea);
    CmbWilayah = named(new QComboBox(byArea), "CmbWilayah");
    fillAreas(ctx_.db, CmbWilayah);
    auto* command5 = named(new controls::ButtonEx(QStringLiteral("Print"), byArea), "Command5");
    al->addWidget(new QLabel(QStringLiteral("Area code"), byArea), 0, 0);
    al->addWidget(CmbWilayah, 0, 1);
    al->addWidget(command5, 1, 1);
    top->addWidget(byArea);

    auto* printer = new QVBoxLayout;
    auto* setting = named(new QPushButton(QStringLiteral("Setting"), this), "CmdPrnSet");
    LblPrinter = named(new QLabel(QStringLiteral("..."), this), "LblPrinter");
    platform::holdsValuesOf(*LblPrinter, 40); // the printer chosen, as the system names it
    printer->addWidget(setting);
    printer->addWidget(LblPrinter);
    top->addLayout(printer);

    auto* tabs = named(new QTabWidget(this), "TbReport");
    const char* names[] = {"CRV_Detail", "CRV_Rekap1", "CRV_Rekap2", "CRV_Rekap3"};
    const char* captions[] = {"Detail", "Rekap", "Rekap 2", "Rekap 3"};
    // Tab order fixes the pane numbers: index 0, "Detail", is the viewer pane(1) returns, and
    // index 3 is pane(4). The report lists above rely on this order, so moving a tab means
    // renumbering them.
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(tabs);
        auto* l = new QVBoxLayout(page);
        panes_[i] = named(new ReportViewer(page), names[i]);
        l->addWidget(panes_[i]);
        tabs->addTab(page, QLatin1String(captions[i]));
    }
    outer->addWidget(tabs, 1);

    // Proses is asked again at the click, so the command does nothing for another opener even if
    // its button is enabled.
    connect(Command1, &QAbstractButton::clicked, this, [this] {
        if (usd()) show(invoicePeriodReports(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2)));
    });
    connect(Command4, &QAbstractButton::clicked, this, [this] {
        if (usd())
            show(invoiceCustomerReports(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                                        TxtCustID->text()));
    });
    connect(command5, &QAbstractButton::clicked, this, [this] {
        show(invoiceAreaReports(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                                CmbWilayah->currentText()));
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 240);
    });
    // The label is refreshed from the stored setting after the dialog, and also when no such form
    // is found. An empty setting leaves the label's present text.
    connect(setting, &QPushButton::clicked, this, [this] {
        if (platform::Form* f = ctx_.windows.form(QStringLiteral("frmDefaultPrinter")))
            ctx_.windows.showModal(f);
        const QString chosen = ctx_.settings.value(QStringLiteral("Printer/Device")).toString();
        if (!chosen.isEmpty()) LblPrinter->setText(chosen);
    });
    setWindowState(Qt::WindowMaximized);
}

void FrmInvLaporan::onActivate() {
    // The period and customer reports are the USD ones: other openers cannot use them.
    if (!usd()) {
        // Nothing in this class enables these buttons again, so the opener has to set Proses
        // before the window is first activated.
        Command1->setEnabled(false);
        Command4->setEnabled(false);
    }
}

// Reports run in list order, and the first one that fails ends the run, leaving the panes of the
// later ones untouched.
void FrmInvLaporan::show(const std::vector<PaneReport>& reports) {
    for (const PaneReport& p : reports) {
        report::ReportRequest r;
        r.templatePath = QStringLiteral("\\report\\") + p.templateName;
        r.selectionFormula = p.formula;
        if (!ctx_.reports.showReportInPane(r, pane(p.pane))) return;
    }
}

} // namespace reports

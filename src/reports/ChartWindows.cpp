#include "reports/ChartWindows.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "db/Error.h"
#include "platform/GridColumns.h"
#include "platform/WindowShape.h"
#include "reports/Formula.h"
#include "reports/ReportEngine.h"
#include "reports/private/MonitorWidgets_p.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace reports {

namespace {

// The categories under the bars, in a form the room under the plot lets each
// be read whole: all of them across; else those of more than a word broken
// into lines ("Jan" over "2013"); else all turned upright; else every step-th
// one turned, the least step that gives them room. Chosen again whenever the
// plot changes size, as the clerk sizes the window.
class CategoryLabels : public QObject {
public:
    CategoryLabels(QChart* chart, QCategoryAxis* axis, QStringList categories)
        : QObject(chart), axis_(axis), categories_(std::move(categories)) {
        show(Form::Across, 1);
        connect(chart, &QChart::plotAreaChanged, this, &CategoryLabels::fit);
    }

private:
    enum class Form { Across, Lines, Turned };

    // Qt Charts gives each label of the axis an equal share of its width
    // (the share of one more past the last) less a padding on either side,
    // and cuts a label that needs more.
    static constexpr double kPadding = 4;
    static constexpr double kSlack = 2; // rounding, and the axis a little narrower than the plot

    // A label's size as the chart draws it: rich text in a page of half a
    // pixel's margin.
    QSizeF drawn(const QString& html) const {
        QTextDocument doc;
        doc.setDocumentMargin(0.5);
        doc.setDefaultFont(axis_->labelsFont());
        doc.setHtml(html);
        return doc.size();
    }
    QString html(const QString& text, Form form) const {
        QString h = text.toHtmlEscaped();
        if (form == Form::Lines)
            h = QStringLiteral("<div align=\"center\">") +
                h.replace(QLatin1Char(' '), QStringLiteral("<br>")) + QStringLiteral("</div>");
        return h;
    }
    double widest(Form form) const {
        double w = 0;
        for (const QString& c : categories_)
            w = std::max(w,
                         form == Form::Turned ? drawn(html(c, form)).height() : drawn(html(c, form)).width());
        return w;
    }

    void fit(const QRectF& plot) {
        const qsizetype n = categories_.size();
        if (n == 0 || plot.width() <= 0) return;
        auto room = [&](qsizetype labels) {
            return plot.width() / double(labels + 1) - 2 * kPadding - kSlack;
        };
        auto words = [](const QString& c) { return c.contains(QLatin1Char(' ')); };
        if (widest(Form::Across) <= room(n)) return show(Form::Across, 1);
        if (std::any_of(categories_.begin(), categories_.end(), words) && widest(Form::Lines) <= room(n))
            return show(Form::Lines, 1);
        const double need = widest(Form::Turned);
        int step = 1;
        while (step < n && need > room((n + step - 1) / step))
            ++step;
        show(Form::Turned, step);
    }

    void show(Form form, int step) {
        if (form == form_ && step == step_) return;
        form_ = form;
        step_ = step;
        for (const QString& l : axis_->categoriesLabels())
            axis_->remove(l);
        // Each label stands under its own bar: a category's range ends at its bar.
        for (qsizetype i = 0; i < categories_.size(); i += step)
            axis_->append(html(categories_[i], form), double(i));
        axis_->setLabelsAngle(form == Form::Turned ? -90 : 0);
    }

    QCategoryAxis* axis_;
    QStringList categories_;
    Form form_ = Form::Across;
    int step_ = 0;
};

} // namespace

void drawChart(QChartView* view, const ChartData& data, double axisMax) {
    auto* chart = new QChart;
    chart->setTitle(data.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* bars = new QBarSeries(chart);
    for (const ChartSeries& s : data.series) {
        auto* set = new QBarSet(s.name);
        set->setColor(s.color);
        set->setBorderColor(s.color.darker(130));
        for (double v : s.values)
            *set << v;
        bars->append(set);
    }
    chart->addSeries(bars);
    // A bar stands at its category's index; the axis runs half a bar past
    // the first and the last.
    auto* x = new QCategoryAxis(chart);
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    x->setGridLineVisible(false);
    x->setStartValue(-0.5);
    x->setRange(-0.5, std::max<double>(0.5, double(data.categories.size()) - 0.5));
    auto* y = new QValueAxis(chart);
    const AxisSteps steps = axisSteps(axisMax > 0 ? axisMax : data.maxValue());
    y->setRange(0, steps.top);
    y->setTickCount(int(steps.labels.size()));
    y->setLabelFormat(QStringLiteral("%.%1f").arg(steps.decimals));
    chart->setLocalizeNumbers(true);
    chart->setLocale(axisLocale());
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    new CategoryLabels(chart, x, data.categories);
    chart->legend()->setAlignment(Qt::AlignRight);
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

bool printWidget(QWidget* w, QPagedPaintDevice& device) {
    const QPixmap image = w->grab();
    QPainter p;
    if (!p.begin(&device)) return false;
    const QRect page = p.viewport();
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    p.setViewport(page.x(), page.y(), size.width(), size.height());
    p.setWindow(image.rect());
    p.drawPixmap(0, 0, image);
    return p.end();
}

namespace {

// The chosen default printer, or a message saying why there is none.
std::unique_ptr<QPrinter> defaultPrinter(core::AppContext& ctx) {
    try {
        if (auto* engine = dynamic_cast<ReportEngine*>(&ctx.reports)) {
            auto printer = engine->defaultPrinter();
            printer->setPageOrientation(QPageLayout::Landscape);
            return printer;
        }
    } catch (const ReportFailure& f) {
        ctx.ui.message(f.message(), kReportBoxTitle, platform::Icon::Stop);
        return nullptr;
    }
    ctx.ui.message(QStringLiteral("No printer is available."), kReportBoxTitle, platform::Icon::Stop);
    return nullptr;
}

} // namespace

// ---- FrmGrafik ------------------------------------------------------------------

FrmGrafik::FrmGrafik(core::AppContext& ctx) : ctx_(ctx) {}

void FrmGrafik::onLoad() {
    setWindowTitle(QStringLiteral("Grafik"));
    auto* l = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = today});
    CmbWilayah = named(new QComboBox(this), "CmbWilayah");
    fillAreas(ctx_.db, CmbWilayah);
    auto* viewButton = named(new controls::ButtonEx(QStringLiteral("View"), this), "CmdTampilkan");
    viewButton_ = viewButton;
    auto* print = named(new QPushButton(QStringLiteral("&Print"), this), "CmdPrint");
    row->addWidget(new QLabel(QStringLiteral("From Date"), this));
    row->addWidget(DTPicker1);
    row->addWidget(new QLabel(QStringLiteral("To Date"), this));
    row->addWidget(DTPicker2);
    row->addWidget(CmbWilayah);
    row->addWidget(viewButton);
    row->addWidget(print);
    row->addStretch(1);
    l->addLayout(row);
    CRView = named(new QChartView(this), "CRView");
    CRView->setRenderHint(QPainter::Antialiasing);
    CRView->setMinimumSize(640, 360);
    l->addWidget(CRView, 1);
    connect(viewButton, &QAbstractButton::clicked, this, [this] { view(); });
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    resize(960, 600);
}

void FrmGrafik::onActivate() {
    // Every activation starts the range at today again.
    const QDate today = ctx_.clock.today();
    DTPicker1->setDate(today);
    DTPicker2->setDate(today);
    const QString c = windowTitle();
    const bool known = c == QLatin1String("Grafik Sales Order") || c == QLatin1String("Grafik Penjualan");
    if (!known) viewButton_->setEnabled(false);
}

void FrmGrafik::view() {
    const QString c = windowTitle();
    const QDate from = controls::dateOf(*DTPicker1);
    const QDate to = controls::dateOf(*DTPicker2);
    try {
        if (c == QLatin1String("Grafik Sales Order"))
            shown_ = salesOrderChart(ctx_.db, from, to,
                                     salesOrderChartFormula(from, to, CmbWilayah->currentText()));
        else if (c == QLatin1String("Grafik Penjualan"))
            shown_ = salesChart(ctx_.db, from, to, salesChartFormula(from, to, CmbWilayah->currentText()));
        else
            return;
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The chart data cannot be read:\n") + e.message()),
                        kReportBoxTitle, platform::Icon::Stop);
        return;
    } catch (const FormulaError& e) {
        ctx_.ui.message(QString::fromUtf8(e.what()), kReportBoxTitle, platform::Icon::Stop);
        return;
    }
    drawChart(CRView, shown_);
}

bool FrmGrafik::printTo(QPagedPaintDevice& device) {
    return printWidget(CRView, device);
}

void FrmGrafik::print() {
    if (auto printer = defaultPrinter(ctx_); printer && !printTo(*printer))
        ctx_.ui.message(QStringLiteral("The printer cannot print."), kReportBoxTitle, platform::Icon::Stop);
}

// ---- Frm_Grafik -----------------------------------------------------------------

Frm_Grafik::Frm_Grafik(core::AppContext& ctx) : ctx_(ctx) {}

void Frm_Grafik::onLoad() {
    setWindowTitle(QStringLiteral("GRAFIK PENCAPAIAN WE"));
    auto* outer = new QVBoxLayout(this);
    page_ = new QWidget(this);
    page_->setAutoFillBackground(true);
    QPalette white = page_->palette();
    white.setColor(QPalette::Window, Qt::white);
    page_->setPalette(white);
    auto* l = new QVBoxLayout(page_);
    auto* title = named(
        new QLabel(QStringLiteral("Grafik Pencapaian WorkEffort Lokal Dan Export Sesuai Schedule"), page_),
        "Label13");
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    l->addWidget(title);
    auto* head = new QGridLayout;
    const int year = ctx_.clock.today().year();
    DTPicker1 = controls::dateBox(page_, "DTPicker1", ctx_.clock, {.day = QDate(year, 1, 1)});
    DTPicker2 = controls::dateBox(page_, "DTPicker2", ctx_.clock, {.day = QDate(year, 12, 31)});
    Label16 = named(new QLabel(page_), "Label16");
    platform::holdsValuesOf(*Label16, 4); // the year charted
    head->addWidget(named(new QLabel(QStringLiteral("Divisi     : Produksi Kontrol"), page_), "Label14"), 0,
                    0);
    head->addWidget(DTPicker1, 0, 1);
    head->addWidget(DTPicker2, 0, 2);
    head->addWidget(named(new QLabel(QStringLiteral("Periode : Januari - Desember"), page_), "Label15"), 1,
                    0);
    head->addWidget(Label16, 1, 1);
    head->setColumnStretch(3, 1);
    l->addLayout(head);
    chart_ = named(new QChartView(page_), "ChartWE");
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(720, 300);
    l->addWidget(chart_, 1);
    table_ = named(new QTableWidget(4, 13, page_), "MonthTable");
    table_->horizontalHeader()->setVisible(false);
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Its four rows, as high as every grid's.
    table_->setFixedHeight(4 * platform::rowHeight(*table_) + 2 * table_->frameWidth() + 2);
    const char* rows[] = {"Bulan", "Target", "Actual WE item (%)", "Actual WE kg (%)"};
    for (int r = 0; r < 4; ++r) {
        table_->setItem(r, 0, new QTableWidgetItem(QLatin1String(rows[r])));
    }
    l->addWidget(table_);
    outer->addWidget(page_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* print = named(new QPushButton(QStringLiteral("&Print"), this), "CmdPrint");
    auto* close = named(new controls::ButtonEx(QStringLiteral("Keluar"), this), "TarveloButton1");
    bottom->addWidget(print);
    bottom->addWidget(close);
    outer->addLayout(bottom);
    connect(close, &QAbstractButton::clicked, this, [this] { unloadForm(); });
    connect(print, &QPushButton::clicked, this, [this] {
        if (auto printer = defaultPrinter(ctx_); printer && !printTo(*printer))
            ctx_.ui.message(QStringLiteral("The printer cannot print."), kReportBoxTitle,
                            platform::Icon::Stop);
    });
    // Another year in the pickers: that year's chart.
    connect(DTPicker1, &QDateTimeEdit::dateChanged, this, [this] { select(); });
    resize(900, 600);
    select();
}

void Frm_Grafik::onActivate() {
    Label16->setText(QString::number(controls::dateOf(*DTPicker1).year()));
}

void Frm_Grafik::select() {
    const int year = controls::dateOf(*DTPicker1).year();
    try {
        shown_ = achievementChart(ctx_.db, year);
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("The chart data cannot be read:\n") + e.message()),
                        kReportBoxTitle, platform::Icon::Stop);
        return;
    }
    if (Label16) Label16->setText(QString::number(year));
    drawChart(chart_, shown_, 100);
    // The months as the chart names them.
    for (int m = 0; m < 12; ++m) {
        auto cell = [this, m](int row, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignCenter);
            table_->setItem(row, m + 1, item);
        };
        cell(0, shown_.categories.value(m));
        for (int s = 0; s < 3; ++s)
            cell(s + 1, QString::number(shown_.series[size_t(s)].values[size_t(m)], 'f', 0));
    }
}

bool Frm_Grafik::printTo(QPagedPaintDevice& device) {
    return printWidget(page_, device);
}

} // namespace reports

/*
 * Shows one month's budget beside what was actually invoiced, as figures, percentages and two
 * bars. Loading the window builds the widgets and leaves both drop-downs without a choice.
 * Pressing Process turns the choice into a year and month, reads the budget first and the actuals
 * second, and then writes the labels and bar widths. Nothing is kept between presses except what
 * the widgets show.
 */
#include "invoicing/FrmTargetControl.h"

#include "invoicing/TargetControl.h"
#include "platform/WindowShape.h"
#include "sales/ResultGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <cmath>

namespace invoicing {

// Rounds to two decimals, then strips closing zeros and a bare point: 1234.5 goes from "1,234.50"
// to "1,234.5", and 1200 from "1,200.00" to "1,200". The two fixed decimals matter, because the
// point stops the loop before it reaches the zeros of the whole number. The English locale is
// fixed so that the decimal separator is the '.' tested below.
QString kgText(double v) {
    QString s = QLocale(QLocale::English).toString(std::round(v * 100) / 100, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// Follows the default locale, unlike kgText, so an amount and a weight in the same window may use
// different separators.
QString currencyText(double v) {
    return QLocale().toCurrencyString(v);
}

FrmTargetControl::FrmTargetControl(core::AppContext& ctx) : ctx_(ctx) {}

void FrmTargetControl::onLoad() {
    setWindowTitle(QStringLiteral("Budget / Target Control"));
    auto* g = new QGridLayout(this);
    CmbBulan = sales::named(new QComboBox(this), "CmbBulan");
    // The order of the items carries meaning: process() takes the index plus one as the month
    // number, so "03 -Maret" at index 2 gives 3.
    CmbBulan->addItems({QStringLiteral("01 -Januari"), QStringLiteral("02 -Februari"),
                        QStringLiteral("03 -Maret"), QStringLiteral("04 -April"), QStringLiteral("05 -Mei"),
                        QStringLiteral("06 -Juni"), QStringLiteral("07 -Juli"), QStringLiteral("08 -Agustus"),
                        QStringLiteral("09 -September"), QStringLiteral("10 -Oktober"),
                        QStringLiteral("11 -November"), QStringLiteral("12 -Desember")});
    CmbTahun = sales::named(new QComboBox(this), "CmbTahun");
    // From 2001 up to this year, so the current budget can be chosen.
    for (int y = 2001; y <= std::max(2015, ctx_.clock.today().year()); ++y)
        CmbTahun->addItem(QString::number(y));
    // Filling a drop-down selects its first item, so the choice is taken away again. Until the
    // user picks, process() gets month 0 from index -1 and year 0 from the empty text, and treats
    // the period as not registered.
    CmbBulan->setCurrentIndex(-1);
    CmbTahun->setCurrentIndex(-1);
    auto* CmdProses = sales::named(new QPushButton(QStringLiteral("Process"), this), "CmdProses");
    // The period chosen on a line of its own, each drop-down beside its caption.
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Month"), this));
    period->addWidget(CmbBulan);
    period->addWidget(new QLabel(QStringLiteral("Year"), this));
    period->addWidget(CmbTahun);
    period->addWidget(CmdProses);
    g->addLayout(period, 0, 0, 1, 5);

    // Days and kilos as figures with their decimals, the amounts as money.
    auto label = [&](const char* name, const char* colour, platform::Figure holds) {
        auto* l = sales::named(new QLabel(this), name);
        l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
        platform::holdsFigure(*l, holds);
        return l;
    };
    using platform::Figure;
    LblHariKerja = label("LblHariKerja", "blue", Figure::Quantity);
    LblMount = label("LblMount", "blue", Figure::Amount);
    LblKg = label("LblKg", "blue", Figure::Quantity);
    LblTtlMount = label("LblTtlMount", "blue", Figure::Amount);
    LblTtlKg = label("LblTtlKg", "blue", Figure::Quantity);
    LblAktualKg = label("LblAktualKg", "red", Figure::Quantity);
    LblAktualMount = label("LblAktualMount", "red", Figure::Amount);
    int row = 1;
    // Captures row by reference and moves it on, so the order of the calls is the order on screen.
    // Row 0 already holds the period.
    auto line = [&](const QString& caption, QLabel* value, const QString& unit) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(new QLabel(QStringLiteral("="), this), row, 1, Qt::AlignRight);
        g->addWidget(value, row, 2);
        if (!unit.isEmpty()) g->addWidget(new QLabel(unit, this), row, 3);
        ++row;
    };
    line(QStringLiteral("Working day"), LblHariKerja, QStringLiteral("days"));
    line(QStringLiteral("Budget Mount"), LblMount, QStringLiteral("/ day"));
    line(QStringLiteral("Budget Kg"), LblKg, QStringLiteral("/ day"));
    line(QStringLiteral("Total Budget Mount"), LblTtlMount, {});
    line(QStringLiteral("Total Budget Kg"), LblTtlKg, {});

    // The shape and the percentage arrive as references to pointers, so one call both builds the
    // widgets and sets the members that process() updates later.
    auto bar = [&](const QString& caption, QLabel* actual, QFrame*& shape, const char* shapeName,
                   QLabel*& percent, const char* percentName, const char* fill) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(actual, row, 2);
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        frame->setFixedSize(platform::twipsToPixels(3975), 40);
        shape = sales::named(new QFrame(frame), shapeName);
        shape->setStyleSheet(QStringLiteral("background: %1").arg(QLatin1String(fill)));
        // The bar starts with no width, and process() changes the width alone, so the left edge
        // and height set here stay. The percentage label is created after the bar and therefore
        // lies on top of it.
        shape->setGeometry(platform::twipsToPixels(120), 4, 0, 20);
        percent = sales::named(new QLabel(frame), percentName);
        percent->setAlignment(Qt::AlignCenter);
        percent->setGeometry(0, 4, frame->width(), 20);
        auto* scale = new QLabel(QStringLiteral("0          50 %          100 %          150 %"), frame);
        scale->setGeometry(platform::twipsToPixels(120), 24, frame->width(), 14);
        g->addWidget(frame, row, 3, 1, 2);
        ++row;
    };
    bar(QStringLiteral("Actual Kg"), LblAktualKg, Shape1, "Shape1", LblKgPersen, "LblKgPersen", "#e0ffff");
    bar(QStringLiteral("Actual Mount"), LblAktualMount, Shape2, "Shape2", LblUsdPersen, "LblUsdPersen",
        "#ffffe0");
    connect(CmdProses, &QAbstractButton::clicked, this, [this] { process(); });
}

// Writes the labels after both reads have succeeded, so a database error cannot leave a mix of two
// periods on screen.
void FrmTargetControl::process() {
    const int month = CmbBulan->currentIndex() + 1;
    const int year = CmbTahun->currentText().toInt();
    std::optional<MonthBudget> b;
    MonthActuals a;
    try {
        if (month >= 1 && year > 0) b = monthBudget(ctx_.db, year, month);
        // Actuals are read just for a period with a budget. An empty b covers both an incomplete
        // choice and a month without a budget, and both end in the message below.
        if (b) a = monthActuals(ctx_.db, year, month);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Data Kosong.."), platform::Icon::Exclamation);
        return;
    }
    if (!b) {
        ctx_.ui.message(QStringLiteral("Periode yang dipilih belum terdaftar."),
                        QStringLiteral("Data Kosong.."), platform::Icon::Exclamation);
        return;
    }
    LblHariKerja->setText(kgText(b->hariKerja));
    LblMount->setText(currencyText(b->amount.toDouble()));
    LblKg->setText(kgText(b->kg));
    LblTtlMount->setText(currencyText(b->totalAmount().toDouble()));
    LblTtlKg->setText(kgText(b->totalKg()));
    // An empty month has actuals of 0.
    LblAktualKg->setText(kgText(a.kg));
    LblAktualMount->setText(currencyText(a.amount.toDouble()));

    // Actuals are measured against the month's totals, not the daily budget shown above them.
    const auto kgRatio = ratio(a.kg, b->totalKg());
    const auto moneyRatio = ratio(a.amount.toDouble(), b->totalAmount().toDouble());
    // No budget, no ratio: the percentage is left blank rather than dividing by zero.
    LblKgPersen->setText(kgRatio ? kgText(*kgRatio * 100) + QStringLiteral(" %") : QString());
    // A ratio is a fraction: 0.875 becomes 87.5 and is shown as "87.5 %".
    LblUsdPersen->setText(moneyRatio ? kgText(*moneyRatio * 100) + QStringLiteral(" %") : QString());
    // The ratio is handed over even when it is missing, so barWidthTwips has to give a width for
    // that case too.
    Shape1->setFixedWidth(platform::twipsToPixels(barWidthTwips(kgRatio)));
    Shape2->setFixedWidth(platform::twipsToPixels(barWidthTwips(moneyRatio)));
}

} // namespace invoicing

/*
 * Shows a frameless splash window, animates it and then gives way to the main window and the
 * sign-in. onLoad places the labels and starts three timers: growLabel widens Label1 every 150 ms,
 * blink toggles Label5 every 300 ms, and handOver ends it after 3000 ms. closing_ links handOver
 * to onUnload, which answers no until the hand-over sets it.
 */
#include "startup/FrmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace core {

using platform::twipsToPixels;

FrmSplash::FrmSplash(AppContext& ctx) : ctx_(ctx) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
}

FrmSplash::~FrmSplash() = default;

// Widths are matched exactly: 100 gives 300, 300 gives 600, and one not in the table, 4100
// included, gives 4305. From 100 it takes 14 ticks, about 2.1 seconds, to reach 4305, where it
// stays.
int FrmSplash::nextLabelWidth(int w) {
    static const int steps[][2] = {{100, 300},   {300, 600},   {600, 900},   {900, 1200},  {1200, 1500},
                                   {1500, 1800}, {1800, 2100}, {2100, 2400}, {2400, 2700}, {2700, 3000},
                                   {3000, 3300}, {3300, 3700}, {3700, 4100}};
    for (const auto& s : steps)
        if (s[0] == w) return s[1];
    return 4305;
}

void FrmSplash::onLoad() {
    setFixedClientTwips(7470, 6090);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto place = [](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(twipsToPixels(l), twipsToPixels(t), twipsToPixels(wd), twipsToPixels(h));
    };
    // Made before Label1 and Label2 because later siblings are stacked above earlier ones: both
    // labels lie over this one, which reaches down to 3960 twips.
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 720, 120, 6000, 3840);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #e8f0ff, stop:1 #ffffff);"));

    auto blueLabel = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
        return l;
    };
    Label1 = blueLabel("Label1", QStringLiteral("SPUN POLYESTER 100%"));
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    Label1->setFont(big);
    place(Label1, 1800, 2880, label1Width_, 435);
    auto* Label2 = blueLabel("Label2", QStringLiteral("MIRTA SEWING THEADS"));
    place(Label2, 120, 3480, 7215, 255);
    auto* Label7 = new QLabel(QStringLiteral("Please wait ..."), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    place(Label7, 3000, 4320, 1815, 255);
    Label5 = new QLabel(QStringLiteral("IT SYSTEM  LOADING DATA"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    place(Label5, 3000, 4680, 3615, 375);

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());

    // All three run from the moment the window loads.
    Timer1 = guardedTimer(
        ctx_.clock, 3000, QStringLiteral("Start"), [this] { handOver(); }, true);
    Timer2 = guardedTimer(ctx_.clock, 150, QStringLiteral("Start"), [this] { growLabel(); });
    Timer3 = guardedTimer(ctx_.clock, 300, QStringLiteral("Start"), [this] { blink(); });
    // Started last, since the ticks use Label1 and Label5.
    Timer1->start();
    Timer2->start();
    Timer3->start();
}

void FrmSplash::growLabel() {
    label1Width_ = nextLabelWidth(label1Width_);
    Label1->setFixedWidth(twipsToPixels(label1Width_));
}

void FrmSplash::blink() {
    // isHidden reads the label's own state; isVisible would also be false while the window itself
    // is not shown.
    Label5->setVisible(Label5->isHidden());
}

bool FrmSplash::onUnload() {
    return closing_;
} // only the hand-over closes it

void FrmSplash::handOver() {
    // Stopped first, so no further tick arrives while the next windows open.
    Timer1->stop();
    Timer2->stop();
    Timer3->stop();
    // Must precede unloadForm, or onUnload would still return false.
    closing_ = true;
    unloadForm();
    auto& w = ctx_.windows;
    w.showModeless(QStringLiteral("FrmMain"));
    w.showModal(QStringLiteral("FrmLogin"));
}

} // namespace core

/*
 * Turns a value into a whole percentage, keeps only that, and shows it through an off-screen
 * image. The redrawing setters store their setting and call DrawProgressBar, which renders at once
 * and queues a repaint; paintEvent renders again and copies the image to the widget. Every drawing
 * goes through render, which caps the percentage, readies the buffer and passes the settings to
 * paintProgressBar.
 */
#include "controls/XP_ProgressBar.h"

#include "controls/ProgressBarPainter.h"
#include "util/Numbers.h"

#include <QPainter>
#include <algorithm>

namespace controls {

namespace {
// Far beyond any row count, near enough to keep the rounding in 64 bits.
constexpr double PercentLimit = 1e15;

qint64 nearestClamped(double v) {
    return util::roundHalfEven(std::clamp(v, -PercentLimit, PercentLimit));
}
} // namespace

qint64 progressPercent(qint64 value, qint64 min, qint64 max) {
    if (max <= 0) return 0;
    return nearestClamped(double(value) * 100 / double(max) + double(min));
}

// With min 0 and max 1000, a value of 14 is kept as 1 percent and reads back as 10. A min of 0 or
// less divides by 1.
qint64 progressValue(qint64 percent, qint64 min, qint64 max) {
    const double d = min > 0 ? double(min) : 1.0;
    return nearestClamped(double(percent) / 100 * double(max) / d);
}

XP_ProgressBar::XP_ProgressBar(QWidget* parent) : QWidget(parent) {
    // Qt then skips clearing the background, so paintEvent must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A bar as tall as its design: spare room of a window goes elsewhere.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    color_ = TranslateColor(syscolor::ref(syscolor::Highlight));
    prepareBuffer();
    DrawProgressBar();
}

qint64 XP_ProgressBar::Value() const {
    return progressValue(percent_, min_, max_);
}

void XP_ProgressBar::setValue(qint64 v) {
    const qint64 p = progressPercent(v, min_, max_);
    // A loop steps the value row by row; the picture changes only with the percentage.
    if (p == percent_ && p <= 100 && !buffer_.isNull()) return;
    // With min 0, 120 of 100 is stored as 120 and drawing lowers it to 100, so setting it again
    // redraws.
    percent_ = p;
    DrawProgressBar();
}

void XP_ProgressBar::setOrientation(int v) {
    orientation_ = v;
    DrawProgressBar();
}

void XP_ProgressBar::setScrolling(int v) {
    scrolling_ = v;
    DrawProgressBar();
}

void XP_ProgressBar::setShowText(bool v) {
    showText_ = v;
    DrawProgressBar();
}

void XP_ProgressBar::setColor(ColorValue v) {
    color_ = TranslateColor(v);
    DrawProgressBar();
}

void XP_ProgressBar::setImage(const QPixmap& v) {
    image_ = v;
    DrawProgressBar();
}

// Each side grows separately: 300 x 20 resized to 200 x 40 gives 300 x 40. A new image starts with
// undefined pixels, so a render must follow.
void XP_ProgressBar::prepareBuffer() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    if (buffer_.isNull() || w > buffer_.width() || h > buffer_.height())
        buffer_ = QImage(std::max(w, buffer_.width()), std::max(h, buffer_.height()), QImage::Format_RGB32);
}

void XP_ProgressBar::DrawProgressBar() {
    render();
    update();
}

void XP_ProgressBar::render() {
    if (percent_ > 100) percent_ = 100;
    prepareBuffer();
    if (buffer_.isNull()) return;
    ProgressLook look;
    look.width = width();
    look.height = height();
    look.percent = percent_;
    look.scrolling = scrolling_;
    look.orientation = orientation_;
    look.showText = showText_;
    look.brushStyle = brushStyle_;
    look.color = color_;
    look.font = font();
    look.image = image_;
    paintProgressBar(buffer_, look);
}

QImage XP_ProgressBar::picture() const {
    if (buffer_.isNull()) return {};
    return buffer_.copy(0, 0, width(), height());
}

void XP_ProgressBar::paintEvent(QPaintEvent*) {
    // Picks up settings stored without a redraw, such as the brush style.
    render();
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), buffer_, QRect(0, 0, width(), height()));
}

void XP_ProgressBar::resizeEvent(QResizeEvent* e) {
    prepareBuffer();
    render();
    QWidget::resizeEvent(e);
}

} // namespace controls

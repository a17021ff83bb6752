#include "platform/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {
double dpiScale() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() / 96.0 : 1.0;
}
} // namespace

int twipsToPixels(int twips) {
    return int(std::lround(twips / 15.0 * dpiScale()));
}
int pixelsToTwips(int pixels) {
    return int(std::lround(pixels * 15.0 / dpiScale()));
}

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::ensureLoaded() {
    if (loaded_ || loading_) return;
    loading_ = true;
    onLoad();
    loading_ = false;
    loaded_ = true;
    applyPresets();
}

void Form::activate() {
    ensureLoaded();
    onActivate();
}

bool Form::unloadForm() {
    if (unloaded_) return true;
    if (!onUnload()) return false;
    unloaded_ = true;
    QDialog::done(QDialog::Rejected);
    emit unloaded();
    return true;
}

void Form::forceUnload() {
    if (unloaded_) return;
    unloaded_ = true;
    QDialog::done(QDialog::Rejected);
    emit unloaded();
}

void Form::presetCaption(const QString& caption) {
    caption_ = caption;
    if (loaded_) applyPresets();
}
void Form::presetSize(int w, int h) {
    sizeTwips_ = QSize(w, h);
    if (loaded_) applyPresets();
}
void Form::presetPosition(int left, int top) {
    posTwips_ = QPoint(left, top);
    if (loaded_) applyPresets();
}

void Form::setFixedClientTwips(int w, int h) {
    setFixedSize(twipsToPixels(w), twipsToPixels(h));
}

void Form::applyPresets() {
    if (caption_) setWindowTitle(*caption_);
    if (sizeTwips_) {
        const QSize px(twipsToPixels(sizeTwips_->width()), twipsToPixels(sizeTwips_->height()));
        if (minimumSize() == maximumSize())
            setFixedSize(px);
        else
            resize(px);
    }
    if (posTwips_) move(twipsToPixels(posTwips_->x()), twipsToPixels(posTwips_->y()));
}

void Form::closeEvent(QCloseEvent* e) {
    if (unloaded_) {
        e->accept();
        return;
    }
    if (unloadForm())
        e->accept();
    else
        e->ignore();
}

// Escape closes the window the way its close box does.
void Form::reject() {
    unloadForm();
}

} // namespace platform

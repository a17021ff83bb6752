#include "platform/Form.h"

#include "platform/Clock.h"
#include "platform/GridColumns.h"
#include "platform/WindowShape.h"
#include "platform/private/TitleBar_p.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <cmath>
#include <vector>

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

int widthForTitle(const QString& title) {
    if (title.isEmpty()) return 0;
    return QFontMetrics(QGuiApplication::font()).horizontalAdvance(title) + kTitleBarRoom;
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

bool FunctionFilter::eventFilter(QObject* watched, QEvent* e) {
    bool filtered = true; // a failed handler's event goes no further
    runGuarded(
        watched, [&] { return actionOf(watched, e); }, [&] { filtered = f_(watched, e); });
    return filtered;
}

Form::Form(QWidget* parent) : QDialog(parent) {
    keyFilter_ = new FunctionFilter(this, [this](QObject* w, QEvent* e) { return filterKey(w, e); });
}

// The key filter goes first: the dialog's own destructor hides the window, and
// the events that sends to its children must not reach a form that is half gone.
Form::~Form() {
    delete keyFilter_;
    // The window's own part is gone by now: a control that still signals or
    // hears of the focus as the window is taken down (an editable drop-down
    // commits its text when its window deactivates) must reach none of the
    // window's handlers.
    std::vector<FunctionFilter*> filters; // a plain QObject to the meta-object system: found by its C++ type
    for (QObject* o : findChildren<QObject*>()) {
        if (auto* f = dynamic_cast<FunctionFilter*>(o))
            filters.push_back(f);
        else
            o->blockSignals(true);
    }
    for (FunctionFilter* f : filters)
        delete f;
}

void Form::ensureLoaded() {
    if (loaded_ || loading_) return;
    loading_ = true;
    onLoad();
    loading_ = false;
    loaded_ = true;
    applyKeyRules();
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
    widthTwips_ = w;
    heightTwips_ = h;
    if (loaded_) applyPresets();
}
void Form::presetHeight(int h) {
    heightTwips_ = h;
    if (loaded_) applyPresets();
}
void Form::presetWidth(int w) {
    widthTwips_ = w;
    if (loaded_) applyPresets();
}
void Form::presetVariable(const char* name, const QVariant& value) {
    setProperty(name, value);
}
void Form::presetControl(const QString& control, const char* property, const QVariant& value) {
    controls_.push_back({control, QByteArray(property), value});
    if (loaded_) applyControlPreset(controls_.back());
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
    if (widthTwips_ || heightTwips_) {
        const QSize px(widthTwips_ ? twipsToPixels(*widthTwips_) : width(),
                       heightTwips_ ? twipsToPixels(*heightTwips_) : height());
        if (minimumSize() == maximumSize())
            setFixedSize(px);
        else
            resize(px);
    }
    if (posTwips_) move(twipsToPixels(posTwips_->x()), twipsToPixels(posTwips_->y()));
    for (const auto& c : controls_)
        applyControlPreset(c);
}

void Form::applyControlPreset(const ControlPreset& c) {
    QObject* target = findChild<QObject*>(c.control);
    if (!target) {
        qWarning("%s: no control %s for a preset", qPrintable(objectName()), qPrintable(c.control));
        return;
    }
    target->setProperty(c.property.constData(), c.value);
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

// Closing from code (reject()) works as the close box does.
void Form::reject() {
    unloadForm();
}

void Form::closeOnEscape(QWidget* in) {
    if (!in) {
        escapeAnywhere_ = true;
        return;
    }
    escapeIn_.append(in);
    in->installEventFilter(keyFilter_);
}

void Form::setVisible(bool visible) {
    // Before the dialog picks its first auto-default button as the default one,
    // and before it takes its first size from its controls.
    if (visible) {
        applyKeyRules();
        // The shape is set once, as the window first shows; a window shown
        // again (restored, or shown after being hidden) keeps the clerk's.
        if (!shaped_) {
            shaped_ = true;
            shapeAtOpen(*this);
        }
    }
    QDialog::setVisible(visible);
}

// Every window makes its controls in its own way, so the keys are set here once:
// no push button becomes the window's default (Enter presses a button only
// while it has the focus), and Tab in a memo box or a grid moves on to the
// next control (the arrows move within a grid; Tab in a cell being edited
// still goes to the next cell).
void Form::applyKeyRules() {
    for (QAbstractItemView* v : findChildren<QAbstractItemView*>())
        v->setTabKeyNavigation(false);
    for (QTextEdit* t : findChildren<QTextEdit*>())
        t->setTabChangesFocus(true);
    for (QPlainTextEdit* t : findChildren<QPlainTextEdit*>())
        t->setTabChangesFocus(true);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->property("rurozi_noDefault").toBool()) continue;
        b->setDefault(false);
        b->setAutoDefault(false);
        b->installEventFilter(keyFilter_);
        b->setProperty("rurozi_noDefault", true);
    }
}

bool Form::filterKey(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool plain = k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier;
        if (plain && k->key() == Qt::Key_Escape && escapeIn_.contains(qobject_cast<QWidget*>(watched))) {
            unloadForm();
            return true;
        }
        if (plain && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (auto* b = qobject_cast<QPushButton*>(watched);
                b && b->property("rurozi_noDefault").toBool()) {
                if (b->isEnabled() && b->isVisible()) b->click();
                return true;
            }
        }
    }
    return false;
}

void Form::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->ignore(); // never a default button
        return;
    case Qt::Key_Escape:
        if (escapeAnywhere_ && e->modifiers() == Qt::NoModifier) {
            unloadForm();
            e->accept();
        } else {
            e->ignore();
        }
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool Form::guard(const QString& action, const std::function<void()>& f) {
    return runGuarded(
        this, [&] { return action; }, f);
}

std::unique_ptr<Timer> Form::guardedTimer(Clock& clock, int intervalMs, const QString& action,
                                          std::function<void()> tick, bool singleShot) {
    auto self = std::make_shared<Timer*>(nullptr);
    auto t = clock.createTimer(
        intervalMs,
        [this, self, action, tick = std::move(tick)] {
            runGuarded(
                this, [&] { return action; }, tick,
                [self] {
                    if (*self) (*self)->stop();
                });
        },
        singleShot);
    *self = t.get();
    return t;
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    bool filtered = true;
    runGuarded(
        watched, [&] { return actionOf(watched, e); }, [&] { filtered = filterEvent(watched, e); });
    return filtered;
}

bool Form::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        // As QWidget::event does it, with the window's own keys inside the guard.
        auto* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool back = k->key() == Qt::Key_Backtab ||
                              (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
            if ((back || k->key() == Qt::Key_Tab) && focusNextPrevChild(!back)) return true;
        }
        QWidget* from = focusWidget();
        runGuarded(
            this, [&] { return actionOf(from ? static_cast<QObject*>(from) : this, e); },
            [&] { keyPressEvent(k); });
        return true;
    }
    case QEvent::Close: {
        auto* c = static_cast<QCloseEvent*>(e);
        if (!runGuarded(
                this, [] { return QStringLiteral("Close"); }, [&] { closeEvent(c); }))
            c->ignore();
        return true;
    }
    default:
        return QDialog::event(e);
    }
}

} // namespace platform

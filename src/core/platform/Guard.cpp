#include "platform/Guard.h"

#include "platform/Ui.h"

#include <QAbstractButton>
#include <QAction>
#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace platform {

namespace {
Ui* errorUi = nullptr;
// A failed action's box runs an event loop of its own; an error of another
// action meanwhile (a timer, a box's change handler) waits for no second box.
bool reporting = false;

QString withoutAccessKey(QString caption) {
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption.simplified();
}

QString labelText(const QLabel* l) {
    return withoutAccessKey(l->text()).remove(QRegularExpression(QStringLiteral("\\s*:\\s*$")));
}

// A box is named by its label, as the user reads it.
QString labelOf(const QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (const QWidget* p = w->parentWidget()) {
        if (auto* form = qobject_cast<QFormLayout*>(p->layout()))
            if (auto* l = qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(w))))
                return labelText(l);
    }
    for (const QLabel* l : w->window()->findChildren<QLabel*>())
        if (l->buddy() == w) return labelText(l);
    return {};
}

const QWidget* windowOf(const QObject* o) {
    for (; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<const QWidget*>(o)->window();
    return nullptr;
}
} // namespace

void setActionErrorUi(Ui* ui) {
    errorUi = ui;
}
Ui* actionErrorUi() {
    return errorUi;
}

QString actionOf(const QObject* control) {
    if (!control) return QStringLiteral("the last command");
    QString name;
    if (const auto* b = qobject_cast<const QAbstractButton*>(control))
        name = withoutAccessKey(b->text());
    else if (const auto* a = qobject_cast<const QAction*>(control))
        name = withoutAccessKey(a->text());
    if (name.isEmpty() && control->isWidgetType()) name = labelOf(static_cast<const QWidget*>(control));
    if (name.isEmpty()) name = control->objectName();
    return name.isEmpty() ? QStringLiteral("the last command") : name;
}

QString actionOf(const QObject* receiver, const QEvent* e) {
    if (e && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease ||
              e->type() == QEvent::ShortcutOverride)) {
        const auto* k = static_cast<const QKeyEvent*>(e);
        const QString key = QKeySequence(k->keyCombination()).toString(QKeySequence::NativeText);
        const QString where = receiver ? receiver->objectName() : QString();
        return where.isEmpty() ? QStringLiteral("Key %1").arg(key)
                               : QStringLiteral("Key %1 in %2").arg(key, where);
    }
    return actionOf(receiver);
}

void reportActionError(const QObject* where, const QString& action, const QString& error) {
    // A wait cursor set by the failed action would stay on for good.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (reporting) {
        qWarning("%s: %s", qPrintable(action), qPrintable(error));
        return;
    }
    const QWidget* window = windowOf(where);
    const QString title = window ? window->windowTitle() : QString();
    const QString text = QStringLiteral("\"%1\" could not be completed:\n%2").arg(action, error);
    if (!errorUi) {
        qWarning("%s", qPrintable(text));
        return;
    }
    reporting = true;
    try {
        errorUi->message(text, title, Icon::Stop);
    } catch (...) {
    }
    reporting = false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* e) {
    bool done = false;
    runGuarded(
        receiver, [&] { return actionOf(receiver, e); }, [&] { done = QApplication::notify(receiver, e); });
    return done;
}

} // namespace platform

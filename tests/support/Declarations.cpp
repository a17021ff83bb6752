#include "Declarations.h"

#include "WindowChecks.h"

#include "platform/WindowShape.h"

#include <QLineEdit>
#include <QStackedWidget>

namespace testsupport {

namespace {

// The box shows when its window does, or keeps its room to show later (as
// every control the window's code shows does): a box that never shows holds
// nothing the clerk sees.
bool shows(const QWidget& box, const QWidget& window) {
    for (const QWidget* w = &box; w && w != &window; w = w->parentWidget())
        if (w->isHidden() && !w->sizePolicy().retainSizeWhenHidden() &&
            !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

} // namespace

QStringList undeclaredBoxes(QWidget& window) {
    QStringList out;
    for (const QLineEdit* e : window.findChildren<QLineEdit*>()) {
        if (e->window() != &window || platform::partOfAControl(*e, window) || !shows(*e, window)) continue;
        if (platform::declaredLength(*e) > 0 || e->maxLength() < kNoGreatestLength) continue;
        out << QStringLiteral("%1: box %2 was declared with no column, format or greatest length")
                   .arg(nameOf(window), controlName(*e));
    }
    return out;
}

} // namespace testsupport

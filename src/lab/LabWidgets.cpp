#include "lab/private/LabWidgets_p.h"

#include "lab/LabNumbers.h"
#include "platform/Leaving.h"

#include <QFont>

namespace lab {

void upperCaseWhileTyping(QLineEdit* box) {
    platform::connectGuarded(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const QString up = t.toUpper();
        if (up == t) return;
        const int at = box->cursorPosition();
        box->setText(up);
        box->setCursorPosition(std::min(at, int(up.size())));
    });
}

void numberBox(QLineEdit* box, int decimals) {
    box->setAlignment(Qt::AlignRight);
    // Put in its form when the clerk leaves the box or presses Enter, never
    // while the clerk is still in it (a popup menu, another program).
    platform::whenLeft(
        box, box,
        [box, decimals] {
            if (const std::optional<double> v = readNumber(box->text())) {
                const QString shown = showNumber(*v, decimals);
                if (shown != box->text()) box->setText(shown);
            }
        },
        true);
}

void greyBox(QLineEdit* box) {
    box->setReadOnly(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(224, 224, 224));
    box->setPalette(p);
}

void showVerdict(QLabel* label, const QString& text, bool ok) {
    label->setText(text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ok ? QColor(128, 128, 255) : QColor(255, 128, 128));
    label->setPalette(p);
}

void showRefusal(core::AppContext& ctx, const Refused& r, const QString& title) {
    ctx.ui.message(r.text(), title, platform::Icon::Stop);
}

void showFailure(core::AppContext& ctx, const QString& what, const db::Error& e) {
    ctx.ui.message(db::clerkMessage(e, what + QStringLiteral("\nThe database said: ") + e.message()),
                   QStringLiteral("Error"), platform::Icon::Stop);
}

} // namespace lab

#include "controls/DateBox.h"

#include "platform/Guard.h"
#include "platform/Leaving.h"
#include "platform/Ui.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QValidator>

namespace controls {

namespace {

constexpr int kLongestTyped = 10; // dd/mm/yyyy

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

// Keys that only move or step inside a box.
bool isEditingKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

bool withCommandModifier(const QKeyEvent* e) {
    return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isFunctionKey(int key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

void tell(const QString& text) {
    if (platform::Ui* ui = platform::actionErrorUi()) {
        ui->message(text, {}, platform::Icon::Exclamation);
        return;
    }
    platform::QtUi().message(text, {}, platform::Icon::Exclamation, platform::Buttons::Ok, 1);
}

} // namespace

std::optional<QDate> typedDate(const QString& text) {
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch()) m = digits.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

void BlankDateTyping::show() {
    // The box's own reading of its text stays out of it: the typed text is not
    // the box's date until it is settled (the box's validator would make
    // 31/02/2026 into 28/02/2026 as it is typed).
    const QSignalBlocker block(line_);
    const QPointer<const QValidator> validator = line_.validator();
    line_.setValidator(nullptr);
    line_.setText(typing_ ? typed_ : box_.specialValueText());
    line_.setCursorPosition(int(line_.text().size()));
    line_.setValidator(validator);
}

bool BlankDateTyping::keyPress(QKeyEvent* e) {
    const int key = e->key();
    if (!typing_) {
        if (!showsBlank(box_)) {
            // Delete or Backspace over the whole date empties the box.
            const bool wipe = (key == Qt::Key_Delete || key == Qt::Key_Backspace) &&
                              !withCommandModifier(e) && line_.hasSelectedText() &&
                              line_.selectedText() == line_.text();
            if (!wipe || box_.specialValueText().isEmpty()) return false;
            box_.setDateTime(box_.minimumDateTime());
            show();
            return true;
        }
        // Nothing to take back from the blank.
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !withCommandModifier(e)) return true;
        // The blank takes the first digit of a date; any other key is the box's.
        if (withCommandModifier(e) || e->text().size() != 1 || !e->text().front().isDigit()) return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return !settle();
    if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
    if (withCommandModifier(e)) return true; // a key the window did not take: nothing to type
    if (key == Qt::Key_Backspace) {
        typed_.chop(1);
    } else if (key == Qt::Key_Delete) {
        typed_.clear();
    } else if (e->text().size() == 1 && (e->text().front().isDigit() || isSeparator(e->text().front()))) {
        if (typed_.size() < kLongestTyped) typed_ += e->text().front();
    }
    typing_ = !typed_.isEmpty();
    show();
    return true;
}

bool BlankDateTyping::shortcutOverride(QKeyEvent* e) {
    // A modifier pressed alone acts on nothing yet.
    const bool modifierAlone = e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control ||
                               e->key() == Qt::Key_Alt || e->key() == Qt::Key_Meta ||
                               e->key() == Qt::Key_AltGr;
    if (!typing_ || e->key() == Qt::Key_Escape || modifierAlone) return false;
    const bool typingKey = !withCommandModifier(e) && !isFunctionKey(e->key()) &&
                           (isEditingKey(e->key()) || e->key() == Qt::Key_Return ||
                            e->key() == Qt::Key_Enter || !e->text().isEmpty());
    if (typingKey) return true;
    // A key that acts on the window (an access key, a function key) acts on the date as shown.
    return !settle();
}

void BlankDateTyping::focusIn() {
    // Coming back (from a popup, another window, a refusal): the typed text as it was.
    if (typing_) show();
}

bool BlankDateTyping::focusOut(QFocusEvent* e) {
    if (!typing_) return true;
    if (!platform::leavesForAnotherControl(box_, *e)) return false;
    return settle();
}

bool BlankDateTyping::settle() {
    if (!typing_) return true;
    const std::optional<QDate> d = typedDate(typed_);
    QString refusal;
    if (!d) {
        refusal = QStringLiteral("\"%1\" is not a date. Type the day, month and year, as in 04/12/2026 or "
                                 "04122026.")
                      .arg(typed_);
    } else if (*d <= box_.minimumDate() || *d > box_.maximumDate()) {
        refusal = QStringLiteral("%1 is not a date this box takes: type a date from %2 to %3.")
                      .arg(typed_, box_.minimumDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
                           box_.maximumDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (!refusal.isEmpty()) {
        tell(refusal);
        show();
        if (!box_.hasFocus()) box_.setFocus(Qt::OtherFocusReason);
        return false;
    }
    typing_ = false;
    typed_.clear();
    box_.setDateTime(QDateTime(*d, QTime(0, 0)));
    return true;
}

} // namespace controls

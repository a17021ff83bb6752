#include "controls/DateBox.h"

#include "platform/Clock.h"
#include "platform/Guard.h"
#include "platform/Leaving.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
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

// The mouse press that took the focus from a box whose typed date was refused
// reaches its control after the refusal. It would act on a date the box does
// not hold; and with the message on the screen, which took the button's
// release, it would leave its button drawn pressed for good. The press and its
// release go to nothing.
class SwallowedClick : public QObject {
public:
    explicit SwallowedClick(QWidget& window) : QObject(&window), window_(&window) {
        qApp->installEventFilter(this);
        // The press is on its way now; none that comes later is this one.
        QTimer::singleShot(0, this, [this] {
            if (!pressed_) done();
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // The window system's window hears of each mouse event before the
        // control under the mouse: it keeps its own count of the buttons.
        if (!o->isWidgetType()) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (pressed_ || static_cast<const QWidget*>(o)->window() != window_) {
                done();
                return false;
            }
            pressed_ = true;
            break;
        case QEvent::MouseButtonDblClick: // the press again, when it was a double click's second
            if (!pressed_) return false;
            break;
        case QEvent::MouseButtonRelease:
            // Behind a message box there is none: the next mouse event is a new press.
            if (!pressed_) return false;
            done();
            break;
        default:
            return false;
        }
        e->accept(); // no parent gets it either
        return true;
    }

private:
    void done() {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    const QWidget* window_;
    bool pressed_ = false;
};

// An empty box holds its least date; its calendar would open there.
class CalendarAtToday : public QObject {
public:
    CalendarAtToday(QDateTimeEdit& box, const platform::Clock& clock)
        : QObject(&box), box_(box), clock_(clock) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && showsBlank(box_)) {
            const QDate today = clock_.today();
            static_cast<QCalendarWidget*>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    QDateTimeEdit& box_;
    const platform::Clock& clock_;
};

BlankDateTyping* typingOf(QDateTimeEdit& box) {
    auto* typed = dynamic_cast<TypedDateBox*>(&box);
    return typed ? &typed->typing() : nullptr;
}

} // namespace

QDateTime dateTimeOf(QDateTimeEdit& box) {
    if (BlankDateTyping* t = typingOf(box)) t->settleForRead();
    return showsBlank(box) ? QDateTime() : box.dateTime();
}

QDate dateOf(QDateTimeEdit& box) {
    const QDateTime d = dateTimeOf(box);
    return d.isValid() ? d.date() : QDate();
}

void setDateTime(QDateTimeEdit& box, const QDateTime& when) {
    if (BlankDateTyping* t = typingOf(box)) t->drop();
    box.setDateTime(when.isValid() ? when : box.minimumDateTime());
}

void setDate(QDateTimeEdit& box, const QDate& day) {
    setDateTime(box, day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime());
}

void openCalendarAtToday(QDateTimeEdit& box, const platform::Clock& clock) {
    if (QCalendarWidget* calendar = box.calendarWidget())
        calendar->installEventFilter(new CalendarAtToday(box, clock));
}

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

BlankDateTyping::BlankDateTyping(QDateTimeEdit& box, QLineEdit& line) : box_(box), line_(line) {
    // A date set while text is typed (a calendar pick, the window's code, the
    // wheel) is the box's: the typed text goes. The typing's own date comes
    // after it has ended.
    QObject::connect(&box_, &QDateTimeEdit::dateTimeChanged, &box_, [this] { drop(); });
}

void BlankDateTyping::drop() {
    typing_ = false;
    typed_.clear();
}

bool BlankDateTyping::stillShown() {
    // The blank set again over the blank tells of no change, but the box shows
    // it in place of the typed text: that text is gone too. (Only the focus
    // coming back, after a popup or another window, shows the typed text again.)
    if (typing_ && line_.text() != typed_) drop();
    return typing_;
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
    if (!stillShown()) {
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
    if (!stillShown() || e->key() == Qt::Key_Escape || modifierAlone) return false;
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
    if (!stillShown()) return true;
    if (!platform::leavesForAnotherControl(box_, *e)) return false;
    const QPointer<QWidget> window = box_.window();
    if (settle()) return true;
    if (e->reason() == Qt::MouseFocusReason && window) new SwallowedClick(*window);
    return false;
}

QString BlankDateTyping::refusal(const std::optional<QDate>& d) const {
    if (!d)
        return QStringLiteral("\"%1\" is not a date. Type the day, month and year, as in 04/12/2026 or "
                              "04122026.")
            .arg(typed_);
    if (*d <= box_.minimumDate() || *d > box_.maximumDate())
        return QStringLiteral("%1 is not a date this box takes: type a date from %2 to %3.")
            .arg(typed_, box_.minimumDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
                 box_.maximumDate().toString(QStringLiteral("dd/MM/yyyy")));
    return {};
}

void BlankDateTyping::refuse() {
    // The typed text stays to be mended where it was typed.
    show();
    if (!box_.hasFocus()) box_.setFocus(Qt::OtherFocusReason);
}

bool BlankDateTyping::settle() {
    if (!stillShown()) return true;
    const std::optional<QDate> d = typedDate(typed_);
    if (const QString why = refusal(d); !why.isEmpty()) {
        tell(why);
        refuse();
        return false;
    }
    drop();
    box_.setDateTime(QDateTime(*d, QTime(0, 0)));
    return true;
}

void BlankDateTyping::settleForRead() {
    if (!stillShown()) return;
    const std::optional<QDate> d = typedDate(typed_);
    if (const QString why = refusal(d); !why.isEmpty()) {
        refuse();
        throw NotADate(why.toStdString());
    }
    drop();
    box_.setDateTime(QDateTime(*d, QTime(0, 0)));
}

} // namespace controls

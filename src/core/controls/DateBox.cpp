#include "controls/DateBox.h"

#include "platform/Clock.h"
#include "platform/Guard.h"
#include "platform/Leaving.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>

namespace controls {

namespace {

bool withCommandModifier(const QKeyEvent* e) {
    return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isFunctionKey(int key) {
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

bool isModifierAlone(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Keys that only move the cursor in the typed text, Shift with them selecting.
bool isCursorKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

bool isStepKey(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool opensCalendar(const QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    return (e->key() == Qt::Key_F4 && !withCommandModifier(e)) || (e->key() == Qt::Key_Down && alt);
}

// A key of the typed text's own editing (Ctrl+A, Cut, Copy, Paste, Undo).
bool isEditShortcut(const QKeyEvent* e) {
    return e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Cut) ||
           e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Undo) ||
           e->matches(QKeySequence::Redo);
}

// The text a key types: printable characters, no command held.
QString typedBy(const QKeyEvent* e) {
    if (withCommandModifier(e) || e->text().isEmpty()) return {};
    for (const QChar c : e->text())
        if (!c.isPrint()) return {};
    return e->text();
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

// The calendar opens at the typed date, the box's date or today, that day highlighted.
class CalendarStart : public QObject {
public:
    CalendarStart(QObject* parent, std::function<QDate()> start) : QObject(parent), start_(std::move(start)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            auto* calendar = static_cast<QCalendarWidget*>(watched);
            const QDate day = start_();
            calendar->setSelectedDate(day);
            calendar->setCurrentPage(day.year(), day.month());
        }
        return false;
    }

private:
    std::function<QDate()> start_;
};

DateBox* dateBoxOf(QDateTimeEdit& box) {
    return dynamic_cast<DateBox*>(&box);
}

bool showsTime(const QDateTimeEdit& box) {
    return box.displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

bool showsDate(const QDateTimeEdit& box) {
    return box.displayedSections() & QDateTimeEdit::DateSections_Mask;
}

// A time as a clerk types it: hours and minutes, and the seconds, separated by
// ":" ("8:30", "08:30:15") or as digits alone ("0830", "083015").
std::optional<QTime> typedTime(const QString& text) {
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})?$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch()) m = digits.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!time.isValid()) return std::nullopt;
    return time;
}

} // namespace

std::optional<QDate> typedDate(const QString& text, std::optional<int> year) {
    static const QRegularExpression separated(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})(?:[/.-](\\d{4}|\\d{2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4}|\\d{2})?$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch()) m = digits.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString y = m.captured(3);
    if (y.isEmpty() && !year) return std::nullopt;
    int full = y.isEmpty() ? *year : y.toInt();
    if (y.size() == 2) full += full < 30 ? 2000 : 1900;
    const QDate d(full, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

QDateTime dateTimeOf(QDateTimeEdit& box) {
    if (DateBox* d = dateBoxOf(box)) d->settleForRead();
    return showsBlank(box) ? QDateTime() : box.dateTime();
}

QDate dateOf(QDateTimeEdit& box) {
    const QDateTime d = dateTimeOf(box);
    return d.isValid() ? d.date() : QDate();
}

void setDateTime(QDateTimeEdit& box, const QDateTime& when) {
    if (DateBox* d = dateBoxOf(box)) d->drop();
    box.setDateTime(when.isValid() ? when : box.minimumDateTime());
}

void setDate(QDateTimeEdit& box, const QDate& day) {
    setDateTime(box, day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime());
}

DateBox* dateBox(QWidget* parent, const char* name, const platform::Clock& clock, const DateBoxStart& start) {
    auto* d = new DateBox(parent, clock);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(start.format);
    if (start.none.isValid()) {
        d->setMinimumDateTime(QDateTime(start.none, QTime(0, 0)));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setDateTime(d->minimumDateTime());
    }
    if (start.day.isValid()) d->setDateTime(QDateTime(start.day, QTime(0, 0)));
    return d;
}

DateBox::DateBox(QWidget* parent, const platform::Clock& clock) : QDateTimeEdit(parent), clock_(clock) {
    // The wheel gives no box the focus: over a box without it, it scrolls the window.
    setFocusPolicy(Qt::StrongFocus);
    setCalendarPopup(true);
    QCalendarWidget* calendar = calendarWidget();
    // The toolkit sets the box to each day the clerk browses to in the calendar,
    // and back to its date on closing; here only a pick sets it.
    if (QWidget* popup = calendar->parentWidget()) {
        disconnect(popup, SIGNAL(newDateSelected(QDate)), this, nullptr);
        disconnect(popup, SIGNAL(hidingCalendar(QDate)), this, nullptr);
    }
    calendar->installEventFilter(new CalendarStart(this, [this] { return calendarStart(); }));
    // A day picked is the box's, the same date as it held too: the typed text goes.
    const auto picked = [this] {
        if (typing_) endTyping();
    };
    connect(calendar, &QCalendarWidget::activated, this, picked);
    connect(calendar, &QCalendarWidget::clicked, this, picked);
    // A date set while text is typed (a calendar pick, the window's code) is the
    // box's: the typed text goes. The typing's own date comes after it has ended.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { drop(); });
}

QDate DateBox::calendarStart() const {
    if (typing_)
        if (const std::optional<QDateTime> when = reading()) return when->date();
    return showsBlank(*this) ? clock_.today() : date();
}

void DateBox::openCalendar() {
    if (isReadOnly() || !calendarPopup() || !showsDate(*this)) return;
    // The box opens it as a press on its arrow does.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&press);
}

void DateBox::drop() {
    if (!typing_) return;
    release();
}

void DateBox::release() {
    typing_ = false;
    typed_.clear();
    line().setValidator(validator_);
    line().blockSignals(false);
}

void DateBox::endTyping() {
    release();
    // Shown again as the box writes what it holds (the toolkit rewrites its text on any set).
    const QSignalBlocker block(this);
    setDateTime(dateTime());
}

bool DateBox::stillShown() {
    // A date set over the same date tells of no change, but the box shows it in
    // place of the typed text: that text is gone too. (Only the focus coming
    // back, after a popup or another window, shows the typed text again.)
    if (typing_ && line().text() != typed_) release();
    return typing_;
}

void DateBox::beginTyping(const QString& text) {
    if (!typing_) {
        // The box's own reading of its text stays out of it: the typed text is
        // not the box's date until it is settled (the box's validator would make
        // 31/12 into 30/06, or the year 26 into 1926, as it is typed).
        validator_ = line().validator();
        line().setValidator(nullptr);
        line().blockSignals(true);
        typing_ = true;
    }
    if (line().text() != text) line().setText(text);
    typed_ = text;
}

void DateBox::edited() {
    typed_ = line().text();
    if (!typed_.isEmpty() || specialValueText().isEmpty()) return;
    // An empty-capable box emptied of its text is empty.
    release();
    setDateTime(minimumDateTime());
}

void DateBox::insert(const QString& text) {
    if (!stillShown()) beginTyping({}); // what is typed replaces what the box showed
    line().insert(text);
    edited();
}

void DateBox::paste() {
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (!text.isEmpty()) insert(text);
}

void DateBox::erase(bool back) {
    if (!stillShown()) {
        if (!line().hasSelectedText() && (back ? line().cursorPosition() == 0
                                              : line().cursorPosition() >= line().text().size()))
            return;
        // Deleted from the date shown, the rest is typed text.
        const int cursor = line().cursorPosition();
        const int from = line().selectionStart(), length = int(line().selectedText().size());
        beginTyping(line().text());
        if (length > 0)
            line().setSelection(from, length);
        else
            line().setCursorPosition(cursor);
    }
    if (back)
        line().backspace();
    else
        line().del();
    edited();
}

void DateBox::selectAll() {
    line().selectAll();
}

std::optional<QDateTime> DateBox::reading() const {
    QString text = typed_.trimmed();
    QTime time = showsBlank(*this) ? QTime(0, 0) : dateTime().time();
    // A box of the time alone: the time typed, on the day the box holds.
    if (!showsDate(*this)) {
        const std::optional<QTime> t = typedTime(text);
        if (!t) return std::nullopt;
        return QDateTime(date(), *t);
    }
    if (showsTime(*this)) {
        // The date, and the time after a blank as the box shows it.
        static const QRegularExpression withTime(QStringLiteral("^(\\S+)\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?)$"));
        if (const QRegularExpressionMatch m = withTime.match(text); m.hasMatch()) {
            const std::optional<QTime> t = typedTime(m.captured(2));
            if (!t) return std::nullopt;
            time = *t;
            text = m.captured(1);
        }
    }
    const bool showsYear = displayedSections() & QDateTimeEdit::YearSection;
    const std::optional<int> year =
        showsYear ? std::nullopt : std::optional<int>((showsBlank(*this) ? clock_.today() : date()).year());
    std::optional<QDate> day = typedDate(text, year);
    // A box that names the month takes its date as it shows it too ("21/Jun/2025", mended in place).
    if (const QDate shown = locale().toDate(text, displayFormat());
        !day && displayFormat().contains(QLatin1String("MMM")) && shown.isValid())
        day = shown;
    if (!day) return std::nullopt;
    return QDateTime(*day, time);
}

QString DateBox::refusal(const std::optional<QDateTime>& when) const {
    if (!when && !showsDate(*this))
        return QStringLiteral("\"%1\" is not a time. Type the hours and minutes, as in 08:30 or 0830.").arg(typed_);
    if (!when)
        return showsTime(*this)
                   ? QStringLiteral("\"%1\" is not a date. Type the day, month and year, as in 04/12/2026 or "
                                    "04122026, and the time after them, as in 04/12/2026 14:30.")
                         .arg(typed_)
                   : QStringLiteral("\"%1\" is not a date. Type the day, month and year, as in 04/12/2026 or "
                                    "04122026.")
                         .arg(typed_);
    // The least date of an empty-capable box is its blank, no date to type.
    const bool blankable = !specialValueText().isEmpty();
    const QDateTime least = minimumDateTime();
    if ((blankable ? *when <= least : *when < least) || *when > maximumDateTime()) {
        const QDate first = blankable ? least.date().addDays(1) : least.date();
        return QStringLiteral("%1 is not a date this box takes: type a date from %2 to %3.")
            .arg(typed_, first.toString(QStringLiteral("dd/MM/yyyy")),
                 maximumDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    return {};
}

void DateBox::refuse() {
    // The typed text stays to be mended where it was typed.
    line().setText(typed_);
    if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

bool DateBox::settle() {
    if (!stillShown()) return true;
    if (typed_.trimmed().isEmpty()) {
        // Nothing typed over the date of a box that must hold one: it keeps it.
        endTyping();
        return true;
    }
    const std::optional<QDateTime> when = reading();
    if (const QString why = refusal(when); !why.isEmpty()) {
        tell(why);
        refuse();
        return false;
    }
    release();
    setDateTime(*when);
    return true;
}

void DateBox::settleForRead() {
    if (!stillShown()) return;
    if (typed_.trimmed().isEmpty()) {
        endTyping();
        return;
    }
    const std::optional<QDateTime> when = reading();
    if (const QString why = refusal(when); !why.isEmpty()) {
        refuse();
        throw NotADate(why.toStdString());
    }
    release();
    setDateTime(*when);
}

bool DateBox::event(QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride) return QDateTimeEdit::event(e);
    auto* k = static_cast<QKeyEvent*>(e);
    // The box's own keys, kept from the window's shortcuts.
    bool own = opensCalendar(k) || isEditShortcut(k);
    if (!own && stillShown() && k->key() != Qt::Key_Escape && !isModifierAlone(k->key())) {
        const bool typingKey = !withCommandModifier(k) && !isFunctionKey(k->key()) &&
                               (isCursorKey(k->key()) || isStepKey(k->key()) || k->key() == Qt::Key_Backspace ||
                                k->key() == Qt::Key_Delete || k->key() == Qt::Key_Return ||
                                k->key() == Qt::Key_Enter || !k->text().isEmpty());
        // A key that acts on the window (an access key, a function key) acts on the date as shown.
        own = typingKey || !settle();
    }
    if (!own) return QDateTimeEdit::event(e);
    e->accept();
    return true;
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (opensCalendar(e)) {
        openCalendar();
        return;
    }
    if (isReadOnly()) {
        QDateTimeEdit::keyPressEvent(e);
        return;
    }
    const bool typing = stillShown();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (typing && !settle()) return;
        QDateTimeEdit::keyPressEvent(e);
        return;
    }
    if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QDateTimeEdit::keyPressEvent(e);
        return;
    }
    if (e->matches(QKeySequence::Paste)) return paste();
    if (e->matches(QKeySequence::SelectAll)) return selectAll();
    if (e->matches(QKeySequence::Copy)) return line().copy();
    if (e->matches(QKeySequence::Cut)) {
        line().copy();
        if (line().hasSelectedText()) erase(false);
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !withCommandModifier(e)) {
        // Over the whole date, an empty-capable box is empty at once.
        if (!typing && line().hasSelectedText() && line().selectedText() == line().text() &&
            !specialValueText().isEmpty()) {
            setDateTime(minimumDateTime());
            return;
        }
        return erase(key == Qt::Key_Backspace);
    }
    if (const QString text = typedBy(e); !text.isEmpty()) {
        // A blank starts nothing in the box (it would show as the empty box's blank).
        if (typing || !text.trimmed().isEmpty()) insert(text);
        return;
    }
    if (!typing) {
        QDateTimeEdit::keyPressEvent(e);
        return;
    }
    // Typing: the cursor moves in the typed text; nothing else is typed or steps.
    if (isCursorKey(key) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        static_cast<QObject&>(line()).event(e);
}

void DateBox::focusInEvent(QFocusEvent* e) {
    QDateTimeEdit::focusInEvent(e);
    // Coming back (from a popup, another window, a refusal): the typed text as it was.
    if (typing_ && line().text() != typed_) {
        line().setText(typed_);
        line().setCursorPosition(int(typed_.size()));
    }
}

void DateBox::focusOutEvent(QFocusEvent* e) {
    if (!stillShown()) {
        QDateTimeEdit::focusOutEvent(e);
        return;
    }
    if (platform::leavesForAnotherControl(*this, *e)) {
        const QPointer<QWidget> window = this->window();
        if (settle()) {
            QDateTimeEdit::focusOutEvent(e);
            return;
        }
        if (e->reason() == Qt::MouseFocusReason && window) new SwallowedClick(*window);
    }
    QWidget::focusOutEvent(e); // the typed text stays as it is
}

bool DateBox::focusNextPrevChild(bool next) {
    if (typing_) {
        if (!settle()) return true;
        return QWidget::focusNextPrevChild(next);
    }
    if (showsBlank(*this)) return QWidget::focusNextPrevChild(next);
    return QDateTimeEdit::focusNextPrevChild(next);
}

void DateBox::wheelEvent(QWheelEvent* e) {
    if (!hasFocus() || typing_) {
        e->ignore(); // the window under it scrolls
        return;
    }
    QDateTimeEdit::wheelEvent(e);
}

void DateBox::contextMenuEvent(QContextMenuEvent* e) {
    const QPointer<DateBox> self = this;
    QMenu menu(this);
    const bool editable = !isReadOnly();
    const bool selected = line().hasSelectedText();
    QAction* cut = menu.addAction(tr("Cu&t"));
    cut->setEnabled(editable && selected);
    QAction* copy = menu.addAction(tr("&Copy"));
    copy->setEnabled(selected);
    QAction* paste = menu.addAction(tr("&Paste"));
    paste->setEnabled(editable && !QGuiApplication::clipboard()->text().trimmed().isEmpty());
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select All"));
    all->setEnabled(!line().text().trimmed().isEmpty());
    const QAction* chosen = menu.exec(e->globalPos());
    if (!self || !chosen) return;
    if (chosen == cut) {
        line().copy();
        erase(false);
    } else if (chosen == copy) {
        line().copy();
    } else if (chosen == paste) {
        this->paste();
    } else if (chosen == all) {
        selectAll();
    }
    e->accept();
}

void DateBox::stepBy(int steps) {
    if (typing_) return;
    // An empty box starts from today, not from the least date that stands for the blank.
    if (showsBlank(*this)) {
        setDateTime(QDateTime(clock_.today(), QTime(0, 0)));
        return;
    }
    QDateTimeEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const {
    if (typing_) return StepNone;
    if (showsBlank(*this)) return StepUpEnabled | StepDownEnabled;
    return QDateTimeEdit::stepEnabled();
}

} // namespace controls

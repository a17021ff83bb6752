#include "controls/DateBox.h"

#include "platform/Clock.h"
#include "platform/Guard.h"
#include "platform/Leaving.h"
#include "platform/Ui.h"
#include "util/DateTexts.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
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
           e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) ||
           e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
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

// The press of a key whose shortcut check refused the box's typed date comes
// next, to the box: the window's key filters and key handling would act on it
// and read the box again. The press goes to nothing (a filter on the
// application sees it before any filter of the window). Nothing else is held
// back: the next turn of the event loop ends it.
class SwallowedKey : public QObject {
public:
    SwallowedKey(QWidget& box, int key) : QObject(&box), key_(key) {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { done(); });
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != key_) return false;
        done();
        e->accept();
        return true;
    }

private:
    void done() {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    int key_;
};

// The calendar opens at the typed date, the box's date or today, that day highlighted.
class CalendarStart : public QObject {
public:
    CalendarStart(QObject* parent, std::function<QDate()> start)
        : QObject(parent), start_(std::move(start)) {}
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
// ":" or by "." as the factory's desktops write the clock ("8:30", "13.45",
// "08:30:15"), whatever the locale, or as digits alone ("0830", "083015").
// Either separator reads between any two parts, as a date's do: a dot typed
// over the hours the box highlights stands before the minutes, and the box's
// own ":" stays before the seconds ("8.30:00").
std::optional<QTime> typedTime(const QString& text) {
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})?$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch()) m = digits.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!time.isValid()) return std::nullopt;
    return time;
}

// The date and the time of a date-and-time box's text: whatever follows the first
// blank is the time ("04/12/2026 13:45", "04122026 1345"), read as the time box
// reads it; a date alone has none.
std::optional<std::pair<QString, QString>> dateAndTime(const QString& text) {
    static const QRegularExpression withTime(QStringLiteral("^(\\S+)\\s+(\\S.*)$"));
    const QRegularExpressionMatch m = withTime.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return std::pair(m.captured(1), m.captured(2));
}

// The day of a typed day, month and year: a two-digit year falls in 1930 to 2029;
// no year is `year` (a box that shows none).
std::optional<QDate> dayOf(int day, int month, const QString& y, std::optional<int> year) {
    if (y.isEmpty() && !year) return std::nullopt;
    int full = y.isEmpty() ? *year : y.toInt();
    if (y.size() == 2) full += full < 30 ? 2000 : 1900;
    const QDate d(full, month, day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// A date typed with its month by name, as a box that names the month shows it: the
// name in any case, the day of one or two digits ("4/Dec/2026", "04/dec/2026",
// "16/Dez./2026"); a name written under other settings reads too.
std::optional<QDate> namedMonthDate(const QString& text, const QLocale& locale, std::optional<int> year) {
    static const QRegularExpression named(
        QStringLiteral("^(\\d{1,2})[/.-]([^\\d\\s/.-]+\\.?)(?:[/.-](\\d{4}|\\d{2}))?$"));
    const QRegularExpressionMatch m = named.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const std::optional<int> month = util::namedMonth(m.captured(2), locale);
    if (!month) return std::nullopt;
    return dayOf(m.captured(1).toInt(), *month, m.captured(3), year);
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
    return dayOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), year);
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
    inPart_ = false;
    tabbedPart_ = -1;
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

namespace {

// The parts of a date box's text: its runs of digits and letters, as [start, end).
std::vector<std::pair<int, int>> partsOf(const QString& text) {
    std::vector<std::pair<int, int>> parts;
    for (int i = 0; i < text.size();) {
        if (!text[i].isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < text.size() && text[i].isLetterOrNumber())
            ++i;
        parts.emplace_back(from, i);
    }
    return parts;
}

} // namespace

std::vector<int> DateBox::partWidths() const {
    // The longest each part of the format shows: a part typed that long is whole.
    // A month by name is 0 here: typed as digits it is two long, by name as
    // long as the longest name.
    std::vector<int> widths;
    const QString format = displayFormat();
    for (const auto& [from, to] : partsOf(format)) {
        const QString part = format.mid(from, to - from);
        widths.push_back(part == QLatin1String("yyyy")       ? 4
                         : part == QLatin1String("MMM")      ? 0
                         : part.startsWith(QLatin1Char('z')) ? 3
                                                             : 2);
    }
    return widths;
}

bool DateBox::readsBetween(int k, QChar c) const {
    const QString format = displayFormat();
    const auto parts = partsOf(format);
    if (k + 1 >= int(parts.size())) return false;
    const auto inTime = [&](int i) {
        return QStringLiteral("Hhms").contains(format[parts[size_t(i)].first]);
    };
    // Between the date and the time only the blank the box shows.
    if (inTime(k) != inTime(k + 1)) return false;
    return inTime(k) ? c == QLatin1Char(':') || c == QLatin1Char('.')
                     : c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool DateBox::twoPlaces(int k) const {
    const QString format = displayFormat();
    const auto parts = partsOf(format);
    if (k >= int(parts.size())) return false;
    const QChar part = format[parts[size_t(k)].first];
    return part == QLatin1Char('m') || part == QLatin1Char('s');
}

int DateBox::selectedPart() const {
    if (!line().hasSelectedText()) return -1;
    const int from = line().selectionStart();
    const int to = from + int(line().selectedText().size());
    const auto parts = partsOf(line().text());
    for (int k = 0; k < int(parts.size()); ++k)
        if (parts[k] == std::make_pair(from, to) && parts.size() > 1) return k;
    return -1;
}

void DateBox::selectPart(int k) {
    const auto parts = partsOf(line().text());
    if (k < int(parts.size())) line().setSelection(parts[k].first, parts[k].second - parts[k].first);
}

void DateBox::type(const QString& text) {
    for (const QChar c : text) {
        if (!stillShown()) {
            // A blank starts nothing in the box (it would show as the empty box's blank).
            if (c.isSpace()) continue;
            // Over a part the box shows highlighted (the day after Tab, the year after
            // Shift+Tab) the typing replaces that part; else it replaces the whole.
            tabbedPart_ = selectedPart();
            inPart_ = tabbedPart_ >= 0;
            beginTyping(inPart_ ? line().text() : QString());
        }
        if (inPart_ && typePart(c)) continue;
        inPart_ = false;
        line().insert(QString(c));
        edited();
    }
}

bool DateBox::typePart(QChar c) {
    const auto parts = partsOf(line().text());
    int k = selectedPart();
    const bool fresh = k >= 0; // highlighted, nothing typed in it yet
    if (!fresh && !line().hasSelectedText())
        for (int i = 0; i < int(parts.size()); ++i)
            if (parts[i].second == line().cursorPosition()) k = i;
    if (k < 0 && tabbedPart_ >= 0 && emptyPartAtCursor()) {
        // The highlighted part was erased (Backspace, Delete): what is typed is that part.
        if (!c.isLetterOrNumber()) return true;
        line().insert(QString(c));
        edited();
        return true;
    }
    if (k < 0) return false;
    const bool last = k + 1 >= int(parts.size());
    if (!c.isLetterOrNumber()) {
        // A separator ends the part typed and highlights the next; right after the
        // next was highlighted (its part typed whole) it ends the part before it. One
        // the box reads there stands in the text in place of the one shown, so the
        // text shows the keys as typed and a refusal quotes them so ("1.5:00" after
        // "1.5" over the hours of 08:00:00).
        if (fresh && k == 0) return true;
        if (!fresh && last) return false;
        const int before = fresh ? k - 1 : k;
        QString text = line().text();
        // Minutes and seconds are read at two places: one digit ended by a separator
        // is written so ("8" then "." over the minutes of 12:00:00 is 12:08, not "12:8").
        int grown = 0;
        if (!fresh && parts[k].second - parts[k].first == 1 && text[parts[k].first].isDigit() &&
            twoPlaces(k)) {
            text.insert(parts[k].first, QLatin1Char('0'));
            grown = 1;
        }
        if (readsBetween(before, c))
            text.replace(parts[before].second + grown, parts[before + 1].first - parts[before].second,
                         QString(c));
        if (text != line().text()) {
            line().setText(text);
            edited();
        }
        selectPart(before + 1);
        return true;
    }
    line().insert(QString(c));
    edited();
    const std::vector<int> widths = partWidths();
    const auto now = partsOf(line().text());
    if (last || widths.size() != now.size()) return true;
    const QString typed = line().text().mid(now[k].first, now[k].second - now[k].first);
    int width = widths[k];
    if (width == 0) {
        width = 2;
        if (!typed.front().isDigit())
            for (int month = 1; month <= 12; ++month)
                width = std::max(width, int(locale().monthName(month, QLocale::ShortFormat).size()));
    }
    if (typed.size() >= width) selectPart(k + 1);
    return true;
}

bool DateBox::emptyPartAtCursor() const {
    const QString text = line().text();
    const int at = line().cursorPosition();
    return !line().hasSelectedText() && (at == 0 || !text[at - 1].isLetterOrNumber()) &&
           (at >= text.size() || !text[at].isLetterOrNumber());
}

void DateBox::completeTabbedPart() {
    // One digit typed over the minutes or seconds Tab highlighted is that
    // minute or second ("8" over the minutes of 12:00:00 is 12:08:00).
    if (!inPart_ || tabbedPart_ < 0 || !twoPlaces(tabbedPart_)) return;
    const auto parts = partsOf(typed_);
    if (parts.size() != partWidths().size() || tabbedPart_ >= int(parts.size())) return;
    const auto [from, to] = parts[size_t(tabbedPart_)];
    if (to - from != 1 || !typed_[from].isDigit()) return;
    typed_.insert(from, QLatin1Char('0'));
    line().setText(typed_);
}

void DateBox::inputMethodEvent(QInputMethodEvent* e) {
    // Text an input method commits is typed as its keys would be.
    if (isReadOnly() || e->commitString().isEmpty()) {
        QDateTimeEdit::inputMethodEvent(e);
        return;
    }
    type(e->commitString());
    e->accept();
}

void DateBox::paste() {
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (!text.isEmpty()) insert(text);
}

void DateBox::erase(bool back) {
    if (!stillShown()) {
        if (!line().hasSelectedText() &&
            (back ? line().cursorPosition() == 0 : line().cursorPosition() >= line().text().size()))
            return;
        // Deleted from the date shown, the rest is typed text. A part the box
        // highlighted is emptied, and what is typed next goes into it.
        const int cursor = line().cursorPosition();
        const int from = line().selectionStart(), length = int(line().selectedText().size());
        tabbedPart_ = selectedPart();
        inPart_ = tabbedPart_ >= 0;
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
        // The date, then the time after a blank, as the time box takes it.
        if (const auto parts = dateAndTime(text)) {
            const std::optional<QTime> t = typedTime(parts->second);
            if (!t) return std::nullopt;
            time = *t;
            text = parts->first;
        }
    }
    const std::optional<QDate> d = day(text);
    if (!d) return std::nullopt;
    return QDateTime(*d, time);
}

std::optional<QDate> DateBox::day(const QString& text) const {
    const bool showsYear = displayedSections() & QDateTimeEdit::YearSection;
    const std::optional<int> year =
        showsYear ? std::nullopt : std::optional<int>((showsBlank(*this) ? clock_.today() : date()).year());
    const std::optional<QDate> d = typedDate(text, year);
    // A box that names the month takes its date as it shows it too, the month in any case and
    // the day of one or two digits ("4/Dec/2026", "04/dec/2026").
    if (!d && displayFormat().contains(QLatin1String("MMM"))) return namedMonthDate(text, locale(), year);
    return d;
}

QString DateBox::refusal(const std::optional<QDateTime>& when) const {
    const QString typed = QStringLiteral("\"%1\"").arg(typed_);
    if (!when && !showsDate(*this))
        return QStringLiteral("%1 is not a time. Type the hours and minutes, as in 08:30 or 0830.")
            .arg(typed);
    // A date that reads, and a time after it that does not: the time is what is wrong.
    if (const auto parts = dateAndTime(typed_); !when && showsTime(*this) && parts && day(parts->first))
        return QStringLiteral(
                   "\"%1\" is not a time. Type the hours and minutes after the date, as in %2 14:30 "
                   "or %2 1430.")
            .arg(parts->second, parts->first);
    if (!when) {
        // The example is the box's own form of a day, and its digits alone.
        const bool showsYear = displayedSections() & QDateTimeEdit::YearSection;
        const bool shortYear = showsYear && !displayFormat().contains(QLatin1String("yyyy"));
        QString form = displayFormat();
        if (const qsizetype blank = form.indexOf(QLatin1Char(' ')); showsTime(*this) && blank > 0)
            form.truncate(blank);
        const QDate example(2026, 12, 4);
        const QString shown = util::shownDate(example, form, locale());
        const QString digits = example.toString(showsYear ? (shortYear ? "ddMMyy" : "ddMMyyyy") : "ddMM");
        const QString what =
            showsYear ? QStringLiteral("the day, month and year") : QStringLiteral("the day and month");
        QString why =
            QStringLiteral("%1 is not a date. Type %2, as in %3 or %4").arg(typed, what, shown, digits);
        if (showsTime(*this))
            why += QStringLiteral(", and the time after them, as in %1 14:30 or %1 1430").arg(shown);
        return why + QLatin1Char('.');
    }
    // The least date of an empty-capable box is its blank, no date to type: no bound.
    const bool blankable = !specialValueText().isEmpty();
    const QDateTime least = minimumDateTime();
    if ((blankable ? *when <= least : *when < least) || *when > maximumDateTime()) {
        const QString form = QStringLiteral("dd/MM/yyyy");
        const QString last = maximumDate().toString(form);
        const QString range = blankable
                                  ? QStringLiteral("up to %1").arg(last)
                                  : QStringLiteral("from %1 to %2").arg(least.date().toString(form), last);
        return QStringLiteral("%1 is not a date this box takes: type a date %2.").arg(typed, range);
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
    completeTabbedPart();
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
    completeTabbedPart();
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
    // The spin box hands an input method's text to its line edit itself, past inputMethodEvent().
    if (e->type() == QEvent::InputMethod) {
        inputMethodEvent(static_cast<QInputMethodEvent*>(e));
        return true;
    }
    if (e->type() != QEvent::ShortcutOverride) return QDateTimeEdit::event(e);
    auto* k = static_cast<QKeyEvent*>(e);
    // The box's own keys, kept from the window's shortcuts.
    bool own = opensCalendar(k) || isEditShortcut(k);
    if (!own && stillShown() && k->key() != Qt::Key_Escape && !isModifierAlone(k->key())) {
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool typingKey =
            !withCommandModifier(k) && !isFunctionKey(k->key()) && !enter &&
            (isCursorKey(k->key()) || isStepKey(k->key()) || k->key() == Qt::Key_Backspace ||
             k->key() == Qt::Key_Delete || !k->text().isEmpty());
        // A key that acts on the window (Enter, an access key, a function key) acts on the date as
        // shown. A refused date ends the key: its press reaches neither the window's key handling
        // nor a shortcut, which would read the box again and refuse it a second time.
        if (!typingKey && !settle()) {
            new SwallowedKey(*this, k->key());
            own = true;
        } else {
            own = typingKey;
        }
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
    if (const QString text = typedBy(e); !text.isEmpty()) return type(text);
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

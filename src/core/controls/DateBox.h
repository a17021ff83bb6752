#pragma once
// A date box the program may leave empty: its least date stands for "no date"
// and shows as a blank.
//
// The clerk types a date into the blank as the box shows dates, day, month and
// year, with or without the separators ("04/12/2026" or "04122026"); the box
// shows it as it is typed. Leaving the box for another control of the window,
// Enter, or a key that acts on the window (an access key, a function key)
// makes it the box's date; a date that cannot be (31/02/2026) is refused with
// a message and the focus stays in the box (the click that would have left it
// acts on nothing). A popup menu, another window or the window closing leave
// the typed text as it is. Delete or Backspace over the whole date empties the
// box again. A box that holds a date keeps the toolkit's own editing of its
// day, month and year.
//
// The typed text is the box's only until its date is set another way: a day
// picked in the calendar, the window's code, the wheel. The box then shows and
// holds that date and the typed text is gone.
//
// The program reads the box through dateOf() or dateTimeOf(), never through the
// toolkit's date(): the read settles a typed text first, wherever it comes from
// (a tool button or a menu entry that takes no focus, a timer), so the program
// never reads the blank while the box shows a date.
//
// The calendar of a blank box opens at today's month.
//
// Tab and Shift+Tab go through the day, month and year of a date as in any
// date box, and on to the next control after them; from the blank, or from a
// date just typed, they go on at once. (The toolkit's date box takes the blank
// for a section it cannot leave, so Tab would stay in it for good.)
#include <QDate>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <optional>
#include <stdexcept>

namespace platform {
class Clock;
}

namespace controls {

// Whether the box shows its blank.
inline bool showsBlank(const QDateTimeEdit& d) {
    return !d.specialValueText().isEmpty() && d.dateTime() == d.minimumDateTime();
}

// A date as a clerk types it into a date box: day, month and a four-digit year,
// either separated by "/", "-" or "." ("4/12/2026") or as eight digits
// ("04122026"). Nothing when the text names no day of the calendar.
std::optional<QDate> typedDate(const QString& text);

// A read of a date box met a typed text that names no date the box takes. Its
// text is the box's refusal; the action that read stops there and the guard
// shows it.
class NotADate : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The date of a box made by blankableDate, for the program to use: invalid for
// the blank. A typed text not yet settled is settled first; one that names no
// date the box takes puts the focus back in the box and throws NotADate. Other
// date boxes are read as they stand.
QDate dateOf(QDateTimeEdit& box);
QDateTime dateTimeOf(QDateTimeEdit& box);
// Sets the box's date, the blank for an invalid one. A typed text goes with it,
// the blank set over the blank too (the toolkit tells of no change then).
void setDate(QDateTimeEdit& box, const QDate& day);
void setDateTime(QDateTimeEdit& box, const QDateTime& when);

// The typing of a date into a blank box; the box forwards its keys, focus and
// Tab to it.
class BlankDateTyping {
public:
    BlankDateTyping(QDateTimeEdit& box, QLineEdit& line);

    bool typing() const { return typing_; }
    const QString& typed() const { return typed_; }

    // A key press; true when it was the typing's (the box passes on the others).
    bool keyPress(QKeyEvent* e);
    // Before a key reaches the box: true when the box keeps it from the window's
    // shortcuts (a key of the typing, or one refused with the typed date).
    bool shortcutOverride(QKeyEvent* e);
    // Focus is leaving: true when the box is to go on as a box does (the typed
    // date is its date, or nothing was typed); false when the typed text stays
    // (a popup, another window, the window closing, a refused date).
    bool focusOut(QFocusEvent* e);
    void focusIn();
    // Makes the typed date the box's; false, with a message, when it names no
    // date the box takes: the typed text stays and the focus is put back.
    bool settle();
    // settle() for a read: the refusal is thrown as NotADate, not shown.
    void settleForRead();
    // The box's date was set another way: the typed text goes.
    void drop();

private:
    // Whether text is typed and the box shows it.
    bool stillShown();
    // Why the typed text is no date the box takes; empty when it is one.
    QString refusal(const std::optional<QDate>& d) const;
    void refuse();
    void show();
    QDateTimeEdit& box_;
    QLineEdit& line_;
    QString typed_;
    bool typing_ = false;
};

// What dateOf() and setDate() find in every box made by blankableDate.
class TypedDateBox {
public:
    virtual ~TypedDateBox() = default;
    virtual BlankDateTyping& typing() = 0;
};

template <class Edit> class Blankable : public Edit, public TypedDateBox {
public:
    explicit Blankable(QWidget* parent = nullptr) : Edit(parent), typing_(*this, *this->lineEdit()) {}
    BlankDateTyping& typing() override { return typing_; }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && typing_.shortcutOverride(static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return Edit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!typing_.keyPress(e)) Edit::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        Edit::focusInEvent(e);
        typing_.focusIn();
    }
    void focusOutEvent(QFocusEvent* e) override {
        if (typing_.focusOut(e))
            Edit::focusOutEvent(e);
        else
            QWidget::focusOutEvent(e); // the typed text stays as it is
    }
    bool focusNextPrevChild(bool next) override {
        if (typing_.typing()) {
            if (!typing_.settle()) return true;
            return QWidget::focusNextPrevChild(next);
        }
        if (showsBlank(*this)) return QWidget::focusNextPrevChild(next);
        return Edit::focusNextPrevChild(next);
    }

private:
    BlankDateTyping typing_;
};

// The calendar of a blank box opens at the clock's month, not at the least date.
void openCalendarAtToday(QDateTimeEdit& box, const platform::Clock& clock);

// A dd/MM/yyyy box with a calendar whose least date, `none`, shows as a blank.
// Edit is QDateTimeEdit or QDateEdit.
template <class Edit = QDateTimeEdit>
Edit* blankableDate(QWidget* parent, const char* name, const QDateTime& none, const platform::Clock& clock) {
    auto* d = new Blankable<Edit>(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDateTime(none);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setCalendarPopup(true);
    openCalendarAtToday(*d, clock);
    return d;
}

} // namespace controls

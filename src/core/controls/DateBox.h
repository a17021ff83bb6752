#pragma once
// The program's date box. Every box that shows a date, with or without its
// time, or the time alone, is a DateBox made by dateBox(): a box that must hold
// a date and one the window may leave empty (its least date stands for "no
// date" and shows as a blank in every format) are typed, stepped and picked the
// same way.
//
// Typing. What the box shows highlighted is what typing replaces. Over a part
// of the date it highlights (the day after Tab, the month or year Tab moves to,
// the last part after Shift+Tab, a part double-clicked), the typed characters
// replace that part and the rest stays as shown ("15" over the day of
// 01/06/2025 shows 15/06/2025); a part typed to its length, or a separator
// typed after it, highlights the next part, so a whole date typed from the day
// fills day, month and year. A separator the box reads there stands in the
// text in place of the one shown, so the text reads as the same keys typed
// over a selection ("8.30.15" typed over the hours is 08:30:15); any other
// only moves on. Otherwise (the whole highlighted, or the cursor anywhere
// without a highlight: after Ctrl+A, Home, a click) the first character
// replaces all the box showed. Delete or Backspace edit the shown text in
// place. Text an input method commits is typed as its keys. From then on the
// box holds the typed text, edited as in any text box (the cursor, a
// selection, Ctrl+A, Cut, Copy, Paste), and the text is not yet the box's date.
// It is read whole when the clerk leaves the box for another control of the
// window, presses Enter or a key that acts on the window (an access key, a
// function key), or when the program reads the box (dateOf): the day, month
// and year, with or without the separators "/", "-" or "." ("04/12/2026",
// "04122026", "04/12/26", "041226"; a two-digit year falls in 1930 to 2029; a
// box that shows no year takes the day and month alone). A box that shows the
// time takes it after the date and a blank, as the time box takes it
// ("04/12/2026 14:30", "04/12/2026 14.30", "04122026 1430"), and a date that
// reads with a time that does not is refused as a time; a box that names the
// month takes it by name too, in any case, the day of one or two digits
// ("4/Dec/2026"); a date typed alone keeps the time the box held (midnight in
// an empty box). A box of the time alone takes the hours and minutes, and the
// seconds, with ":", "." or nothing between them ("08:30", "8.30", "0830",
// "083015"), on the day it holds; it has no calendar.
// A text that names no date the box takes (31/04/2026, letters, a date out of
// its range) is refused with one message there, the text quoted: a key that
// acts on the window ends with the refusal, and the typed text stays for the
// clerk to mend and the focus stays in the box (the click that would have left
// it acts on nothing). A popup menu, another window or the window closing leave
// the typed text as it is. An empty-capable box emptied of its text (Ctrl+A and
// Delete) is empty again; a box that must hold a date emptied of its text keeps
// the date it held.
//
// Pasting, by Ctrl+V or the box's own menu (Cut, Copy, Paste, Select All), is
// typing: the pasted text replaces what the box showed, or goes into the typed
// text at the cursor.
//
// The typed text is the box's only until its date is set another way: a day
// picked in the calendar, the window's code. The box then shows and holds that
// date and the typed text is gone.
//
// Up, Down, PageUp, PageDown and the wheel step the part of the date the cursor
// is in; in an empty box they put today's date (the window's clock) first. The
// wheel acts only on the box that has the focus: over any other box it scrolls
// the window, and it never gives a box the focus.
//
// The calendar opens by its arrow, F4 or Alt+Down, at the typed date, else at
// the box's date, else at today, with that day highlighted. The arrows move in
// it without touching the box; Enter or a click picks the highlighted day,
// Escape closes it and the box keeps what it held (and what was typed).
//
// The program reads a box through dateOf() or dateTimeOf(), never through the
// toolkit's date(): the read settles a typed text first, wherever it comes from
// (a tool button or a menu entry that takes no focus, a timer), so the program
// never reads another date than the box shows.
//
// Tab and Shift+Tab go through the day, month and year of a date as in any
// date box, and on to the next control after them; from the blank, or from a
// date just typed, they go on at once. (The toolkit's date box takes the blank
// for a section it cannot leave, so Tab would stay in it for good.)
#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

class QLineEdit;
class QValidator;

namespace platform {
class Clock;
}

namespace controls {

// Whether the box shows its blank.
inline bool showsBlank(const QDateTimeEdit& d) {
    return !d.specialValueText().isEmpty() && d.dateTime() == d.minimumDateTime();
}

// A date as a clerk types it into a date box: day, month and year, separated by
// "/", "-" or "." ("4/12/2026", "4/12/26") or as digits alone ("04122026",
// "041226"). A two-digit year falls in 1930 to 2029. With `year` (a box that
// shows no year), the day and month alone ("4/12", "0412") name that year's
// day. Nothing when the text names no day of the calendar.
std::optional<QDate> typedDate(const QString& text, std::optional<int> year = std::nullopt);

// A read of a date box met a typed text that names no date the box takes. Its
// text is the box's refusal; the action that read stops there and the guard
// shows it.
class NotADate : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The date of a box, for the program to use: invalid for the blank. A typed text
// not yet settled is settled first; one that names no date the box takes puts
// the focus back in the box and throws NotADate.
QDate dateOf(QDateTimeEdit& box);
QDateTime dateTimeOf(QDateTimeEdit& box);
// Sets the box's date, the blank for an invalid one. A typed text goes with it,
// the blank set over the blank too (the toolkit tells of no change then).
void setDate(QDateTimeEdit& box, const QDate& day);
void setDateTime(QDateTimeEdit& box, const QDateTime& when);

class DateBox : public QDateTimeEdit {
public:
    DateBox(QWidget* parent, const platform::Clock& clock);

    // Whether the box holds a typed text, and the text.
    bool typing() const { return typing_; }
    const QString& typed() const { return typed_; }
    // Makes the typed text the box's date; false, with a message, when it names
    // no date the box takes: the typed text stays and the focus is put back.
    bool settle();
    // settle() for a read: the refusal is thrown as NotADate, not shown.
    void settleForRead();
    // The box's date was set another way: the typed text goes.
    void drop();
    // The calendar, as its arrow opens it.
    void openCalendar();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    QLineEdit& line() const { return *lineEdit(); }
    // Whether text is typed and the box shows it.
    bool stillShown();
    // Starts a typed text from `text`, the cursor and selection left as they are.
    void beginTyping(const QString& text);
    // The typed text after an edit of the line; an empty one ends it.
    void edited();
    // Ends the typing and shows what the box holds.
    void endTyping();
    // The line back to the box's own reading of it.
    void release();
    void insert(const QString& text);
    // Typed characters, from keys or an input method.
    void type(const QString& text);
    // One character typed over a part of the date, or at the end of the part being
    // typed; false when the character goes into the text as typed.
    bool typePart(QChar c);
    // Whether the box reads `c` between parts k and k + 1 of its format: "/", "-" or
    // "." in a date, ":" or "." in a time.
    bool readsBetween(int k, QChar c) const;
    // Whether part k of the format is the minutes or the seconds.
    bool twoPlaces(int k) const;
    // The part of the text highlighted, or -1 (none, or the whole).
    int selectedPart() const;
    void selectPart(int k);
    // Whether the cursor stands in an emptied part, between two separators.
    bool emptyPartAtCursor() const;
    // Writes one digit typed over the minutes or seconds highlighted at two places.
    void completeTabbedPart();
    std::vector<int> partWidths() const;
    void paste();
    // Cut or Delete over what the box shows: the selection, or the character at
    // the cursor (`back`: before it).
    void erase(bool back);
    void selectAll();
    // What the typed text names, and why it is refused (empty when it is not).
    std::optional<QDateTime> reading() const;
    // The day a text names, as this box takes a date (its year, its month's names).
    std::optional<QDate> day(const QString& text) const;
    QString refusal(const std::optional<QDateTime>& when) const;
    void refuse();
    QDate calendarStart() const;

    const platform::Clock& clock_;
    QString typed_;
    bool typing_ = false;
    bool inPart_ = false;                   // the typing replaces the part highlighted, part by part
    int tabbedPart_ = -1;                   // the part highlighted when the typing began in it
    const QValidator* validator_ = nullptr; // the box's own, put aside while typing
};

// How a date box starts.
struct DateBoxStart {
    // What it shows, as the toolkit writes it ("dd/MM/yyyy", "dd/MM/yy", "dd/MM/yyyy HH:mm").
    QString format = QStringLiteral("dd/MM/yyyy");
    // The day it holds at first, at midnight; invalid: the toolkit's first day
    // (01/01/2000), or the blank.
    QDate day{};
    // Valid for a box the window may leave empty: its least date, shown as a blank.
    QDate none{};
};

// A date box with a calendar.
DateBox* dateBox(QWidget* parent, const char* name, const platform::Clock& clock,
                 const DateBoxStart& start = {});

} // namespace controls

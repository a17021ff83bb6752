#include "DateTyping.h"

#include "TabWalk.h"
#include "WindowChecks.h"
#include "controls/DateBox.h"
#include "platform/Guard.h"
#include "platform/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace testsupport {

namespace {

// A day of the box's range unlike `held` in its day, month and year, the first
// of a few that a box's own editing would get wrong (the 31st over a shorter
// month, the 29th of February).
QDate dayOtherThan(const QDateTimeEdit& d, const QDate& held) {
    const bool blankable = !d.specialValueText().isEmpty();
    for (const QDate day : {QDate(2026, 12, 31), QDate(2028, 2, 29), QDate(2027, 1, 4), QDate(2024, 3, 30)}) {
        const bool inRange =
            (blankable ? day > d.minimumDate() : day >= d.minimumDate()) && day <= d.maximumDate();
        if (inRange && (!held.isValid() || (day.day() != held.day() && day.month() != held.month() &&
                                            day.year() != held.year())))
            return day;
    }
    return blankable ? d.minimumDate().addDays(1) : d.minimumDate();
}

struct Typing {
    const char* how;
    Qt::Key key; // pressed before typing, with `modifier`
    Qt::KeyboardModifier modifier;
    const char* form;  // how the date is typed
    bool part = false; // the day alone, over the day Tab highlights
};

} // namespace

// A date that cannot be, typed into each date box; then each key a window may
// act on: one message for each, the refusal, and the box keeps the text typed.
QStringList refusedDateKeyFaults(QWidget& window, const QString& name) {
    QStringList faults;
    auto* ui = dynamic_cast<platform::ScriptedUi*>(platform::actionErrorUi());
    if (!ui) return faults;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{{Qt::Key_Return, Qt::NoModifier}};
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
        if (k != Qt::Key_F4) keys.push_back({Qt::Key(k), Qt::NoModifier}); // F4 opens the box's calendar
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const QString text = b->text();
        if (const qsizetype at = text.indexOf(QLatin1Char('&'));
            at >= 0 && at + 1 < text.size() && b->isVisible())
            if (const QChar c = text.at(at + 1).toUpper(); c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                keys.push_back({Qt::Key(c.unicode()), Qt::AltModifier});
    }
    for (QDateTimeEdit* found : window.findChildren<QDateTimeEdit*>()) {
        const QPointer<QDateTimeEdit> d = found;
        if (!d || !d->isVisible() || !d->isEnabled() || d->isReadOnly() ||
            (d->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        const QDateTime held = d->dateTime();
        const bool date = d->displayedSections() & QDateTimeEdit::DateSections_Mask;
        const QString typed = date ? QStringLiteral("31/04/2026") : QStringLiteral("2561");
        const QString box = d->objectName();
        for (const auto& [key, modifiers] : keys) {
            if (!d || window.isHidden()) return faults;
            d->setFocus(Qt::TabFocusReason);
            if (focusedControl(&window) != box) break;
            QTest::keyClick(window.focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(window.focusWidget(), typed);
            const size_t before = ui->boxes().size();
            const QString pressed = QKeySequence(key | modifiers).toString();
            QTest::keyClick(window.focusWidget(), key, modifiers);
            QTest::qWait(20); // an access key clicks its button a moment later
            if (!d || window.isHidden()) {
                faults << QStringLiteral("%1: %2 with \"%3\" in %4 closed the window")
                              .arg(name, pressed, typed, box);
                return faults;
            }
            QStringList told;
            for (size_t i = before; i < ui->boxes().size(); ++i)
                told << ui->boxes()[i].text;
            if (told.size() != 1 || !told[0].startsWith(QLatin1Char('"') + typed + QLatin1Char('"')))
                faults << QStringLiteral("%1: %2 with \"%3\" in %4 shows %5 messages: %6")
                              .arg(name, pressed, typed, box)
                              .arg(told.size())
                              .arg(told.join(QStringLiteral(" | ")));
            else if (focusedControl(&window) != box)
                faults << QStringLiteral("%1: %2 with \"%3\" in %4 leaves the box")
                              .arg(name, pressed, typed, box);
            controls::setDateTime(*d, held);
        }
    }
    return faults;
}

QStringList typedDateFaults(QWidget& window) {
    QStringList faults;
    const QString name = nameOf(window);
    // Into the blank as it comes; over a held date by Ctrl+A and by Home, and
    // the day alone over the day Tab highlights.
    const Typing intoBlank{"into the empty box", Qt::Key_unknown, Qt::NoModifier, "ddMMyyyy"};
    const Typing overHeld[] = {{"after Ctrl+A", Qt::Key_A, Qt::ControlModifier, "dd/MM/yyyy"},
                               {"after Home", Qt::Key_Home, Qt::NoModifier, "ddMMyyyy"},
                               {"over the day Tab highlights", Qt::Key_unknown, Qt::NoModifier, "dd", true}};
    for (QDateTimeEdit* found : window.findChildren<QDateTimeEdit*>()) {
        const QPointer<QDateTimeEdit> d = found;
        if (window.isHidden()) break;
        if (!d || !d->isVisible() || !d->isEnabled() || d->isReadOnly() || !d->calendarWidget() ||
            (d->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        const bool blank = controls::showsBlank(*d);
        std::vector<Typing> ways;
        if (blank)
            ways.push_back(intoBlank);
        else
            ways.assign(std::begin(overHeld), std::end(overHeld));
        for (const Typing& way : ways) {
            if (!d || window.isHidden()) break;
            const QDateTime held = d->dateTime();
            QDate day = dayOtherThan(*d, blank ? QDate() : held.date());
            QString typed = day.toString(QLatin1String(way.form));
            QString shows = typed;
            if (way.part) {
                // The rest of the date stays as the box shows it.
                if (!d->displayFormat().startsWith(QLatin1String("dd"))) continue;
                day = QDate(held.date().year(), held.date().month(), held.date().day() == 15 ? 14 : 15);
                if (day <= d->minimumDate() || day > d->maximumDate()) continue;
                typed = day.toString(QLatin1String(way.form));
                shows = typed + d->text().mid(2);
            }
            const QString box = d->objectName();
            d->setFocus(Qt::TabFocusReason);
            if (focusedControl(&window) != box) {
                faults << QStringLiteral("%1: the date box %2 takes no focus").arg(name, box);
                break;
            }
            if (way.key != Qt::Key_unknown) QTest::keyClick(window.focusWidget(), way.key, way.modifier);
            QTest::keyClicks(window.focusWidget(), typed);
            if (!d) break;
            if (const QLineEdit* line = d->findChild<QLineEdit*>(); line && line->text() != shows)
                faults << QStringLiteral("%1: %2 shows \"%3\" as \"%4\" is typed %5")
                              .arg(name, box, line->text(), typed, QLatin1String(way.how));
            QTest::keyPress(window.focusWidget(), Qt::Key_Tab);
            if (QWidget* to = window.focusWidget(); to && !window.isHidden())
                QTest::keyRelease(to, Qt::Key_Tab);
            if (!d) break;
            // A box that shows the time keeps the time it held.
            const QDateTime want(day, blank ? QTime(0, 0) : held.time());
            if (d->dateTime() != want || d->text() != d->locale().toString(want, d->displayFormat()))
                faults << QStringLiteral("%1: %2 holds %3 (\"%4\") after \"%5\" typed %6 and Tab")
                              .arg(name, box, d->dateTime().toString(Qt::ISODate), d->text(), typed,
                                   QLatin1String(way.how));
            else if (focusedControl(&window) == box)
                faults << QStringLiteral("%1: Tab stays in %2 after a typed date").arg(name, box);
        }
    }
    if (!window.isHidden()) faults << refusedDateKeyFaults(window, name);
    return faults;
}

} // namespace testsupport

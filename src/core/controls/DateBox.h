#pragma once
// A date box the program may leave empty: its least date stands for "no date"
// and shows as a blank. Tab and Shift+Tab go through its day, month and year
// as in any date box, and on to the next control after them; while it shows
// the blank they go on at once. (The toolkit's date box takes the blank for a
// section it cannot leave, so Tab would stay in it for good.)
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QWidget>

namespace controls {

// Whether the box shows its blank.
inline bool showsBlank(const QDateTimeEdit& d) {
    return !d.specialValueText().isEmpty() && d.dateTime() == d.minimumDateTime();
}

template <class Edit> class Blankable : public Edit {
public:
    using Edit::Edit;

protected:
    bool focusNextPrevChild(bool next) override {
        if (showsBlank(*this)) return QWidget::focusNextPrevChild(next);
        return Edit::focusNextPrevChild(next);
    }
};

// A dd/MM/yyyy box with a calendar whose least date, `none`, shows as a blank.
// Edit is QDateTimeEdit or QDateEdit.
template <class Edit = QDateTimeEdit>
Edit* blankableDate(QWidget* parent, const char* name, const QDateTime& none) {
    auto* d = new Blankable<Edit>(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setMinimumDateTime(none);
    d->setSpecialValueText(QStringLiteral(" "));
    d->setCalendarPopup(true);
    return d;
}

} // namespace controls

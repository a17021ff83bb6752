#pragma once
// Small helpers the report windows build their controls with.
#include <QDate>
#include <QDateTimeEdit>
#include <QWidget>

namespace reports {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// A date picker on a day, written dd/MM/yyyy, with a calendar.
inline QDateTimeEdit* datePicker(QWidget* parent, const char* name, const QDate& day) {
    auto* d = named(new QDateTimeEdit(day, parent), name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace reports

#pragma once
// Private to the reports library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_REPORTS
#error "reports/private/MonitorWidgets_p.h is private to its library"
#endif
// Small helpers the report windows build their controls with.
#include "db/Database.h"
#include "platform/Form.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <functional>

namespace reports {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// A function key pressed in a box runs a command (F1 in the work-effort boxes...).
// Editable combo boxes take their keys in their line edit, so both are watched.
inline void keyRuns(QWidget* box, Qt::Key key, std::function<void()> command) {
    auto filter = new platform::FunctionFilter(box, [key, command](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != key) return false;
        command();
        return true;
    });
    box->installEventFilter(filter);
    if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit())
        c->lineEdit()->installEventFilter(filter);
}

// "ALL" and then every count of the thread products, nothing chosen.
inline void fillCounts(db::Database& db, QComboBox* box) {
    box->addItem(QStringLiteral("ALL"));
    const db::Result r = db.query(QStringLiteral("SELECT DISTINCT ConID FROM SProduct WHERE Type = 1 AND "
                                                 "ConID IS NOT NULL AND ConID <> '' ORDER BY ConID"));
    for (int i = 0; i < r.size(); ++i)
        box->addItem(r.at(i, 0).toString());
    box->setCurrentIndex(-1);
}

// The sales areas: code and name run together ("01JAKARTA"), nothing chosen.
inline void fillAreas(db::Database& db, QComboBox* box) {
    const db::Result r = db.query(QStringLiteral("SELECT KdWil, Wilayah FROM Wilayah ORDER BY KdWil"));
    for (int i = 0; i < r.size(); ++i)
        box->addItem(r.at(i, 0).toString() + r.at(i, 1).toString());
    box->setCurrentIndex(-1);
}

// The area code of such an item: its first two characters, blanks removed.
inline QString areaCode(const QString& item) {
    return item.left(2).trimmed();
}

} // namespace reports

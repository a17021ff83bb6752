#pragma once
// Private to the exchange library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_EXCHANGE
#error "exchange/private/WidgetHelp_p.h is private to its library"
#endif
// Small helpers the exchange windows share.
#include "controls/Holds.h"

#include <QHeaderView>
#include <QString>
#include <QTableWidget>

namespace exchange {

template <class T> T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// A read-only grid with its captions; the user picks whole rows.
inline QTableWidget* listGrid(QWidget* parent, const char* name, const QStringList& captions) {
    auto* g = named(new QTableWidget(0, int(captions.size()), parent), name);
    g->setHorizontalHeaderLabels(captions);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

inline void setCell(QTableWidget* g, int row, int col, const QString& text) {
    g->setItem(row, col, new QTableWidgetItem(text));
}

} // namespace exchange

#pragma once
// Private to the laboratory library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_LAB
#error "lab/private/LabWidgets_p.h is private to its library"
#endif
// Small pieces the laboratory windows share.
#include "core/AppContext.h"
#include "lab/LabSeries.h"

#include <QLabel>
#include <QLineEdit>

namespace lab {

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Letters become upper case while typing.
void upperCaseWhileTyping(QLineEdit* box);

// A weight or value box ("#,##0.000" with 3 decimals): a number typed into it
// is shown in that form once the box is left; other text stays as typed.
void numberBox(QLineEdit* box, int decimals = 3);

// A read-only box of the look-up results: grey, as the windows show them.
void greyBox(QLineEdit* box);

// The large result label: "OK ..." light blue, "OUT ..." light red, empty for nothing.
void showVerdict(QLabel* label, const QString& text, bool ok);

// A refused posting as the user sees it; a database failure without its statement.
void showRefusal(core::AppContext& ctx, const Refused& r, const QString& title = QStringLiteral("Error"));
void showFailure(core::AppContext& ctx, const QString& what, const db::Error& e);

} // namespace lab

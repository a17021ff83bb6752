#pragma once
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

// A read-only box of the look-up results: grey, as the windows show them.
void greyBox(QLineEdit* box);

// The large result label: "OK ..." light blue, "OUT ..." light red, empty for nothing.
void showVerdict(QLabel* label, const QString& text, bool ok);

// A refused posting as the user sees it; a database failure without its statement.
void showRefusal(core::AppContext& ctx, const Refused& r, const QString& title = QStringLiteral("Error"));
void showFailure(core::AppContext& ctx, const QString& what, const db::Error& e);

} // namespace lab

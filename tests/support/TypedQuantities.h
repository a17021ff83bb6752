#pragma once
// Quantities as a clerk may type them into any quantity, weight or count box,
// and what the program's reader of a typed quantity makes of each: the figure
// at the quantities' scale, a refusal naming the figure (past the range or the
// digits a quantity keeps, no figure at all), or no number, which a window
// words as its own rule says. Every form is typed under each desktop language:
// the desktop's decimal comma changes nothing.
#include "DesktopLanguage.h"

#include <QLocale>
#include <QString>

namespace testsupport {

struct TypedQuantity {
    const char* typed;
    enum class Outcome { Held, Named, NoNumber } outcome;
    double held; // the figure kept, for Held
    // The words of a refusal that names it.
    QString refusal() const {
        return QStringLiteral("The quantity \"%1\" is out of range")
            .arg(QString::fromLatin1(typed).trimmed());
    }
    // Whether `told` refuses the form as it should be: naming it, or in the
    // window's own words (`noNumber`) when it is no number.
    bool refusedAs(const QString& told, const QString& noNumber) const {
        return outcome == Outcome::Named ? told.contains(refusal()) : told == noNumber;
    }
};

inline constexpr TypedQuantity kTypedQuantities[] = {
    {"1.5E+20", TypedQuantity::Outcome::Named, 0},
    {"-1.5E+20", TypedQuantity::Outcome::Named, 0},
    {"1e400", TypedQuantity::Outcome::Named, 0},
    {"NaN", TypedQuantity::Outcome::Named, 0},
    {"Infinity", TypedQuantity::Outcome::Named, 0},
    {"922337203685477.5808", TypedQuantity::Outcome::Named, 0},
    {" 12,5 ", TypedQuantity::Outcome::NoNumber, 0},
    {"1.23456", TypedQuantity::Outcome::Held, 1.2346},
    {" 12 ", TypedQuantity::Outcome::Held, 12},
};

inline const QLocale kDesktopLanguages[] = {QLocale::c(), kIndonesian};

} // namespace testsupport

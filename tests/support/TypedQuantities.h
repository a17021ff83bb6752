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
    double held;               // the figure kept, for Held
    const char* why = nullptr; // NoNumber: how a refusal that names the box says why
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
    // Whether `told` refuses the form naming the box `field` first, then the
    // figure past its range or why the text is no number.
    bool refusedNaming(const QString& told, const QString& field) const {
        if (!told.startsWith(field + QStringLiteral(": "))) return false;
        return outcome == Outcome::Named ? told.contains(refusal()) : told.contains(QLatin1String(why));
    }
};

inline constexpr TypedQuantity kTypedQuantities[] = {
    {"1.5E+20", TypedQuantity::Outcome::Named, 0},
    {"-1.5E+20", TypedQuantity::Outcome::Named, 0},
    {"1e400", TypedQuantity::Outcome::Named, 0},
    {"NaN", TypedQuantity::Outcome::Named, 0},
    {"Infinity", TypedQuantity::Outcome::Named, 0},
    {"922337203685477.5808", TypedQuantity::Outcome::Named, 0},
    {" 12,5 ", TypedQuantity::Outcome::NoNumber, 0, "the decimal point is \".\""},
    {"1.23456", TypedQuantity::Outcome::Held, 1.2346},
    {" 12 ", TypedQuantity::Outcome::Held, 12},
};

// Further forms of no number a box that names itself in its refusal says why of.
inline constexpr TypedQuantity kTypedNonNumbers[] = {
    {"1,500", TypedQuantity::Outcome::NoNumber, 0,
     "the decimal point is \".\", and a figure has no thousands"},
    {"12 kg", TypedQuantity::Outcome::NoNumber, 0, "a figure is its digits alone, without a unit"},
    {"abc", TypedQuantity::Outcome::NoNumber, 0, "a figure is written in digits"},
};

inline const QLocale kDesktopLanguages[] = {QLocale::c(), kIndonesian};

} // namespace testsupport

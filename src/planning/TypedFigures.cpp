/*
 * Turns typed text into a number, or into a FigureRefused carrying the clerk's message and the box
 * name. Both readers settle empty text by the rule first, then parse, and judge the sign last on
 * the parsed value. The check functions write a double out as text and send it through the same
 * readers.
 */
#include "planning/TypedFigures.h"

#include "db/Money.h"
#include "util/Numbers.h"

namespace planning {

namespace {

// Why `text` is not a figure of the box, as the clerk is told it.
QString notAFigure(const QString& text, const QString& caption) {
    if (text.contains(QLatin1Char(',')))
        return QStringLiteral("%1 must be a number: the decimal point is \".\" and a figure has no group "
                              "separators (12.5, 1500).")
            .arg(caption);
    return QStringLiteral("%1 must be a number.").arg(caption);
}

double checked(double v, const QString& caption, const FigureRule& rule, const QString& box) {
    if (v < 0 && !rule.negativeAllowed)
        throw FigureRefused(QStringLiteral("%1 must not be below 0.").arg(caption), box);
    return v;
}

// The text of a double as a clerk could have typed it: every digit it holds.
QString figureText(double v) {
    // Seventeen significant digits bring a double back unchanged when it is read again; fewer
    // could shift the value being checked.
    return QString::number(v, 'g', 17);
}

} // namespace

double quantityIn(const QString& text, const QString& caption, FigureRule rule, const QString& box) {
    if (text.trimmed().isEmpty()) {
        if (rule.emptyIsZero) return 0;
        throw FigureRefused(notAFigure(text, caption), box);
    }
    const std::optional<double> v = util::readQuantity(text);
    if (!v) {
        // An empty answer means the text is no number at all; otherwise it tells why the number
        // does not fit, and that reason follows the caption.
        const QString outOfRange = util::quantityRefusal(text, {});
        throw FigureRefused(outOfRange.isEmpty() ? notAFigure(text, caption)
                                                 : QStringLiteral("%1: %2").arg(caption, outOfRange),
                            box);
    }
    return checked(*v, caption, rule, box);
}

double amountIn(const QString& text, const QString& caption, FigureRule rule, const QString& box) {
    if (text.trimmed().isEmpty()) {
        if (rule.emptyIsZero) return 0;
        throw FigureRefused(notAFigure(text, caption), box);
    }
    std::optional<db::Money> m;
    try {
        m = db::Money::parse(text);
    } catch (const std::overflow_error& e) {
        throw FigureRefused(QStringLiteral("%1: %2").arg(caption, QString::fromStdString(e.what())), box);
    }
    if (!m) throw FigureRefused(notAFigure(text, caption), box);
    return checked(m->toDouble(), caption, rule, box);
}

// The value read is dropped, since only the refusal matters. The text is never empty, so
// emptyIsZero plays no part, and no box name goes with a refusal.
void checkQuantity(double v, const QString& caption, FigureRule rule) {
    quantityIn(figureText(v), caption, rule);
}

void checkAmount(double v, const QString& caption, FigureRule rule) {
    amountIn(figureText(v), caption, rule);
}

} // namespace planning

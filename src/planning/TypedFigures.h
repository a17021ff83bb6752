#pragma once
// How the work-effort windows (planning, the stage report, dyeing inspection,
// the work-effort catalogues) read a figure typed in a box: quantities, counts
// and hours through util::readQuantity, amounts through db::Money::parse. A
// figure that does not read is refused with a message naming the box by its
// caption and saying why; nothing is stored from it.
#include <QString>
#include <stdexcept>

namespace planning {

class FigureRefused : public std::runtime_error {
public:
    explicit FigureRefused(QString message, QString box = {})
        : std::runtime_error(message.toStdString()), message_(std::move(message)), box_(std::move(box)) {}
    // The message the window shows.
    const QString& message() const { return message_; }
    // The object name of the box refused, where the window gave it.
    const QString& box() const { return box_; }

private:
    QString message_;
    QString box_;
};

struct FigureRule {
    bool emptyIsZero = true;      // an empty box reads as 0; otherwise it is refused
    bool negativeAllowed = false; // a figure below 0 is refused unless allowed
};

// A quantity, count or hours typed in the box captioned `caption`, at the
// quantities' scale. Refused (FigureRefused): a text that is not wholly a
// number ("12 kg", " 12,5 ", "1,500": the decimal point is "." and a figure has
// no group separators), a number the scale cannot hold ("1.5E+20", "1e400",
// "NaN"), an empty box or a figure below 0 where the rule says so.
double quantityIn(const QString& text, const QString& caption, FigureRule rule = {}, const QString& box = {});
// An amount (dollars) typed in the box, by its digits at the amounts' four
// decimals; refused as quantityIn refuses, and past the amounts' range.
double amountIn(const QString& text, const QString& caption, FigureRule rule = {}, const QString& box = {});

// A figure a posting is given, held to the same rules as one typed: a caller
// that did not read it from a box still cannot store a figure past the range,
// no figure at all (NaN, infinity) or one below 0 where the rule says so.
void checkQuantity(double v, const QString& caption, FigureRule rule = {});
void checkAmount(double v, const QString& caption, FigureRule rule = {});

} // namespace planning

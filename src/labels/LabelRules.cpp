/*
 * Works out lot codes, print windows, template names and refusal messages from the texts of the
 * boxes; only the last three functions read the label database. The lot functions return their
 * text even when a part is missing and say so in complete, so the caller must test it before using
 * the lot. A colour key goes through stockOf to printWindowFor, and that window picks the suffix
 * in insideTemplateFile. Thread codes are compared as exact text except in zMarkByNumber and the
 * second try of findCaseThread.
 */
#include "labels/LabelRules.h"

#include <limits>

namespace labels {

int leadingInt(const QString& text) {
    // Digits only, as the boxes have always been read; a run too long for an int
    // stops growing instead of wrapping.
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Capped at 2147483647 in each round, so the next n * 10 + 9 still fits a qint64 however
        // many digits follow.
        n = std::min<qint64>(n * 10 + (c.unicode() - '0'), std::numeric_limits<int>::max());
    }
    return int(n);
}

bool readsAsNumber(const QString& text, int* value) {
    const QString t = text.trimmed();
    // With nine digits at most toInt cannot overflow, as 999999999 fits an int. Leading zeros
    // count towards the nine, so ten characters are refused even when their value is small.
    if (t.isEmpty() || t.size() > 9) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    if (value) *value = t.toInt();
    return true;
}

QString yearPart(const QString& yearBox) {
    return QString::number(leadingInt(yearBox));
}

Lot localLot(const QString& prefix, const QString& yearBox, const QString& monthLetter,
             const QString& dayLetter) {
    // Prefix "T", year "09" and the letters "C" and "D" give "T9CD". The year is not part of the
    // completeness test: an empty box is written as 0.
    return {prefix + yearPart(yearBox) + monthLetter + dayLetter,
            !prefix.isEmpty() && !monthLetter.isEmpty() && !dayLetter.isEmpty()};
}

Lot exportLot(const QString& threadCode, const QString& prefix, const QString& yearBox,
              const QString& monthBox, const QString& dayBox, const QString& monthLetter,
              const QString& dayLetter) {
    if (threadCode == QLatin1String("95B"))
        return {yearBox + monthBox + dayBox,
                !yearBox.isEmpty() && leadingInt(monthBox) > 0 && !dayBox.isEmpty()};
    // The test is on the number, so "10" and "010" both give "A", while "09" gives "9" and "11"
    // stays "11".
    const QString year = leadingInt(yearBox) == 10 ? QStringLiteral("A") : yearPart(yearBox);
    return {prefix + year + monthLetter + dayLetter,
            !prefix.isEmpty() && !monthLetter.isEmpty() && !dayLetter.isEmpty()};
}

std::optional<Lot> palmaLot(const QString& threadCode, const QString& prefix, const QString& yearBox,
                            const QString& monthBox, const QString& dayBox) {
    const QString code = threadCode.trimmed();
    // These three codes return a lot even for month 0, marked incomplete; the others then return
    // nothing. Year "24", month "03" and day "15" give "240315" here, and "2403P" below for the
    // prefix "P".
    if (code == QLatin1String("69") || code == QLatin1String("169") || code == QLatin1String("C60"))
        return Lot{yearBox + monthBox + dayBox,
                   !yearBox.isEmpty() && leadingInt(monthBox) > 0 && !dayBox.isEmpty()};
    if (leadingInt(monthBox) <= 0) return std::nullopt;
    return Lot{yearBox + monthBox + prefix, !yearBox.isEmpty() && !prefix.isEmpty()};
}

std::optional<Lot> caseLot(const QString& threadCode, const QString& colour, const QString& prefix,
                           const QString& yearBox, const QString& monthBox, const QString& monthLetter) {
    if (leadingInt(monthBox) <= 0) return std::nullopt;
    const bool palma = threadCode == QLatin1String("166") || threadCode == QLatin1String("66");
    const bool black =
        colour == QLatin1String("G998") || colour == QLatin1String("998NB") || colour == QLatin1String("998");
    const bool year = !yearBox.isEmpty();
    // The combined case must come before the two single ones. With year "24" and month "03",
    // thread "166" in "998" gives "2403NB", "166" in another colour "2403" and the prefix, and
    // "71" in "998" gives "NB2403". These three keep the zeros of the boxes; the last line drops
    // them from the year and uses the month letter.
    if (palma && black) return Lot{yearBox + monthBox + QStringLiteral("NB"), year};
    if (palma) return Lot{yearBox + monthBox + prefix, year && !prefix.isEmpty()};
    if (black) return Lot{QStringLiteral("NB") + yearBox + monthBox, year};
    return Lot{prefix + yearPart(yearBox) + monthLetter, year && !prefix.isEmpty() && !monthLetter.isEmpty()};
}

bool zMarkByText(const QString& threadCode) {
    return threadCode == QLatin1String("71") || threadCode == QLatin1String("72") ||
           threadCode == QLatin1String("87") || threadCode == QLatin1String("88");
}

// "071" gets the mark here but not in zMarkByText; "71A" gets it in neither.
bool zMarkByNumber(const QString& threadCode) {
    int n = 0;
    if (!readsAsNumber(threadCode, &n)) return false;
    return n == 71 || n == 72 || n == 87 || n == 88;
}

Stock stockOf(const QString& colourKey) {
    if (colourKey == QLatin1String("998") || colourKey == QLatin1String("998NB")) return Stock::Black;
    if (colourKey == QLatin1String("999")) return Stock::White;
    if (colourKey == QLatin1String("10")) return Stock::RsWhite;
    return Stock::None;
}

QString printWindowName(PrintWindow w) {
    switch (w) {
    case PrintWindow::White:
        return QStringLiteral("Frm_PrintingLabel_W");
    case PrintWindow::RsWhite:
        return QStringLiteral("Frm_PrintingLabel_R");
    case PrintWindow::Black:
        return QStringLiteral("Frm_PrintingLabel_B");
    case PrintWindow::General:
        break;
    }
    return QStringLiteral("Frm_PrintingLabel2");
}

PrintWindow printWindowFor(Stock s) {
    switch (s) {
    case Stock::White:
        return PrintWindow::White;
    case Stock::RsWhite:
        return PrintWindow::RsWhite;
    case Stock::Black:
        return PrintWindow::Black;
    case Stock::None:
        break;
    }
    return PrintWindow::General;
}

QString insideTemplateFile(PrintWindow w, const QString& base, const QString& kodePrt) {
    switch (w) {
    case PrintWindow::White:
        return base + (kodePrt == QLatin1String("71") ? QStringLiteral("RW.rpt") : QStringLiteral("W.rpt"));
    case PrintWindow::RsWhite:
        return base + QStringLiteral("R.rpt");
    case PrintWindow::Black:
        return base + QStringLiteral("K.rpt");
    case PrintWindow::General:
        break;
    }
    return base + QStringLiteral(".rpt");
}

QString templatePath(const QString& file) {
    return QStringLiteral("\\Inside_Label\\") + file;
}

std::optional<int> wholeCount(const QString& text) {
    int n = 0;
    if (!readsAsNumber(text, &n) || n < 1 || n > 32767) return std::nullopt;
    return n;
}

std::optional<ThreadCode> findCaseThread(LabelDatabase& db, const QString& threadCode) {
    const QString code = threadCode.trimmed();
    if (code.isEmpty()) return std::nullopt;
    if (auto t = db.findThread(code)) return t;
    int n = 0;
    if (!readsAsNumber(code, &n)) return std::nullopt;
    const QString plain = QString::number(n);
    // A code without leading zeros is the text just sought, so a second look-up would find nothing
    // new.
    if (plain == code) return std::nullopt;
    return db.findThread(plain);
}

bool hasNoThreadCodes(LabelDatabase& db) {
    try {
        return db.isEmpty(MasterTable::Threads);
    } catch (const db::Error&) {
        return false;
    }
}

QString lotRefusal(LabelDatabase& db, bool dayLetters) {
    // A database error falls through to kLotMessage, so the refusal keeps a text even when the
    // letter tables cannot be read.
    try {
        if ((dayLetters && db.isEmpty(MasterTable::Days)) || db.isEmpty(MasterTable::Months))
            return kNoLettersMessage;
    } catch (const db::Error&) {
    }
    return kLotMessage;
}

} // namespace labels

/*
 * Turns a selection formula into a phrase for the report's reader and puts that phrase into a
 * template's texts. The formula is rewritten in two passes, field names first and dates second,
 * then stray braces and spare white space are cleaned up. An empty formula reads as "All".
 * withSelection works on its own copy of the template and calls readableSelection at most once.
 */
#include "reports/SelectionText.h"

#include <QDate>
#include <QRegularExpression>

namespace reports {

QString readableSelection(const QString& formula) {
    if (formula.trimmed().isEmpty()) return QStringLiteral("All");
    static const QRegularExpression field(QStringLiteral("\\{@?([^{}]*)\\}"));
    static const QRegularExpression date(
        QStringLiteral("date\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = formula;
    QString out;
    qsizetype at = 0;
    for (auto m = field.globalMatch(s); m.hasNext();) {
        const auto hit = m.next();
        out += s.mid(at, hit.capturedStart() - at);
        // Keeps what follows the last dot: {SProduct.ConID} becomes ConID, while {@Total}, with no
        // dot, becomes Total.
        out += hit.captured(1).section(QLatin1Char('.'), -1);
        at = hit.capturedEnd();
    }
    out += s.mid(at);
    s = out;
    out.clear();
    at = 0;
    for (auto m = date.globalMatch(s); m.hasNext();) {
        const auto hit = m.next();
        out += s.mid(at, hit.capturedStart() - at);
        const QDate d(hit.captured(1).toInt(), hit.captured(2).toInt(), hit.captured(3).toInt());
        // Date(2013,12,1) becomes 01/12/2013; an impossible day such as Date(2013,13,1) stays as
        // written.
        out += d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : hit.captured(0);
        at = hit.capturedEnd();
    }
    out += s.mid(at);
    // Braces left over (typed into a value) would read as a column of the template.
    out.replace(QLatin1Char('{'), QLatin1Char('(')).replace(QLatin1Char('}'), QLatin1Char(')'));
    out = out.simplified();
    if (out.isEmpty()) {
        // Nothing but empty field names ("{a.}"): the formula as written, braces made harmless.
        out = formula;
        out.replace(QLatin1Char('{'), QLatin1Char('(')).replace(QLatin1Char('}'), QLatin1Char(')'));
        out = out.simplified();
    }
    return out.isEmpty() ? QStringLiteral("All") : out;
}

Template withSelection(Template t, const QString& formula) {
    static const QRegularExpression tag(QStringLiteral("\\{\\s*selection\\s*\\}"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text;
    bool made = false;
    auto fix = [&](Section& s) {
        for (Element& e : s.elements) {
            if (!e.text.contains(tag)) continue;
            // The phrase is built at the first tag found and shared by later ones, so a template
            // without a tag costs no rewriting. The phrase holds no braces, so inserting it cannot
            // create a new tag.
            if (!made) {
                text = readableSelection(formula);
                made = true;
            }
            // Spliced by hand: a typed \1 in the selection is text, not a back-reference.
            QString out;
            qsizetype at = 0;
            for (auto m = tag.globalMatch(e.text); m.hasNext();) {
                const auto hit = m.next();
                out += e.text.mid(at, hit.capturedStart() - at) + text;
                at = hit.capturedEnd();
            }
            e.text = out + e.text.mid(at);
        }
    };
    fix(t.reportHeader);
    fix(t.pageHeader);
    fix(t.detail);
    fix(t.reportFooter);
    fix(t.pageFooter);
    for (Group& g : t.groups) {
        fix(g.header);
        fix(g.footer);
    }
    return t;
}

} // namespace reports

// Selection formulas as windows and users write them. A formula that parses
// must become SQL made only of the template's columns, operators and "?", with
// one bound value for each "?", and the bound values must be the literals
// typed: every text between quotes and every number, digit for digit.
#include "reports/Formula.h"
#include "FuzzTarget.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace {

// Any field and any formula field exists; each becomes a plain column name.
class AnyField : public reports::FieldResolver {
public:
    std::optional<QString> field(const QString&) const override { return QStringLiteral("c_field"); }
    std::optional<QString> formulaField(const QString&) const override { return QStringLiteral("c_formula"); }
};

struct Literals {
    QStringList texts;
    QStringList numbers; // digits as typed, leading zeros dropped
};

// The literals of the formula, read apart from the parser: texts between
// quotes (a doubled quote inside standing for one), numbers outside texts,
// field references and words.
Literals literals(const QString& f) {
    Literals out;
    const qsizetype n = f.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = f[i];
        if (c == QLatin1Char('{')) {
            const qsizetype close = f.indexOf(QLatin1Char('}'), i + 1);
            i = close < 0 ? n : close + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString t;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                if (f[j] != c) {
                    t += f[j];
                } else if (j + 1 < n && f[j + 1] == c) {
                    t += c;
                    ++j;
                } else {
                    break;
                }
            }
            out.texts << t;
            i = j + 1;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && f[j].isDigit())
                ++j;
            if (j + 1 < n && f[j] == QLatin1Char('.') && f[j + 1].isDigit()) {
                ++j;
                while (j < n && f[j].isDigit())
                    ++j;
            }
            QString digits = f.mid(i, j - i);
            while (digits.size() > 1 && digits[0] == QLatin1Char('0') && digits[1].isDigit())
                digits.remove(0, 1);
            out.numbers << digits;
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (f[i].isLetterOrNumber() || f[i] == QLatin1Char('_')))
                ++i;
        } else {
            ++i;
        }
    }
    return out;
}

QString likeEscaped(const QString& t) {
    QString p;
    for (const QChar c : t) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('_')) p += QLatin1Char('\\');
        p += c;
    }
    return p;
}

void check(const QString& formula, const reports::SqlCondition& sql) {
    const QString where = formula + QStringLiteral("\n  SQL: ") + sql.sql;
    // Nothing typed reaches the SQL text: what is left without the columns and
    // the translator's own words is operators, parentheses, "?" and blanks.
    QString rest = sql.sql;
    static const QRegularExpression own(QStringLiteral("c_field|c_formula|\\b(AND|OR|NOT|LIKE|ILIKE|ESCAPE|"
                                                       "instr|strpos|lower|CAST|AS|TEXT)\\b|'\\\\'|> 0\\)"));
    rest.remove(own);
    static const QRegularExpression structural(QStringLiteral("^[()?<>=+\\-, ]*$"));
    FUZZ_CHECK(structural.match(rest).hasMatch(), where);
    FUZZ_CHECK(sql.sql.count(QLatin1Char('?')) == qsizetype(sql.params.size()), where);

    const Literals typed = literals(formula);
    QSet<QString> textForms, numbers(typed.numbers.begin(), typed.numbers.end());
    for (const QString& t : typed.texts)
        textForms << t << t.toLower() << likeEscaped(t);
    QSet<QString> boundTexts;
    for (const QVariant& v : sql.params) {
        switch (v.typeId()) {
        case QMetaType::QString:
            FUZZ_CHECK(textForms.contains(v.toString()),
                       where + QStringLiteral("\n  bound text: ") + v.toString());
            boundTexts << v.toString();
            break;
        case QMetaType::LongLong: {
            // A whole number is bound exactly as typed (0 stands in front of a minus sign).
            const QString digits = QString::number(qAbs(v.toLongLong()));
            FUZZ_CHECK(v.toLongLong() == 0 || numbers.contains(digits),
                       where + QStringLiteral("\n  bound number: ") + v.toString());
            break;
        }
        case QMetaType::Double: {
            bool matched = false;
            for (const QString& t : typed.numbers)
                matched = matched || t.toDouble() == qAbs(v.toDouble());
            FUZZ_CHECK(matched, where + QStringLiteral("\n  bound number: ") + v.toString());
            break;
        }
        case QMetaType::QDateTime:
            FUZZ_CHECK(v.toDateTime().isValid(), where);
            break;
        default:
            FUZZ_CHECK(false, where + QStringLiteral("\n  bound value of type ") +
                                  QString::fromLatin1(v.typeName()));
        }
    }
    // Every text typed is bound (a formula has no other place to keep it).
    for (const QString& t : typed.texts)
        FUZZ_CHECK(boundTexts.contains(t) || boundTexts.contains(t.toLower()) ||
                       boundTexts.contains(likeEscaped(t)),
                   where + QStringLiteral("\n  text not bound: ") + t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString formula = fuzz::text(data, size);
    std::unique_ptr<reports::FormulaNode> root;
    try {
        root = reports::parseFormula(formula);
    } catch (const reports::FormulaError& e) {
        FUZZ_CHECK(e.position() >= 1 && e.position() <= formula.size() + 1, formula);
        return 0;
    }
    for (const db::Engine engine : {db::Engine::SQLite, db::Engine::PostgreSQL}) {
        try {
            check(formula, reports::formulaToSql(*root, AnyField(), engine));
        } catch (const reports::FormulaError& e) {
            FUZZ_CHECK(e.position() >= 1 && e.position() <= formula.size() + 1, formula);
        }
    }
    return 0;
}

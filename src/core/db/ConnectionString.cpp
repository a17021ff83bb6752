#include "db/ConnectionString.h"

#include "db/Error.h"

#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>

namespace db {

namespace {

// The word that makes a key a password's, however it is written: "Password",
// "PWD", "PASSWD", "pwd", "Pass Word" (the blanks in a key are not read);
// withoutPasswords also takes the drivers' own keys around it ("SSLPassword",
// "PASSWORD2").
constexpr char kPasswordWord[] = R"((?:p\s*a\s*s\s*s\s*w\s*(?:o\s*r\s*)?d|p\s*w\s*d))";

struct Pair {
    QString key, value;
    bool braced = false; // written as ODBC writes such a value, {a;b}, braces kept
    int entry = 0;       // its place in the string, from 1: what a message names it by
};

// An entry the parser cannot take is named by its place, never by its text:
// a password holding a ";" written without quotes reads as further entries.
[[noreturn]] void badEntry(int entry, const QString& what) {
    throw Error(Error::Kind::Connection,
                QStringLiteral("Connection string: entry %1 %2").arg(entry).arg(what));
}

// Splits "k=v;k2='v;2';k3={v;3}" into ordered pairs.
QList<Pair> splitPairs(const QString& s) {
    QList<Pair> out;
    int i = 0;
    const int n = s.size();
    int entry = 0;
    while (i < n) {
        while (i < n && (s[i].isSpace() || s[i] == QLatin1Char(';')))
            ++i;
        if (i >= n) break;
        ++entry;
        const int eq = s.indexOf(QLatin1Char('='), i);
        const int semi = s.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) badEntry(entry, QStringLiteral("has no value"));
        Pair p;
        p.entry = entry;
        p.key = s.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
        if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
            const QChar q = s[i++];
            for (;;) {
                if (i >= n) badEntry(entry, QStringLiteral("has an unclosed quote"));
                if (s[i] == q) {
                    if (i + 1 < n && s[i + 1] == q) { // doubled quote stands for itself
                        p.value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                p.value += s[i++];
            }
            while (i < n && s[i] != QLatin1Char(';'))
                ++i;
        } else if (i < n && s[i] == QLatin1Char('{')) {
            // ODBC's own quoting: up to the closing brace, "}}" standing for one.
            const int from = i++;
            for (;;) {
                if (i >= n) badEntry(entry, QStringLiteral("has an unclosed \"{\""));
                if (s[i] == QLatin1Char('}')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('}')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            p.value = s.mid(from, i - from);
            p.braced = true;
            while (i < n && s[i] != QLatin1Char(';'))
                ++i;
        } else {
            const int end = semi < 0 ? n : semi;
            p.value = s.mid(i, end - i).trimmed();
            i = end;
        }
        out.append(p);
    }
    return out;
}

// A pair as the ODBC driver reads it: a value that holds ";" or would be read
// as quoted goes between braces.
QString odbcPair(const Pair& p) {
    const QString& v0 = p.value;
    const bool plain = p.braced || (v0.trimmed() == v0 && !v0.contains(QLatin1Char(';')) &&
                                    !v0.startsWith(QLatin1Char('{')) && !v0.startsWith(QLatin1Char('"')) &&
                                    !v0.startsWith(QLatin1Char('\'')));
    if (plain) return p.key + QLatin1Char('=') + p.value;
    QString v = p.value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return p.key + QLatin1String("={") + v + QLatin1Char('}');
}

// A value as a connection string writes it: between double quotes (a quote
// inside doubled) when it would otherwise not read back as it is.
QString quoted(const QString& v) {
    const bool plain = !v.isEmpty() && v.trimmed() == v && !v.contains(QLatin1Char(';')) &&
                       !v.startsWith(QLatin1Char('"')) && !v.startsWith(QLatin1Char('\'')) &&
                       !v.startsWith(QLatin1Char('{'));
    if (plain) return v;
    QString out = v;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Whether libpq takes `key` in a connection (its keywords, as it spells them).
bool libpqKeyword(const QString& key) {
    static const QSet<QString> keywords = [] {
        QSet<QString> out;
        PQconninfoOption* all = PQconndefaults();
        for (const PQconninfoOption* o = all; o && o->keyword; ++o)
            out.insert(QString::fromLatin1(o->keyword));
        PQconninfoFree(all);
        return out;
    }();
    return keywords.contains(key);
}

// Whether Qt's MySQL driver takes `key` among its connect options (it warns
// of any other, naming it with its value).
bool mysqlOption(const QString& key) {
    static const QSet<QString> options = {QStringLiteral("CLIENT_COMPRESS"),
                                          QStringLiteral("CLIENT_FOUND_ROWS"),
                                          QStringLiteral("CLIENT_IGNORE_SPACE"),
                                          QStringLiteral("CLIENT_INTERACTIVE"),
                                          QStringLiteral("CLIENT_NO_SCHEMA"),
                                          QStringLiteral("CLIENT_ODBC"),
                                          QStringLiteral("CLIENT_SSL"),
                                          QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT"),
                                          QStringLiteral("MYSQL_OPT_READ_TIMEOUT"),
                                          QStringLiteral("MYSQL_OPT_RECONNECT"),
                                          QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT"),
                                          QStringLiteral("SSL_CA"),
                                          QStringLiteral("SSL_CAPATH"),
                                          QStringLiteral("SSL_CERT"),
                                          QStringLiteral("SSL_CIPHER"),
                                          QStringLiteral("SSL_KEY"),
                                          QStringLiteral("UNIX_SOCKET")};
    return options.contains(key);
}

// Further options of the PostgreSQL and MySQL drivers: "key=value" joined by
// ";", which the drivers split again with no way to quote one. A key the
// driver does not take is refused here, by its place: the driver would name
// it, and it may be the rest of a password that holds a ";".
QString driverOptions(const QList<Pair>& extra, Engine e) {
    QStringList out;
    for (const Pair& p : extra) {
        if (p.value.contains(QLatin1Char(';')) || p.key.contains(QLatin1Char(';')))
            badEntry(p.entry, QStringLiteral("holds a \";\" in its value, which the driver cannot take"));
        if (e == Engine::PostgreSQL ? !libpqKeyword(p.key) : !mysqlOption(p.key))
            badEntry(p.entry, QStringLiteral("is no setting of %1").arg(engineName(e)));
        out << p.key + QLatin1Char('=') + p.value;
    }
    return out.join(QLatin1Char(';'));
}

} // namespace

QString withoutPasswords(const QString& text) {
    // The value as splitPairs reads it: between braces ("}}" inside), between
    // quotes (doubled inside), or up to the next ";" or line end.
    static const QRegularExpression pair(
        QLatin1String(R"((?<!\w)(\w*)") + QLatin1String(kPasswordWord) +
            QLatin1String(R"(\w*\s*=\s*)(\{(?:\}\}|[^}])*\}?|"(?:""|[^"])*"?|'(?:''|[^'])*'?|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    // A URL's password: scheme://user:password@host, up to its "@" whatever it
    // holds; as libpq reads a URL, the credentials hold no "/".
    static const QRegularExpression url(QStringLiteral(R"((://[^\s:/@;'"]*:)[^/@]*@)"));
    QString out = text;
    out.replace(pair, QStringLiteral("\\1***"));
    return out.replace(url, QStringLiteral("\\1***@"));
}

QString libpqOptions(const QString& options) {
    QStringList out;
    for (const QString& option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        if (eq < 0) {
            out << option;
            continue;
        }
        QString v = option.mid(eq + 1);
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        out << option.left(eq).trimmed() + QLatin1String("='") + v + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(';'));
}

QString sourceName(const ConnectionSpec& spec) {
    if (spec.engine != Engine::ODBC) return withoutPasswords(spec.database);
    static const QSet<QString> where = {QStringLiteral("dsn"),    QStringLiteral("filedsn"),
                                        QStringLiteral("driver"), QStringLiteral("server"),
                                        QStringLiteral("host"),   QStringLiteral("database")};
    QStringList out;
    try {
        for (const Pair& p : splitPairs(spec.dataSource))
            if (where.contains(p.key.toLower().remove(QLatin1Char(' ')))) out << odbcPair(p);
    } catch (const Error&) {
    }
    return withoutPasswords(out.join(QLatin1Char(';')));
}

QString engineName(Engine e) {
    switch (e) {
    case Engine::SQLite:
        return QStringLiteral("SQLite");
    case Engine::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Engine::MySQL:
        return QStringLiteral("MySQL");
    case Engine::ODBC:
        return QStringLiteral("ODBC");
    }
    return {};
}

ConnectionSpec parseConnectionString(const QString& text) {
    const auto pairs = splitPairs(text);
    ConnectionSpec spec;
    QString provider;
    QStringList odbcRest;
    QList<Pair> extra;
    for (const Pair& p : pairs) {
        const QString& k = p.key;
        const QString& v = p.value;
        const QString key = k.toLower().remove(QLatin1Char(' '));
        if (key == QLatin1String("provider")) {
            provider = v.toLower();
            continue;
        }
        if (key == QLatin1String("datasource") || key == QLatin1String("file") ||
            key == QLatin1String("filename"))
            spec.dataSource = v;
        else if (key == QLatin1String("host") || key == QLatin1String("server"))
            spec.host = v;
        else if (key == QLatin1String("port")) {
            bool ok = false;
            spec.port = v.toInt(&ok);
            if (!ok || spec.port <= 0 || spec.port > 65535)
                badEntry(p.entry, QStringLiteral("gives no port number"));
        } else if (key == QLatin1String("database") || key == QLatin1String("initialcatalog"))
            spec.database = v;
        else if (key == QLatin1String("userid") || key == QLatin1String("user") ||
                 key == QLatin1String("uid") || key == QLatin1String("username"))
            spec.user = v;
        else if (key == QLatin1String("password") || key == QLatin1String("pwd") ||
                 key == QLatin1String("passwd"))
            spec.password = v;
        else
            extra << p;
        odbcRest << odbcPair(p);
    }
    if (provider == QLatin1String("sqlite") || provider == QLatin1String("sqlite3")) {
        spec.engine = Engine::SQLite;
        if (spec.dataSource.isEmpty())
            throw Error(Error::Kind::Connection,
                        QStringLiteral("Connection string: SQLite needs a Data Source"));
    } else if (provider == QLatin1String("postgresql") || provider == QLatin1String("postgres") ||
               provider == QLatin1String("pgsql")) {
        spec.engine = Engine::PostgreSQL;
        spec.options = driverOptions(extra, spec.engine);
    } else if (provider == QLatin1String("mysql") || provider == QLatin1String("mariadb")) {
        spec.engine = Engine::MySQL;
        spec.options = driverOptions(extra, spec.engine);
    } else if (provider == QLatin1String("odbc") || provider == QLatin1String("msdasql")) {
        spec.engine = Engine::ODBC;
        spec.dataSource = odbcRest.join(QLatin1Char(';'));
        // The driver reads the braces as quoting: the user and password they hold
        // are what is inside them, as for a value between quotes.
        for (QString* f : {&spec.user, &spec.password})
            if (f->size() >= 2 && f->startsWith(QLatin1Char('{')) && f->endsWith(QLatin1Char('}')))
                *f = f->mid(1, f->size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
    } else if (provider.isEmpty()) {
        throw Error(Error::Kind::Connection, QStringLiteral("Connection string: no Provider given"));
    } else {
        throw Error(Error::Kind::Connection,
                    QStringLiteral("Connection string: unknown Provider \"%1\"").arg(provider));
    }
    if ((spec.engine == Engine::PostgreSQL || spec.engine == Engine::MySQL) && spec.database.isEmpty())
        throw Error(Error::Kind::Connection,
                    QStringLiteral("Connection string: %1 needs a Database").arg(engineName(spec.engine)));
    return spec;
}

QString writeConnectionString(const ConnectionSpec& spec) {
    if (spec.engine == Engine::ODBC) return QStringLiteral("Provider=ODBC;") + spec.dataSource;
    QStringList parts{QStringLiteral("Provider=") + engineName(spec.engine)};
    auto add = [&](const char* key, const QString& v) {
        if (!v.isEmpty()) parts << QLatin1String(key) + QLatin1Char('=') + quoted(v);
    };
    add("Data Source", spec.dataSource);
    add("Host", spec.host);
    if (spec.port) add("Port", QString::number(spec.port));
    add("Database", spec.database);
    add("User ID", spec.user);
    add("Password", spec.password);
    // Further options are "key=value" pairs joined by ";", which no value holds.
    for (const QString& option : spec.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        parts << option.left(eq) + QLatin1Char('=') + quoted(option.mid(eq + 1));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace db

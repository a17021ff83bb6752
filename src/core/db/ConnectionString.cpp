#include "db/ConnectionString.h"

#include "db/Error.h"

namespace db {

namespace {

// Splits "k=v;k2='v;2'" into ordered pairs.
QList<QPair<QString, QString>> splitPairs(const QString& s) {
    QList<QPair<QString, QString>> out;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        while (i < n && (s[i].isSpace() || s[i] == QLatin1Char(';')))
            ++i;
        if (i >= n) break;
        int eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            throw Error(Error::Kind::Connection,
                        QStringLiteral("Connection string: \"%1\" has no value").arg(s.mid(i)));
        const QString key = s.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
            const QChar q = s[i++];
            for (;;) {
                if (i >= n)
                    throw Error(Error::Kind::Connection,
                                QStringLiteral("Connection string: unclosed quote after %1=").arg(key));
                if (s[i] == q) {
                    if (i + 1 < n && s[i + 1] == q) { // doubled quote stands for itself
                        value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += s[i++];
            }
            while (i < n && s[i] != QLatin1Char(';'))
                ++i;
        } else {
            const int semi = s.indexOf(QLatin1Char(';'), i);
            const int end = semi < 0 ? n : semi;
            value = s.mid(i, end - i).trimmed();
            i = end;
        }
        out.append({key, value});
    }
    return out;
}

} // namespace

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
    QStringList odbcRest, extra;
    for (const auto& [k, v] : pairs) {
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
                throw Error(Error::Kind::Connection,
                            QStringLiteral("Connection string: port \"%1\" is not a port number").arg(v));
        } else if (key == QLatin1String("database") || key == QLatin1String("initialcatalog"))
            spec.database = v;
        else if (key == QLatin1String("userid") || key == QLatin1String("user") ||
                 key == QLatin1String("uid") || key == QLatin1String("username"))
            spec.user = v;
        else if (key == QLatin1String("password") || key == QLatin1String("pwd"))
            spec.password = v;
        else
            extra << k + QLatin1Char('=') + v;
        odbcRest << k + QLatin1Char('=') + v;
    }
    if (provider == QLatin1String("sqlite") || provider == QLatin1String("sqlite3")) {
        spec.engine = Engine::SQLite;
        if (spec.dataSource.isEmpty())
            throw Error(Error::Kind::Connection,
                        QStringLiteral("Connection string: SQLite needs a Data Source"));
    } else if (provider == QLatin1String("postgresql") || provider == QLatin1String("postgres") ||
               provider == QLatin1String("pgsql")) {
        spec.engine = Engine::PostgreSQL;
        spec.options = extra.join(QLatin1Char(';'));
    } else if (provider == QLatin1String("mysql") || provider == QLatin1String("mariadb")) {
        spec.engine = Engine::MySQL;
        spec.options = extra.join(QLatin1Char(';'));
    } else if (provider == QLatin1String("odbc") || provider == QLatin1String("msdasql")) {
        spec.engine = Engine::ODBC;
        spec.dataSource = odbcRest.join(QLatin1Char(';'));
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

} // namespace db

#include "db/PathFile.h"
#include "db/ConnectionString.h"
#include "db/Database.h"
#include "db/Error.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    QString text;
    QStringList values;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class PathSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplit, ReadsValuesInOrder) {
    EXPECT_EQ(db::splitPathValues(GetParam().text), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathSplit,
    ::testing::Values(
        SplitCase{"ThreeLines",
                  "Provider=SQLite;Data Source=a.db\r\nx\r\ny\r\n",
                  {"Provider=SQLite;Data Source=a.db", "x", "y"}},
        SplitCase{"CommaCutsUnquoted", "Provider=X;Extra=1,2\nb\n", {"Provider=X;Extra=1", "2", "b"}},
        SplitCase{"QuotedKeepsComma", "\"Provider=X;Extra=1,2\",b,c", {"Provider=X;Extra=1,2", "b", "c"}},
        SplitCase{"MoreThanThree", "a,b,c,d,e\n", {"a", "b", "c", "d", "e"}},
        SplitCase{"Fewer", "a\nb\n", {"a", "b"}},
        SplitCase{"LeadingBlanksSkipped", "   a,  b ,\t c", {"a", "b", "c"}},
        SplitCase{"EmptyLinesAreValues", "a\n\n\n", {"a", "", ""}}, SplitCase{"EmptyFile", "", {}},
        SplitCase{"BareLineEnds", "a\rb\rc", {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathFile, MissingUnreadableAndShortFilesAreNamedFailures) {
    QTemporaryDir dir;
    const QString file = dir.filePath("path.txt");
    try {
        db::readPathFile(file);
        FAIL() << "missing file accepted";
    } catch (const db::PathFileError& e) {
        EXPECT_TRUE(e.message().contains("does not exist")) << e.message().toStdString();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Provider=SQLite;Data Source=x.db\nonly two\n");
    f.close();
    try {
        db::readPathFile(file);
        FAIL() << "two values accepted";
    } catch (const db::PathFileError& e) {
        EXPECT_TRUE(e.message().contains("needs three")) << e.message().toStdString();
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\xEF\xBB\xBFProvider=SQLite;Data Source=x.db\n1\n2\n3\n");
    f.close();
    const auto v = db::readPathFile(file);
    EXPECT_EQ(v.value1, "Provider=SQLite;Data Source=x.db");
    EXPECT_EQ(v.value3, "2");
}

TEST(ConnectionString, Grammar) {
    auto s = db::parseConnectionString("Provider=SQLite;Data Source=data/factory.db");
    EXPECT_EQ(s.engine, db::Engine::SQLite);
    EXPECT_EQ(s.dataSource, "data/factory.db");

    s = db::parseConnectionString(
        "provider=PostgreSQL; Host=db.local ;Port=5433;Database=pabrik;User ID=kasir;"
        "Password='a;b''c'");
    EXPECT_EQ(s.engine, db::Engine::PostgreSQL);
    EXPECT_EQ(s.host, "db.local");
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.database, "pabrik");
    EXPECT_EQ(s.user, "kasir");
    EXPECT_EQ(s.password, "a;b'c");

    s = db::parseConnectionString("Provider=MySQL;Server=m;Database=web;UID=u;PWD=p");
    EXPECT_EQ(s.engine, db::Engine::MySQL);
    EXPECT_EQ(s.host, "m");
    s = db::parseConnectionString("Provider=PostgreSQL;Database=d;PASSWD=p;sslmode=require");
    EXPECT_EQ(s.password, "p");
    EXPECT_EQ(s.options, "sslmode=require");
    s = db::parseConnectionString("Provider=ODBC;DSN=Accounting;UID=x");
    EXPECT_EQ(s.engine, db::Engine::ODBC);
    EXPECT_EQ(s.dataSource, "DSN=Accounting;UID=x");

    // The ODBC driver gets a quoted value between its own braces, so a ";" in it stays in it.
    s = db::parseConnectionString("Provider=ODBC;DSN=Orders;PWD='p;w}';UID={u;v}");
    EXPECT_EQ(s.dataSource, "DSN=Orders;PWD={p;w}}};UID={u;v}");

    // A driver's own spelling of a setting is that setting: libpq's "dbname" is
    // the database, an ODBC driver's "Servername" the host a message names.
    s = db::parseConnectionString("Provider=PostgreSQL;Host=h;dbname=factory;user=clerk");
    EXPECT_EQ(s.database, "factory");
    EXPECT_EQ(s.options, "");
    s = db::parseConnectionString(
        "Provider=ODBC;Driver={PostgreSQL Unicode};Servername=db.local;Port=5432;DB=factory;UID=u;PWD=p");
    EXPECT_EQ(db::sourceName(s), "Driver={PostgreSQL Unicode};Servername=db.local;DB=factory");
    // MySQL's flags as its driver reads them, its timeouts in whole seconds.
    s = db::parseConnectionString(
        "Provider=MySQL;Database=d;CLIENT_COMPRESS=1;CLIENT_FOUND_ROWS=' TRUE';MYSQL_OPT_READ_TIMEOUT=30");
    EXPECT_EQ(s.options, "CLIENT_COMPRESS=1;CLIENT_FOUND_ROWS= TRUE;MYSQL_OPT_READ_TIMEOUT=30");

    for (const char* bad : {"Data Source=x.db", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb",
                            "Provider=SQLite", "Provider=PostgreSQL;Host=h;Port=abc;Database=d",
                            "Provider=PostgreSQL;Host=h", "Provider=SQLite;Data Source='x.db",
                            // a stray word does not swallow the key after it
                            "Provider=SQLite;junk;Data Source=x.db",
                            // the drivers' further options cannot carry a ";"
                            "Provider=PostgreSQL;Database=d;sslmode='a;b'", "Provider=ODBC;DSN={x"}) {
        EXPECT_THROW(db::parseConnectionString(bad), db::Error) << bad;
    }
    // An entry that cannot be read is named by its place, never by its text.
    const struct {
        const char* text;
        const char* message;
    } named[] = {
        {"Provider=SQLite;junk;Data Source=x.db", "Connection string: entry 2 has no value"},
        {"Provider=SQLite; ;Data Source='x.db", "Connection string: entry 2 has an unclosed quote"},
        {"Provider=ODBC;DSN={x", "Connection string: entry 2 has an unclosed \"{\""},
        {"Provider=PostgreSQL;Database=d;Port=abc", "Connection string: entry 3 gives no port number"},
        {"Provider=PostgreSQL;Database=d;sslmode='a;b'",
         "Connection string: entry 3 holds a \";\" in its value, which the driver cannot take"},
        {"Provider=PostgreSQL;Database=d;Password=a;bc=d",
         "Connection string: entry 4 is no setting of PostgreSQL"},
        {"Provider=MySQL;Database=d;PWD=a;bc=d;SSL_CA=x",
         "Connection string: entry 4 is no setting of MySQL"},
        // A key given twice, however it is spelt, is refused by its name, its
        // value never shown: here the rest of a password holding a ";".
        {"Provider=PostgreSQL;Database=d;sslmode=require;Password=Kx7;sslmode=Qv9",
         "Connection string: entry 5 gives \"sslmode\" again, after entry 3"},
        {"Provider=PostgreSQL;Host=h;Database=d;Password=Kx7;HOST=Qv9",
         "Connection string: entry 5 gives \"HOST\" again, after entry 2"},
        {"Provider=PostgreSQL;Server=h;Database=d;Password=Kx7;Host=Qv9",
         "Connection string: entry 5 gives \"Host\" again, after entry 2"},
        {"Provider=PostgreSQL;Database=d;User ID=u;Password=Kx7;user=Qv9",
         "Connection string: entry 5 gives \"user\" again, after entry 3"},
        {"Provider=PostgreSQL;Database=d;service=a;Password=Kx7;Service=Qv9",
         "Connection string: entry 5 gives \"Service\" again, after entry 3"},
        {"Provider=PostgreSQL;Database=d;Password=Kx7;Pass Word=Qv9",
         "Connection string: entry 4 gives \"Pass Word\" again, after entry 3"},
        {"Provider=PostgreSQL;Database=d;Port=1;Password=Kx7;port=2",
         "Connection string: entry 5 gives \"port\" again, after entry 3"},
        {"Provider=MySQL;Database=d;SSL_CA=a;PWD=Kx7;ssl_ca=Qv9",
         "Connection string: entry 5 gives \"ssl_ca\" again, after entry 3"},
        {"Provider=ODBC;DSN=a;PWD=Kx7;dsn=Qv9",
         "Connection string: entry 4 gives \"dsn\" again, after entry 2"},
        {"Provider=ODBC;DSN=a;Password=Kx7;password=Qv9",
         "Connection string: entry 4 gives \"password\" again, after entry 3"},
        {"Provider=SQLite;Data Source=a.db;datasource=b.db",
         "Connection string: entry 3 gives \"datasource\" again, after entry 2"},
        {"Provider=SQLite;Data Source=a.db;Provider=PostgreSQL",
         "Connection string: entry 3 gives \"Provider\" again, after entry 1"},
        // A key no one knows may be the password's own text: named by its place.
        {"Provider=ODBC;DSN=a;PWD=Kx7;Qv9=a;QV9=b",
         "Connection string: entry 5 gives the key of entry 4 again"},
        {"Provider=PostgreSQL;Database=d;Password=Kx7;Qv9=a;qv9=b",
         "Connection string: entry 5 gives the key of entry 4 again"},
        // A provider the program does not know is named by its place: a ";"
        // forgotten after it, or commas for them, make the rest its value.
        {"Provider=PostgreSQL Password=Kx7Qv9;Host=127.0.0.1;Database=factory;User ID=clerk",
         "Connection string: entry 1 names an unknown Provider "
         "(SQLite, PostgreSQL, MySQL or ODBC are known)"},
        {"Provider=PostgreSQL,Host=127.0.0.1,Database=factory,User ID=clerk,Password=Kx7Qv9",
         "Connection string: entry 1 names an unknown Provider "
         "(SQLite, PostgreSQL, MySQL or ODBC are known)"},
        {"Password=Kx7;Provider=Qv9", "Connection string: entry 2 names an unknown Provider "
                                      "(SQLite, PostgreSQL, MySQL or ODBC are known)"},
        // A driver's spelling of a setting the string gave already.
        {"Provider=PostgreSQL;Host=127.0.0.1;Database=nosuchdb;User ID=clerk;Password=Kx7;dbname=Qv9",
         "Connection string: entry 6 gives \"dbname\" again, after entry 3"},
        {"Provider=PostgreSQL;dbname=factory;Password=Kx7;Initial Catalog=Qv9",
         "Connection string: entry 4 gives \"Initial Catalog\" again, after entry 2"},
        {"Provider=ODBC;Driver={PostgreSQL Unicode};Server=127.0.0.1;PWD=Kx7;Servername=Qv9",
         "Connection string: entry 5 gives \"Servername\" again, after entry 3"},
        {"Provider=ODBC;Driver={SQL Server};Address=a;PWD=Kx7;Server=Qv9",
         "Connection string: entry 5 gives \"Server\" again, after entry 3"},
        {"Provider=ODBC;DSN=a;Database=d;PWD=Kx7;DB=Qv9",
         "Connection string: entry 5 gives \"DB\" again, after entry 3"},
        {"Provider=ODBC;DSN=a;UID=u;PWD=Kx7;User ID=Qv9",
         "Connection string: entry 5 gives \"User ID\" again, after entry 3"},
        // A value Qt's MySQL driver does not take: it would repeat it on the
        // error output and connect without the option.
        {"Provider=MySQL;Database=d;PWD=Kx7;CLIENT_SSL=Qv9",
         "Connection string: entry 4 gives \"CLIENT_SSL\" a value MySQL does not take (TRUE or 1)"},
        {"Provider=MySQL;Database=d;PWD=Kx7;CLIENT_COMPRESS=true",
         "Connection string: entry 4 gives \"CLIENT_COMPRESS\" a value MySQL does not take (TRUE or 1)"},
        {"Provider=MySQL;Database=d;PWD=Kx7;MYSQL_OPT_CONNECT_TIMEOUT=Qv9",
         "Connection string: entry 4 gives \"MYSQL_OPT_CONNECT_TIMEOUT\" a value MySQL does not take "
         "(a whole number of seconds)"},
        {"Provider=MySQL;Database=d;PWD=Kx7;MYSQL_OPT_WRITE_TIMEOUT=-5",
         "Connection string: entry 4 gives \"MYSQL_OPT_WRITE_TIMEOUT\" a value MySQL does not take "
         "(a whole number of seconds)"},
    };
    for (const auto& c : named) {
        try {
            db::parseConnectionString(QString::fromLatin1(c.text));
            ADD_FAILURE() << c.text << ": read";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)) << c.text;
            // Kx7 and Qv9 are a password's parts in every case.
            for (const char* part : {"Kx7", "Qv9"})
                EXPECT_FALSE(e.message().contains(QLatin1String(part), Qt::CaseInsensitive)) << c.text;
        }
    }
}

TEST(ConnectionString, WrittenBackReadsTheSame) {
    for (const char* text : {"Provider=SQLite;Data Source=' data/a;b.db'",
                             "Provider=PostgreSQL;Host=h;Port=5433;Database=d;User ID=u;Password='\"a'';b';"
                             "sslmode=require;application_name=' rurozi'",
                             "Provider=MySQL;Server=m;Database=web;UID=u;PWD={p}",
                             "Provider=ODBC;DSN=Orders;PWD='p;w';UID={u;v}"}) {
        const db::ConnectionSpec s = db::parseConnectionString(text);
        const QString written = db::writeConnectionString(s);
        const db::ConnectionSpec again = db::parseConnectionString(written);
        EXPECT_EQ(again.engine, s.engine) << text;
        EXPECT_EQ(again.dataSource, s.dataSource) << written.toStdString();
        EXPECT_EQ(again.host, s.host) << written.toStdString();
        EXPECT_EQ(again.port, s.port) << written.toStdString();
        EXPECT_EQ(again.user, s.user) << written.toStdString();
        EXPECT_EQ(again.password, s.password) << written.toStdString();
        EXPECT_EQ(again.options, s.options) << written.toStdString();
    }
}

// No message may carry a password, whatever the engine or the key's spelling:
// a connection that fails to open names its data source without it, and the
// driver's words are cleared of any they repeat.
TEST(ConnectionString, AConnectionThatFailsNeverShowsItsPassword) {
    const char* const failing[] = {
        "Provider=ODBC;DSN=NoSuchOrders;UID=clerk;PWD=s3cret",
        "Provider=ODBC;DSN=NoSuchOrders;pwd=s3cret;UID=clerk",
        "Provider=MSDASQL;DSN=NoSuchOrders;Password='s3cret;x'",
        "Provider=ODBC;DSN=NoSuchOrders;Pwd={s3cret}};x}",
        "Provider=ODBC;DSN=NoSuchOrders;Pass Word=s3cret",
        "Provider=ODBC;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=d;Uid=u;PWD=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=s3cret",
        "Provider=MySQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;PWD=s3cret",
        // a password key without its "=" does not show what follows it
        "Provider=ODBC;DSN=NoSuchOrders;PWD s3cret",
        // a password holding a ";" written without quotes: its rest is no entry
        // of its own, nor an option a driver names
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;s3cret",
        "Provider=MySQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;s3cret",
        "Provider=ODBC;DSN=NoSuchOrders;UID=u;PWD=ab12;s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;s3cret=x",
        "Provider=MySQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;PWD=ab12;s3cret=x",
        "Provider=ODBC;DSN=NoSuchOrders;UID=u;PWD=ab12;s3cret=x",
        "Provider=ODBC;Driver={PostgreSQL "
        "Unicode};Server=127.0.0.1;Port=1;Database=d;Uid=u;PWD=ab12;s3cret=x",
        "Provider=PostgreSQL;Host=127.0.0.1;Database=d;Password=ab12;s3cret='x",
        "Provider=PostgreSQL;Host=127.0.0.1;Database=d;Password=ab12;Port=s3cret",
        // PASSWD, and a URL's password
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;PASSWD=ab12s3cret",
        "Provider=ODBC;DSN=NoSuchOrders;UID=u;PASSWD=ab12s3cret",
        "Provider=PostgreSQL;Host=postgresql://u:ab12s3cret@127.0.0.1:1;Database=d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12s3cret@127.0.0.1:1/d",
        // a blank in an option's value, in a URL's password; a password holding an option
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;sslpassword='ab12 s3cret'",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database='postgresql://u:ab12 s3cret@127.0.0.1:1/d'",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password='ab12;sslmode=s3cret'",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database='postgresql://u:ab12;sslmode=s3cret@127.0.0.1:1/"
        "d'",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password='ab12 sslmode=s3cret'",
        // a URL's password runs to the last "@", whatever it holds, as a host
        // or as a database
        "Provider=PostgreSQL;Host=postgresql://u:ab12@s3cret@127.0.0.1:1;Database=d",
        "Provider=PostgreSQL;Host=postgresql://u:ab12/s3cret@127.0.0.1:1/d;Database=d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12@s3cret@127.0.0.1:1/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12/s3cret@127.0.0.1:1/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12:s3cret@127.0.0.1:1/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12%40s3cret@127.0.0.1:1/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12%s3cret@127.0.0.1:1/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgresql://u:ab12%00s3cret@127.0.0.1:1/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database='postgresql://u:ab12 /@s3cret@127.0.0.1:1/d'",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=postgres://u:ab12/@s3cret@no.such.host.invalid/d",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database='postgresql://my u:ab12s3cret@127.0.0.1:1/d'",
        // a key given twice: the second holds the rest of a password
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;sslmode=disable;Password=ab12;sslmode=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;Password=ab12;host=s3cret",
        "Provider=ODBC;DSN=NoSuchOrders;UID=u;PWD=ab12;s3cret=x;s3cret=y",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;dbname=s3cret",
        "Provider=ODBC;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;PWD=ab12;Servername=s3cret",
        // the ";" after the provider forgotten, or commas for every ";"
        "Provider=PostgreSQL Password=ab12s3cret;Host=127.0.0.1;Port=1;Database=d;User ID=u",
        "Provider=PostgreSQL,Host=127.0.0.1,Port=1,Database=d,User ID=u,Password=ab12s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d,User ID=u,Password=ab12s3cret",
        // the rest of a password read as an option whose value the driver
        // cannot take, which it repeats
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;sslmode=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;connect_timeout=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;"
        "Password=ab12;target_session_attrs=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;gssencmode=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;channel_binding=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;keepalives=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;"
        "Password=ab12;keepalives_count=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;"
        "Password=ab12;tcp_user_timeout=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;"
        "Password=ab12;ssl_min_protocol_version=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;service=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;hostaddr=s3cret",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;Password=ab12;sslmode='s3cret x'",
        "Provider=MySQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;PWD=ab12;CLIENT_SSL=s3cret",
        "Provider=MySQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;PWD=ab12;CLIENT_COMPRESS=s3cret",
        "Provider=MySQL;Host=127.0.0.1;Port=1;Database=d;User ID=u;PWD=ab12;MYSQL_OPT_READ_TIMEOUT=s3cret",
    };
    // A failed connection leaves no warning behind (the toolkit's about a
    // connection removed while still in use).
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
    int n = 0;
    for (const char* text : failing) {
        try {
            db::Database::open(db::parseConnectionString(QString::fromLatin1(text)), {},
                               QStringLiteral("secret_%1").arg(++n));
            ADD_FAILURE() << text << ": opened";
        } catch (const db::Error& e) {
            for (const char* part : {"s3cret", "ab12"}) {
                EXPECT_FALSE(e.message().contains(QLatin1String(part), Qt::CaseInsensitive))
                    << text << ": " << e.what();
                EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QLatin1String(part))) << text;
            }
        }
    }
    try {
        db::Database::open(db::parseConnectionString("Provider=SQLite;Data Source=/proc/no/such.db"), {},
                           QStringLiteral("secret_sqlite"));
        ADD_FAILURE() << "opened";
    } catch (const db::Error&) {
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.join('\n').toStdString(), "");

    // Further options go to libpq each value quoted, so one holding a blank is read whole.
    EXPECT_EQ(db::libpqOptions("sslpassword=Kx7 Qv9;sslmode=require;application_name=it's \\x"),
              "sslpassword='Kx7 Qv9';sslmode='require';application_name='it\\'s \\\\x'");

    // What the driver's words may repeat of a connection string.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"DSN=Orders;UID=clerk;PWD=s3cret", "DSN=Orders;UID=clerk;PWD=***"},
        {"pwd = 's3;cret' ;UID=x", "pwd = *** ;UID=x"},
        {"Password={s3}};cret};UID=x", "Password=***;UID=x"},
        {"SSLPassword=s3cret;PASSWORD2=\"s3\"\"cret\"", "SSLPassword=***;PASSWORD2=***"},
        {"[unixODBC]Connect failed: PWD=s3cret\nnext line", "[unixODBC]Connect failed: PWD=***\nnext line"},
        {"password authentication failed for user \"u\"", "password authentication failed for user \"u\""},
        {"DSN=Orders;UID=clerk", "DSN=Orders;UID=clerk"},
        {"DSN=Orders;PASSWD=s3cret;UID=clerk", "DSN=Orders;PASSWD=***;UID=clerk"},
        {"could not translate host name \"postgresql://u:s3:cret@h:1\" to address",
         "could not translate host name \"postgresql://u:***@h:1\" to address"},
        {"could not translate host name \"postgresql://clerk:Kx7@Qv9@host/db\" to address",
         "could not translate host name \"postgresql://clerk:***@host/db\" to address"},
        {"postgresql://clerk:Kx7/Qv9@host/db", "postgresql://clerk:***@host/db"},
        {"postgresql://clerk:Kx7%40Qv9@host/db", "postgresql://clerk:***@host/db"},
        {"postgresql://clerk:Kx7 /:@Qv9@host/db\nnext line u@h",
         "postgresql://clerk:***@host/db\nnext line u@h"},
        // The text to the last "@" may be a password: a port and a path before
        // a later "@" are not told apart from one.
        {"postgresql://h:5432/d and u@h", "postgresql://h:***@h"},
        {"postgresql://h:5432/d\nu@h", "postgresql://h:5432/d\nu@h"},
        {"postgresql://rz:Kx7 Qv9@h/probe", "postgresql://rz:***@h/probe"},
        {"postgresql://rz:a;sslmode=b'c\"@h/probe", "postgresql://rz:***@h/probe"},
        // a user's name may hold a blank
        {"database \"postgresql://my clerk:Kx7 Qv9@h/d\" does not exist",
         "database \"postgresql://my clerk:***@h/d\" does not exist"},
        // or a domain before it; the scheme may be left out
        {"postgresql://dom/clerk:Kx7 Qv9@h/f", "postgresql://dom/clerk:***@h/f"},
        {"Data Source=//clerk:Kx7@Qv9@h/f", "Data Source=//clerk:***@h/f"},
        {"/opt/mirta//clerk:Kx7Qv9@h/f", "/opt/mirta//clerk:***@h/f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::withoutPasswords(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown)) << c.text;

    // What the driver's words may repeat of a further option's value, which
    // may be the rest of a password: the option stays named, the places too.
    const struct {
        const char* connection;
        const char* words;
        const char* shown;
    } driverCases[] = {
        {"Provider=PostgreSQL;Database=d;sslmode=Qv9", "invalid sslmode value: \"Qv9\"",
         "invalid sslmode value: \"***\""},
        {"Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=d;connect_timeout=Qv9",
         "connection to server at \"127.0.0.1\", port 1 failed: invalid integer value \"Qv9\" for connection "
         "option \"connect_timeout\"",
         "connection to server at \"127.0.0.1\", port 1 failed: invalid integer value \"***\" for connection "
         "option \"connect_timeout\""},
        {"Provider=PostgreSQL;Database=d;replication=Qv9",
         "FATAL:  invalid value for parameter \"replication\": \"Qv9\"\n"
         "HINT:  Valid values are: \"false\", 0, \"true\", 1, \"database\".",
         "FATAL:  invalid value for parameter \"replication\": \"***\"\n"
         "HINT:  Valid values are: \"false\", 0, \"true\", 1, \"database\"."},
        // the server repeats a word of "options" unquoted
        {"Provider=PostgreSQL;Database=d;options=Qv9",
         "FATAL:  invalid command-line argument for server process: Qv9\nHINT:  Try \"postgres --help\"",
         "FATAL:  invalid command-line argument for server process: ***\nHINT:  Try \"postgres --help\""},
        {"Provider=PostgreSQL;Database=d;options='-c statement_timeout=-5'",
         "FATAL:  -5 ms is outside the valid range for parameter \"statement_timeout\" (0 .. 2147483647)",
         "FATAL:  *** ms is outside the valid range for parameter \"***\" (0 .. 2147483647)"},
        // the server's spelling of a value it quotes back: "-" in a name as "_", a
        // key word in small letters
        {"Provider=PostgreSQL;Database=d;options='-c Qv9-pg=1'",
         "FATAL:  unrecognized configuration parameter \"Qv9_pg\"",
         "FATAL:  unrecognized configuration parameter \"***\""},
        {"Provider=PostgreSQL;Database=d;options='-c DateStyle=Qv9-Kx7'",
         "FATAL:  invalid value for parameter \"DateStyle\": \"Qv9-Kx7\"\n"
         "DETAIL:  Unrecognized key word: \"qv9-kx7\".",
         "FATAL:  invalid value for parameter \"***\": \"***\"\nDETAIL:  Unrecognized key word: \"***\"."},
        {"Provider=PostgreSQL;Database=d;options=--Qv9-pg=1",
         "FATAL:  unrecognized configuration parameter \"Qv9_pg\"",
         "FATAL:  unrecognized configuration parameter \"***\""},
        // a part of a value, quoted
        {"Provider=PostgreSQL;Database=d;sslkey=Kx7:Qv9", "could not load SSL engine \"Kx7\": no such engine",
         "could not load SSL engine \"***\": no such engine"},
        // MariaDB quotes with ', and writes "Can't"
        {"Provider=MySQL;Host=localhost;Database=d;UNIX_SOCKET=/run/Qv9",
         "Can't connect to local server through socket '/run/Qv9' (2)",
         "Can't connect to local server through socket '***' (2)"},
        {"Provider=ODBC;Driver={PostgreSQL Unicode};Servername=h;Database=d;sslmode=Qv9",
         "[unixODBC]invalid sslmode value: \"Qv9\"", "[unixODBC]invalid sslmode value: \"***\""},
        // the places stay, whatever an option's value holds
        {"Provider=PostgreSQL;Host=db;Port=1;Database=factory;User ID=clerk;application_name=factory clerk;"
         "keepalives=1",
         "connection to server at \"db\", port 1 failed: FATAL:  database \"factory\" does not exist",
         "connection to server at \"db\", port 1 failed: FATAL:  database \"factory\" does not exist"},
        {"Provider=ODBC;Driver={PostgreSQL Unicode};Server=db;Database=factory;UID=clerk;PWD=Kx7;"
         "ConnSettings=factory",
         "database \"factory\" does not exist; user \"clerk\"",
         "database \"factory\" does not exist; user \"clerk\""},
    };
    for (const auto& c : driverCases)
        EXPECT_EQ(db::driverWords(QString::fromLatin1(c.words),
                                  db::parseConnectionString(QString::fromLatin1(c.connection))),
                  QString::fromLatin1(c.shown))
            << c.connection;
}

} // namespace

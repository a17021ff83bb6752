#include "startup/Startup.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& file, const QByteArray& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(Startup, OpensTheDatabaseNamedBesideTheProgramWhateverTheWorkingFolder) {
    QTemporaryDir program, elsewhere;
    write(program.filePath("path.txt"), "Provider=SQLite;Data Source=data/factory.db\r\nx\r\ny\r\n");
    write(elsewhere.filePath("path.txt"), "garbage\n");
    const QString old = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    auto mc = core::openMainConnection(platform::ProgramFolder(program.path()), testsupport::fullSchema());
    QDir::setCurrent(old);
    EXPECT_TRUE(QFile::exists(program.filePath("data/factory.db")));
    EXPECT_EQ(mc.path.value1, "Provider=SQLite;Data Source=data/factory.db");
    // The first start creates the schema and the first administrator.
    EXPECT_EQ(mc.db->value("SELECT divisi FROM TblUser WHERE UserID = 'admin'").toString(), "admin");
    EXPECT_EQ(mc.db->value("SELECT PartyID FROM SParty WHERE Description = 'admin'").toString(), "0");
}

TEST(Startup, FailuresNameTheirCause) {
    QTemporaryDir program;
    const platform::ProgramFolder folder(program.path());
    const auto failure = [&]() -> QString {
        try {
            core::openMainConnection(folder, testsupport::fullSchema());
        } catch (const core::StartupError& e) {
            return e.message();
        }
        return {};
    };
    EXPECT_TRUE(failure().contains("does not exist"));
    write(program.filePath("path.txt"), "Provider=SQLite;Data Source=x.db\n");
    EXPECT_TRUE(failure().contains("needs three"));
    write(program.filePath("path.txt"), "Provider=Oracle;Data Source=x\na\nb\n");
    EXPECT_TRUE(failure().contains("unknown Provider"));
    write(program.filePath("path.txt"),
          "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=none;User ID=x\na\nb\n");
    EXPECT_TRUE(failure().contains("cannot be opened"));
    write(program.filePath("notadb"),
          "this is not a database file at all, just text that goes on and on......");
    write(program.filePath("path.txt"), "Provider=SQLite;Data Source=notadb\na\nb\n");
    EXPECT_TRUE(failure().contains("cannot be opened")) << failure().toStdString();

    // No part of a password, however path.txt mistypes the string: a ";"
    // forgotten, commas for them in a quoted value, the rest of a password
    // read as an option.
    const char* const mistyped[] = {
        "\"Provider=PostgreSQL,Host=127.0.0.1,Port=1,Database=factory,"
        "User ID=clerk,Password=K7xQv9z\"\na\nb\n",
        "Provider=PostgreSQL Password=K7xQv9z;Host=127.0.0.1;Port=1;Database=factory;User ID=clerk\na\nb\n",
        "\"Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=factory,"
        "User ID=clerk,Password=K7xQv9z\"\na\nb\n",
        "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=factory;"
        "User ID=clerk;Password=K7x;sslmode=Qv9z\na\nb\n",
        "\"Provider=SQLite;Data Source=none.db,Password=K7xQv9z\"\na\nb\n",
        "Provider=SQLite;Data Source=none.db Password=K7xQv9z\na\nb\n",
        // a server's URL as the file: made a path, its "//" would be one "/"
        "Provider=SQLite;Data Source=postgresql://clerk:K7xQv9z@127.0.0.1/factory\na\nb\n",
        "Provider=SQLite;Data Source=postgresql://my clerk:K7x/Qv9z@127.0.0.1/factory\na\nb\n",
        // without its scheme, or with a domain before the user
        "Provider=SQLite;Data Source=//clerk:K7xQv9z@127.0.0.1/factory\na\nb\n",
        "Provider=SQLite;Data Source=postgresql://dom/clerk:K7x/Qv9z@127.0.0.1/factory\na\nb\n",
    };
    for (const char* text : mistyped) {
        write(program.filePath("path.txt"), text);
        const QString message = failure();
        EXPECT_TRUE(message.contains("cannot be opened") || message.contains("does not exist")) << text;
        for (const char* part : {"K7x", "Qv9z"})
            EXPECT_FALSE(message.contains(QLatin1String(part), Qt::CaseInsensitive))
                << text << message.toStdString();
    }
}

TEST(Startup, OnlyTheFirstStartDatabaseIsCreatedWhenMissing) {
    QTemporaryDir program, other;
    const platform::ProgramFolder folder(program.path());
    struct Case {
        QString dataSource;
        QString file; // what it names, from the program folder
        bool created; // the start makes it; otherwise the start fails naming it
    };
    const Case cases[] = {
        {"data\\factory.db", "data/factory.db", true}, // as a Windows path.txt writes it
        {"nowhere/sub/factory.db", "nowhere/sub/factory.db", false},
        {"data/demo.db", "data/demo.db", false}, // the demo's data is generated before its start
        {"Data/Factory.db", "Data/Factory.db", false},
        {other.filePath("gone/main.db"), other.filePath("gone/main.db"), false},
        {other.filePath("main.db"), other.filePath("main.db"), false},
        // a URI names a file as a path does: made a path, never an empty database
        {"file://" + other.filePath("uri.db") + "?mode=rwc",
         "file://" + other.filePath("uri.db") + "?mode=rwc", false},
    };
    for (const Case& c : cases) {
        QDir(program.path()).removeRecursively();
        QDir().mkpath(program.path());
        write(program.filePath("path.txt"),
              ("Provider=SQLite;Data Source=" + c.dataSource + "\na\nb\n").toUtf8());
        const QString file = QDir::isAbsolutePath(c.file) ? c.file : program.filePath(c.file);
        QString failure;
        try {
            auto mc = core::openMainConnection(folder, testsupport::fullSchema());
            EXPECT_EQ(mc.db->value("SELECT UserID FROM TblUser WHERE UserID = 'admin'").toString(), "admin")
                << c.dataSource.toStdString();
        } catch (const core::StartupError& e) {
            failure = e.message();
        }
        EXPECT_EQ(failure.isEmpty(), c.created)
            << c.dataSource.toStdString() << ": " << failure.toStdString();
        EXPECT_EQ(QFile::exists(file), c.created) << c.dataSource.toStdString();
        if (!c.created) {
            EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())))
                << failure.toStdString();
            EXPECT_TRUE(failure.contains("does not exist")) << failure.toStdString();
            const QString parent = QFileInfo(file).absolutePath();
            if (parent != other.path()) {
                EXPECT_FALSE(QFileInfo::exists(parent)) << "no folder is made for it";
            }
        }
    }
    EXPECT_FALSE(QFile::exists(other.filePath("uri.db"))) << "the file a URI names is not made either";
    // A database that is there opens, wherever it is.
    {
        auto made = db::Database::open(
            db::parseConnectionString("Provider=SQLite;Data Source=" + other.filePath("main.db")), {},
            "startup_made");
    }
    write(program.filePath("path.txt"),
          ("Provider=SQLite;Data Source=" + other.filePath("main.db") + "\na\nb\n").toUtf8());
    auto mc = core::openMainConnection(folder, testsupport::fullSchema());
    EXPECT_EQ(mc.db->value("SELECT divisi FROM TblUser WHERE UserID = 'admin'").toString(), "admin");
}

} // namespace

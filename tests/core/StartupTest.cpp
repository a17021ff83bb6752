#include "startup/Startup.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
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
}

} // namespace

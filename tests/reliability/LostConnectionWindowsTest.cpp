// What the clerk reads when the connection goes under a window's posting: the
// layer's own sentences, whatever the window says of other failures. At a
// COMMIT the posting may have been saved, so no window may say that nothing
// was written or that it should be entered again. The loss is made here by an
// error of its kind at the posting's COMMIT (an embedded database has no
// connection to lose); the sentences themselves are tested on a server.
#include "AppTest.h"

#include "admin/StockCommands.h"
#include "db/StatementObserver.h"

#include <QPointer>
#include <QTableView>

using namespace testsupport;

namespace {

const QString kLostAtCommit = QStringLiteral(
    "The connection to the database server was lost (server closed the connection unexpectedly).\n"
    "The posting may or may not have been saved: look it up before entering it again. The program connects "
    "again at the next step.");

class LostConnectionWindows : public AppTest {
protected:
    ~LostConnectionWindows() override { db::setStatementObserver(db(), {}); }
    // The next COMMIT fails with an error of this kind and text.
    void failCommit(db::Error::Kind kind, const QString& text) {
        db::setStatementObserver(db(), [kind, text](const QString& sql, const db::Params&) {
            if (sql == QLatin1String("COMMIT")) throw db::Error(kind, text, sql);
        });
    }
};

struct NoBar : core::admin::ProgressView {
    void showProgress(qint64, const QString&) override {}
    void setProgress(qint64) override {}
    void hideProgress() override {}
};

TEST_F(LostConnectionWindows, StockCommandsSayOnlyWhatALostCommitLeaves) {
    db().exec("INSERT INTO SProduct (ProductID, Type, Quantity, Note) VALUES ('P1', 1, 5, 'Not Reset')");
    NoBar bar;
    failCommit(db::Error::Kind::Connection, kLostAtCommit);
    core::admin::resetBeginningStockCommand(ctx(), bar);
    core::admin::colourStockControlCommand(ctx(), QStringLiteral("cmd"));
    EXPECT_EQ(messages().join(" | ").toStdString(),
              QStringList({kLostAtCommit, kLostAtCommit}).join(" | ").toStdString());

    // Any other failure keeps the command's own words: nothing was changed.
    ui().clearBoxes();
    failCommit(db::Error::Kind::Other, QStringLiteral("disk I/O error"));
    core::admin::resetBeginningStockCommand(ctx(), bar);
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "The beginning stock was not reset.\r\ndisk I/O error\r\nNo product was "
                              "changed.")});
}

TEST_F(LostConnectionWindows, TheWorkEffortTransferSaysOnlyWhatALostCommitLeaves) {
    db().exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W00001')");
    db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', 'P1')");
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyToProduceChis) VALUES "
              "('A00001', 'W00001', 24)");
    failCommit(db::Error::Kind::Connection, kLostAtCommit);
    QPointer<platform::Form> f = windows().form(QStringLiteral("FrmSWorkEffort_02Trans"));
    windows().showModeless(f);
    clock().advance(2000);
    EXPECT_EQ(lastBox().text.toStdString(), kLostAtCommit.toStdString());
    EXPECT_EQ(lastBox().title, "Error");
}

// The customs window's invoice list is read through the database layer: a
// read the loss cut is told in the layer's words, never shown as an empty
// list, and the next opening connects again. On a server the session itself
// is ended; everywhere the loss is also made as an error of its kind.
TEST_F(LostConnectionWindows, TheCustomsInvoiceListSaysTheConnectionWasLost) {
    db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES ('FK/0001', 'SJ000001')");
    const auto listed = [this] {
        platform::Form* f = open(QStringLiteral("FrmInputVUR"));
        const int rows = control<QTableView>(f, "DataGrid1")->model()->rowCount();
        f->close();
        return rows;
    };
    const QString lost =
        QStringLiteral("The connection to the database server was lost (server closed the "
                       "connection unexpectedly).\nThe program connects again at the next step.");
    db::setStatementObserver(db(), [lost](const QString& sql, const db::Params&) {
        if (sql.contains(QLatin1String("FROM SalesInvoice")))
            throw db::Error(db::Error::Kind::Connection, lost, sql);
    });
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(messages(), QStringList{lost});
    db::setStatementObserver(db(), {});
    ui().clearBoxes();
    EXPECT_EQ(listed(), 1);
    EXPECT_TRUE(messages().isEmpty());

    if (!testsupport::usingPostgres()) return;
    auto killer = db::Database::open(db::parseConnectionString(testsupport::postgresConnectionString()), {},
                                     QStringLiteral("customs_killer"));
    killer->value(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"),
                  {db().value(QStringLiteral("SELECT pg_backend_pid()"))});
    EXPECT_EQ(listed(), 0);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("The connection to the database server was lost")))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].endsWith(QStringLiteral("The program connects again at the next step.")))
        << messages()[0].toStdString();
    ui().clearBoxes();
    EXPECT_EQ(listed(), 1) << "the next opening connects again";
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace

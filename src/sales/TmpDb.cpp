/*
 * Copies the lines of one sales order out of the main database into a small SQLite file, runs the
 * report while they are there and removes them again. printSalesOrderForm drives the steps: open
 * the file, empty this run's job, queue the order, run the report, empty the job once more. The
 * run key on each row keeps apart the jobs that share the table. One column list serves both the
 * read from the view and the insert, so the two stay in the same order.
 */
#include "sales/TmpDb.h"

#include "db/BadValue.h"
#include "db/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace sales {

namespace {

// The columns of a job row, as the view of the order lines names them.
const QStringList kJobColumns = {QStringLiteral("OrderID"),
                                 QStringLiteral("PO"),
                                 QStringLiteral("OrderDate"),
                                 QStringLiteral("DivisiCode"),
                                 QStringLiteral("UserEntry"),
                                 QStringLiteral("KD_Cust"),
                                 QStringLiteral("Perusahaan"),
                                 QStringLiteral("Alamat"),
                                 QStringLiteral("Kota"),
                                 QStringLiteral("OrderItemSeqID"),
                                 QStringLiteral("ProductFeatureId"),
                                 QStringLiteral("ProductID"),
                                 QStringLiteral("Name"),
                                 QStringLiteral("jenis"),
                                 QStringLiteral("Panjang"),
                                 QStringLiteral("Color"),
                                 QStringLiteral("Satuan"),
                                 QStringLiteral("Quantity"),
                                 QStringLiteral("UnitPrice"),
                                 QStringLiteral("EstDeliveryDate"),
                                 QStringLiteral("CorespondingPoid"),
                                 QStringLiteral("Comment")};

// Every name in kJobColumns needs a column here, or the insert of a job row fails; RunKey is the
// one column that does not come from the view. The index begins with RunKey, which also serves the
// delete of a whole job.
void registerTmpSchema(db::SchemaRegistry& reg) {
    reg.table(QStringLiteral("SalesOrder"), QStringLiteral("sales"))
        .exact(QStringLiteral("RunKey"), 64)
        .code(QStringLiteral("OrderID"), 30)
        .code(QStringLiteral("PO"), 50)
        .dateTime(QStringLiteral("OrderDate"))
        .code(QStringLiteral("DivisiCode"), 50)
        .code(QStringLiteral("UserEntry"), 50)
        .code(QStringLiteral("KD_Cust"), 6)
        .code(QStringLiteral("Perusahaan"), 150)
        .code(QStringLiteral("Alamat"), 100)
        .code(QStringLiteral("Kota"), 50)
        .bigint(QStringLiteral("OrderItemSeqID"))
        .bigint(QStringLiteral("ProductFeatureId"))
        .code(QStringLiteral("ProductID"), 20)
        .code(QStringLiteral("Name"), 100)
        .code(QStringLiteral("jenis"), 20)
        .code(QStringLiteral("Panjang"), 20)
        .code(QStringLiteral("Color"), 20)
        .code(QStringLiteral("Satuan"), 20)
        .quantity(QStringLiteral("Quantity"))
        .money(QStringLiteral("UnitPrice"))
        .dateTime(QStringLiteral("EstDeliveryDate"))
        .code(QStringLiteral("CorespondingPoid"), 50)
        .memo(QStringLiteral("Comment"))
        .index({QStringLiteral("RunKey"), QStringLiteral("OrderID")});
}

} // namespace

QString tmpDbFile(const platform::ProgramFolder& folder) {
    const QString file = folder.findFile(QStringLiteral("Report/TmpDB.db"));
    if (QFileInfo::exists(file)) return file;
    // The report folder as it is spelled on disk, so the templates find the file beside them.
    return folder.findFile(QStringLiteral("Report")) + QStringLiteral("/TmpDB.db");
}

// The serial gives each opening a connection name of its own, sales_tmpdb_1 and then
// sales_tmpdb_2, and being atomic it never hands the same number to two threads.
std::unique_ptr<db::Database> openTmpDb(const platform::ProgramFolder& folder) {
    const QString file = tmpDbFile(folder);
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the open.
    QDir().mkpath(QFileInfo(file).absolutePath());
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = file;
    static std::atomic<int> serial{0};
    auto tmp = db::Database::open(spec, folder.path(), QStringLiteral("sales_tmpdb_%1").arg(++serial));
    ensureTmpDbSchema(*tmp);
    return tmp;
}

void ensureTmpDbSchema(db::Database& tmp) {
    // A registry of its own, holding only the job table, keeps the main program's tables out of
    // the scratch file.
    db::SchemaRegistry reg;
    registerTmpSchema(reg);
    reg.ensure(tmp);
}

// Adds rows without clearing earlier ones, so queuing an order twice under one key doubles its
// lines; the caller empties the job first. An order that the view does not know queues nothing and
// returns 0.
int queueSalesOrder(db::Database& main, db::Database& tmp, const QString& runKey, const QString& orderId) {
    const db::Result rows = main.query(QStringLiteral("SELECT ") + kJobColumns.join(QStringLiteral(", ")) +
                                           QStringLiteral(" FROM xvr_SalesOrder WHERE OrderID = ? "
                                                          "ORDER BY OrderItemSeqID"),
                                       {orderId});
    // One mark more than the columns, for RunKey in front: 22 columns make 23 marks.
    QStringList marks(kJobColumns.size() + 1, QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT INTO SalesOrder (RunKey, ") +
                           kJobColumns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    // One transaction for the whole order, so a failure halfway leaves no partial job for the
    // template to print.
    tmp.transact([&] {
        for (int i = 0; i < rows.size(); ++i) {
            // The values are bound by position: the run key first, then the columns in the order
            // they were selected, as the insert names them.
            db::Params p{runKey};
            for (int c = 0; c < rows.columnCount(); ++c)
                p.push_back(rows.at(i, c));
            tmp.exec(insert, p);
        }
    });
    return rows.size();
}

int emptySalesOrderJob(db::Database& tmp, const QString& runKey) {
    return tmp.exec(QStringLiteral("DELETE FROM SalesOrder WHERE RunKey = ?"), {runKey});
}

bool printSalesOrderForm(db::Database& main, const platform::ProgramFolder& folder, const QString& runKey,
                         platform::Ui& ui, report::ReportService& reports, const QString& orderId,
                         const report::ReportRequest& request) {
    // The form reads the order from its own print job in the scratch database.
    std::unique_ptr<db::Database> tmp;
    // Opening, clearing and queuing share one handler, because without a complete job there is
    // nothing to print. Only database errors are turned into the message; other exceptions pass on
    // to the caller.
    try {
        tmp = openTmpDb(folder);
        // Rows that an earlier print left under this key would otherwise appear on the form beside
        // the new ones.
        emptySalesOrderJob(*tmp, runKey);
        queueSalesOrder(main, *tmp, runKey, orderId);
    } catch (const db::Error& e) {
        ui.message(QStringLiteral("The report scratch database cannot be used.\n") + e.message(),
                   QStringLiteral("Report"), platform::Icon::Stop);
        return false;
    }
    // The print job is emptied whether or not it went out; a failure has been shown.
    const bool out = reports.runReport(request);
    try {
        emptySalesOrderJob(*tmp, runKey);
    } catch (const db::Error& dbErr) {
        // A bad-value error while clearing is dropped and the print's own result still returned;
        // any other database error leaves here, even after the form went out.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    return out;
}

} // namespace sales

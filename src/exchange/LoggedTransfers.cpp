/*
 * Sends the rows a log table does not hold yet to a dBASE table and records their keys in that
 * log. planOf supplies the SQL, log values and field layout of a transfer, and loggedTransfers its
 * window texts, folder key and table name. runLoggedTransfer joins the two: it locks the table,
 * logs records left over from a broken run, reads the new rows, writes them to a copy, then
 * inserts the log rows and swaps the copy in within one transaction. A transfer without a table
 * goes straight from the query to the log.
 */
#include "exchange/LoggedTransfers.h"

#include "exchange/InvoiceCsv.h"
#include "util/Dbase.h"
#include "util/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <shapefil.h>

namespace exchange {

namespace {

// One column as createTransferTable passes it to DBFAddField. A dBASE field name holds ten
// characters, which is why DeliverableID appears as DELIVERABL.
struct Field {
    const char* name;
    DBFFieldType type;
    int width;
    int decimals;
};

// The parts in which the transfers differ. The order of the source columns is binding: column n is
// written to field n of the table, and column 0 must be the key, because recoverUnlogged reads the
// key back from field 0. Plans without a table leave logged and recover unset, and the run does
// not reach recovery for them.
struct Plan {
    const char* source;
    // The placeholders take the values of logValues in the same order, so the two change together.
    const char* logInsert;
    // Log values from a source row: the row, the transfer day.
    std::function<db::Params(const db::Result&, int, const QDate&)> logValues;
    // Used only when a new table is created. A run goes by the fields the existing table has, so a
    // column added to the source needs a field here and in the tables already in use.
    std::vector<Field> layout;
    // Whether a key is in the log, and how to log a record found in the table
    // without its log row (a run that died between the two).
    const char* logged = nullptr;
    std::function<void(db::Database&, const QString& key, const QDate&)> recover = {};
    // Set where the log's key is a number: the text read from the table is then converted before
    // it is compared with the log.
    bool numericKey = false;
};

// The plans are static and built on the first call, so the returned reference stays valid while
// the program runs.
const Plan& planOf(LoggedTransfer k) {
    static const Plan invoices{
        "SELECT NoFaktur, Faktur, TglSrtJln, TglJthTmp, CustID, PajakBM, TglFaktur, Valuta, NoSuratJln, "
        "Total, "
        "TotalDue, Qty, Kurs, NoPajak FROM SalesInvoice S WHERE NOT EXISTS (SELECT 1 FROM SalTrans T "
        "WHERE T.NoFaktur = S.NoFaktur) AND S.Kurs > 0 AND NOT EXISTS (SELECT 1 FROM DeliverCancel C "
        "WHERE C.DeliverableID = S.NoSuratJln) ORDER BY S.NoFaktur",
        "INSERT INTO SalTrans (NoFaktur, TglTransfer, Kurs) VALUES (?, ?, ?)",
        [](const db::Result& r, int row, const QDate& d) {
            // Column 12 is Kurs, counted from 0 in the source select. Inserting a column before it
            // shifts this index.
            return db::Params{r.at(row, 0), d, r.at(row, 12)};
        },
        {{"NOFAKTUR", FTString, 10, 0},
         {"FAKTUR", FTString, 1, 0},
         {"TGLSRTJLN", FTDate, 8, 0},
         {"TGLJTHTMP", FTDate, 8, 0},
         {"CUSTID", FTString, 6, 0},
         {"PAJAKBM", FTString, 1, 0},
         {"TGLFAKTUR", FTDate, 8, 0},
         {"VALUTA", FTString, 1, 0},
         {"NOSURATJLN", FTString, 8, 0},
         {"TOTAL", FTDouble, 19, 4},
         {"TOTALDUE", FTDouble, 19, 4},
         {"QTY", FTDouble, 15, 2},
         {"KURS", FTDouble, 19, 4},
         {"NOPAJAK", FTString, 50, 0}},
        "SELECT 1 FROM SalTrans WHERE NoFaktur = ?",
        [](db::Database& d, const QString& key, const QDate& day) {
            // Only the key can be taken from the table, so Kurs is fetched from SalesInvoice
            // again. An invoice no longer there adds no log row.
            d.exec(
                QStringLiteral("INSERT INTO SalTrans (NoFaktur, TglTransfer, Kurs) SELECT NoFaktur, ?, Kurs "
                               "FROM SalesInvoice WHERE NoFaktur = ?"),
                {day, key});
        }};
    static const Plan deliveries{
        "SELECT DeliverableID, CorespondingPoid, DeliveryDate, Via, StokSmr FROM SOrderDeliverable D "
        "WHERE NOT EXISTS (SELECT 1 FROM SOrdDeliverTrans T WHERE T.DeliverableID = D.DeliverableID) "
        "AND NOT EXISTS (SELECT 1 FROM DeliverCancel C WHERE C.DeliverableID = D.DeliverableID) "
        "ORDER BY D.DeliverableID",
        "INSERT INTO SOrdDeliverTrans (DeliverableID) VALUES (?)",
        [](const db::Result& r, int row, const QDate&) { return db::Params{r.at(row, 0)}; },
        {{"DELIVERABL", FTString, 8, 0},
         {"CORESPONDI", FTString, 50, 0},
         {"DELIVERYDA", FTDate, 8, 0},
         {"VIA", FTString, 50, 0},
         {"STOKSMR", FTDouble, 4, 0}},
        "SELECT 1 FROM SOrdDeliverTrans WHERE DeliverableID = ?",
        [](db::Database& d, const QString& key, const QDate&) {
            d.exec(QStringLiteral("INSERT INTO SOrdDeliverTrans (DeliverableID) VALUES (?)"), {key});
        }};
    // Customers and groups are only logged; the accounting side keeps its own.
    static const Plan customers{
        "SELECT PersonID, PartyID, Type, Name, LastName, Title, Suffix, Gender, DOB, Height, Weight, "
        "MMaidenName, "
        "MritalStat, IDNUM, NPWP, Comment, Perusahaan, ContactPerson, Alamat, Alamat2, Alamat3, Kota, "
        "KodePos, "
        "Telpon, Telpon2, Fax, KD_Cust, AR, Kd_wil, Kd_Grup, AP, NPWPGrup, AlamatPjk, AlamatPjk1, AlamatPjk2 "
        "FROM SPartyDetail P WHERE P.PartyID = '8' AND P.Type = 2 AND P.KD_Cust IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM SPartyDetailTrans T WHERE T.Kd_Cust = P.KD_Cust) ORDER BY P.PersonID",
        "INSERT INTO SPartyDetailTrans (PersonID, Kd_Cust, TglTransfer) VALUES (?, ?, ?)",
        [](const db::Result& r, int row, const QDate& d) {
            // Column 26 is KD_Cust, the value the source query looks up in the log. The query
            // leaves out null codes, since a null never equals a logged one and such a row would
            // stay pending for good.
            return db::Params{r.at(row, 0), r.at(row, 26), d};
        },
        {}};
    static const Plan groups{"SELECT KodeGrp, Grp, Npwp, Alamat, Kota FROM Grup G WHERE NOT EXISTS "
                             "(SELECT 1 FROM GrupTrans T WHERE T.KodeGrp = G.KodeGrp) ORDER BY G.KodeGrp",
                             "INSERT INTO GrupTrans (KodeGrp, TglTransfer) VALUES (?, ?)",
                             [](const db::Result& r, int row, const QDate& d) {
                                 return db::Params{r.at(row, 0), d};
                             },
                             {}};
    static const Plan products{
        "SELECT ProductID, Name, Jenis, Chis, Berat, Conid, Color, Quantity, Stokawal, Masuk, Keluar, "
        "Kodekbn, "
        "Warna FROM SProduct P WHERE P.Type = 1 AND NOT EXISTS (SELECT 1 FROM SProductTrans T "
        "WHERE T.ProductID = P.ProductID) ORDER BY P.ProductID",
        "INSERT INTO SProductTrans (ProductID) VALUES (?)",
        [](const db::Result& r, int row, const QDate&) { return db::Params{r.at(row, 0)}; },
        {{"PRODUCTID", FTString, 20, 0},
         {"NAME", FTString, 100, 0},
         {"JENIS", FTString, 20, 0},
         {"CHIS", FTDouble, 12, 2},
         {"BERAT", FTDouble, 12, 2},
         {"CONID", FTString, 20, 0},
         {"COLOR", FTString, 20, 0},
         {"QUANTITY", FTDouble, 15, 2},
         {"STOKAWAL", FTDouble, 15, 2},
         {"MASUK", FTDouble, 15, 2},
         {"KELUAR", FTDouble, 15, 2},
         {"KODEKBN", FTString, 20, 0},
         {"WARNA", FTString, 30, 0}},
        "SELECT 1 FROM SProductTrans WHERE ProductID = ?",
        [](db::Database& d, const QString& key, const QDate&) {
            d.exec(QStringLiteral("INSERT INTO SProductTrans (ProductID) VALUES (?)"), {key});
        }};
    static const Plan wip{
        "SELECT Recno, WorkEffortID, TglMasuk, Qty, PartOfWorkEffort, ProductID FROM WEforWIPdiv W "
        "WHERE NOT EXISTS (SELECT 1 FROM WETransWIP T WHERE T.Recno = W.Recno) ORDER BY W.Recno",
        "INSERT INTO WETransWIP (Recno, TglTransfer) VALUES (?, ?)",
        [](const db::Result& r, int row, const QDate& d) {
            return db::Params{r.at(row, 0), d};
        },
        {{"RECNO", FTDouble, 10, 0},
         {"WORKEFFORT", FTString, 10, 0},
         {"TGLMASUK", FTDate, 8, 0},
         {"QTY", FTDouble, 15, 2},
         {"PARTOFWORK", FTString, 10, 0},
         {"PRODUCTID", FTString, 20, 0}},
        "SELECT 1 FROM WETransWIP WHERE Recno = ?",
        [](db::Database& d, const QString& key, const QDate& day) {
            // The key arrives as text from a numeric field without decimals, so it converts
            // straight to a whole number.
            d.exec(QStringLiteral("INSERT INTO WETransWIP (Recno, TglTransfer) VALUES (?, ?)"),
                   {key.toLongLong(), day});
        },
        true};
    switch (k) {
    case LoggedTransfer::Invoices:
        return invoices;
    case LoggedTransfer::DeliveryOrders:
        return deliveries;
    case LoggedTransfer::Customers:
        return customers;
    case LoggedTransfer::Groups:
        return groups;
    case LoggedTransfer::Products:
        return products;
    case LoggedTransfer::Wip:
        // Wip leaves the switch and is returned below, so that the function returns a plan on
        // every path.
        break;
    }
    return wip;
}

// Holds the test hook for the whole process. It starts empty, and an empty function makes the run
// skip it.
std::function<void()>& faultHook() {
    static std::function<void()> f;
    return f;
}

// The table's file in the folder, found whatever the case of its name.
QString tableFile(const QString& folder, const QString& table) {
    // With the table "salesinv", a file called SALESINV.DBF is found on a case-sensitive share
    // too. If nothing matches, the plain name is returned and the caller's existence check reports
    // it.
    const QDir dir(folder);
    const QString wanted = table + QStringLiteral(".dbf");
    for (const QString& e : dir.entryList(QDir::Files))
        if (e.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    return dir.filePath(wanted);
}

// A run that died after its table took the new records and before its log
// committed leaves those records, at the table's end, without log rows. They
// were sent: log them now, so they are not sent twice.
void recoverUnlogged(db::Database& db, const Plan& plan, const QString& target, const QDate& today) {
    DBFHandle h = DBFOpen(QFile::encodeName(target).constData(), "rb");
    if (!h) return; // the run itself reports a table it cannot read
    QStringList unlogged;
    // New records are appended, so unlogged ones can only form the tail. With five records of
    // which the first three are logged, records 4 and 3 are collected and the walk stops at 2.
    // When the log is up to date this costs a single lookup.
    for (int r = DBFGetRecordCount(h) - 1; r >= 0; --r) {
        if (DBFIsRecordDeleted(h, r)) continue;
        // The text lies in a buffer that shapelib reuses on the next read, so it is copied here.
        // Trimming removes the padding of the fixed-width field, which would spoil the comparison
        // with the log.
        const QString key = QString::fromLatin1(DBFReadStringAttribute(h, r, 0)).trimmed();
        const QVariant bound = plan.numericKey ? QVariant(key.toLongLong()) : QVariant(key);
        if (key.isEmpty() || db.value(QString::fromLatin1(plan.logged), {bound}).isValid()) break;
        unlogged << key;
    }
    DBFClose(h);
    if (unlogged.isEmpty()) return;
    // One transaction for all the keys: if it were cut short after some of them, the next walk
    // could meet a logged key first and miss the unlogged ones before it.
    db.transact([&] {
        for (const QString& key : unlogged)
            plan.recover(db, key, today);
    });
}

} // namespace

// The folder key and the table are set together or both null: transferFolder tests the first, the
// run tests the second.
const std::vector<LoggedTransferDef>& loggedTransfers() {
    static const std::vector<LoggedTransferDef> defs = {
        {LoggedTransfer::Invoices, "FrmInvTransfer", "Transfer Invoice", "&Transfer Invoice",
         "Please wait ...", "Exchange/AccountingExportFolder", "salesinv"},
        {LoggedTransfer::DeliveryOrders, "FrmDeliveraTrans", "D.O Transfe", "&Transfer Surat Jalan",
         "Please wait ..", "Exchange/AccountingExportFolder", "delivera"},
        {LoggedTransfer::Customers, "FrmInvCustTrans", "Transfer Customer", "&Transfer Customer", "...",
         nullptr, nullptr},
        {LoggedTransfer::Groups, "FrmInvGrupTrans", "Form Transfer Grup", "&Transfer Grup", "Please wait ..",
         nullptr, nullptr},
        {LoggedTransfer::Products, "FrmProductTransfer", "Transfer Master Product", "&Transfer",
         "Please Wait", "Exchange/WipExportFolder", "Sproduct"},
        {LoggedTransfer::Wip, "FrmWWIPTransfer", "Transfer WIP", "&Transfer WIP", "Please Wait",
         "Exchange/WipExportFolder", "wwip"},
    };
    return defs;
}

const LoggedTransferDef& loggedTransfer(LoggedTransfer kind) {
    for (const auto& d : loggedTransfers())
        if (d.kind == kind) return d;
    // Reached only with a value outside the enum, as each of the six kinds has an entry.
    return loggedTransfers().front();
}

QString transferFolder(const platform::Settings& settings, const LoggedTransferDef& def) {
    // A log-only transfer gets an empty folder and no error, so callers need not tell the kinds
    // apart.
    if (!def.folderKey) return {};
    const QString key = QString::fromLatin1(def.folderKey);
    const QString folder = settings.value(key).toString().trimmed();
    if (folder.isEmpty())
        throw TransferError(QStringLiteral("The folder of %1 is not set: %2 in %3.")
                                .arg(QString::fromLatin1(def.table), key, platform::kSettingsFileName));
    return folder;
}

// Counts over the same select the run uses, so both agree on what is new. Records that a broken
// run left unlogged are still counted until the next run has logged them.
int pendingRows(db::Database& db, LoggedTransfer kind) {
    return db
        .value(QStringLiteral("SELECT COUNT(*) FROM (") + QString::fromLatin1(planOf(kind).source) +
               QStringLiteral(") x"))
        .toInt();
}

int runLoggedTransfer(db::Database& db, LoggedTransfer kind, const QString& folder, const QDate& today,
                      const TransferProgress& progress) {
    const Plan& plan = planOf(kind);
    const LoggedTransferDef& def = loggedTransfer(kind);
    // Declared outside the block below so that the lock is held until the function ends, past the
    // replacement of the table and the commit of the log.
    std::unique_ptr<QLockFile> lock;
    QString target;
    QString temp;
    if (def.table) {
        if (!QFileInfo(folder).isDir())
            throw TransferError(
                QStringLiteral("The folder %1 can not be reached.").arg(QDir::toNativeSeparators(folder)));
        target = tableFile(folder, QString::fromLatin1(def.table));
        // Taken before the table is examined: another run that replaced it between our copy and
        // our swap would lose its records.
        lock = lockTransfer(target);
        if (!QFile::exists(target))
            throw TransferError(QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(target)));
        // Must come before the source query. The rows logged here then drop out of its NOT EXISTS
        // test and are not appended a second time.
        recoverUnlogged(db, plan, target, today);
    }
    // Read once and used for both the table and the log, so a row added meanwhile gets into
    // neither and waits for the next run.
    const db::Result rows = db.query(QString::fromLatin1(plan.source));
    const int total = rows.size();
    if (total == 0) return 0;

    if (def.table) {
        // The records go into a copy, which takes the table's place only when the log is written too.
        // shapelib names a table by its .dbf file: the copy keeps that ending.
        temp = QDir(folder).filePath(QString::fromLatin1(def.table) + QStringLiteral("_new.dbf"));
        // Clears a copy left by a run that died, because QFile::copy does not overwrite an
        // existing file.
        QFile::remove(temp);
        if (!QFile::copy(target, temp))
            throw TransferError(
                QStringLiteral("%1 can not be copied for writing.").arg(QDir::toNativeSeparators(target)));
        util::DbaseTable dbf(DBFOpen(QFile::encodeName(temp).constData(), "rb+"));
        // Closes the copy before deleting it, since Windows refuses to delete an open file. It
        // always throws, so the code after a call to it can rely on the check having passed.
        auto fail = [&](const QString& message) {
            dbf.close();
            QFile::remove(temp);
            throw TransferError(message);
        };
        if (!dbf) fail(QStringLiteral("%1 is not a dBASE table.").arg(QDir::toNativeSeparators(target)));
        // Extra fields in the table are accepted; only too few stop the run.
        if (DBFGetFieldCount(dbf.handle()) < rows.columnCount())
            fail(QStringLiteral("%1 has %2 fields; %3 are needed.")
                     .arg(QDir::toNativeSeparators(target))
                     .arg(DBFGetFieldCount(dbf.handle()))
                     .arg(rows.columnCount()));
        // Records are numbered from 0, so the count is also the index of the first new one: a
        // table with 120 records gets its next at 120.
        int record = DBFGetRecordCount(dbf.handle());
        for (int r = 0; r < total; ++r, ++record) {
            for (int c = 0; c < rows.columnCount(); ++c)
                if (!util::writeDbaseValue(dbf.handle(), record, c, rows.at(r, c)))
                    fail(QStringLiteral(
                             "%1 %2: the value of %3 (%4) does not fit its field in %5. Nothing was "
                             "transferred.")
                             .arg(rows.columns.at(0), util::valueText(rows.at(r, 0)), rows.columns.at(c),
                                  util::valueText(rows.at(r, c)), QDir::toNativeSeparators(target)));
            if (progress) progress(r + 1, total);
        }
        // Buffered data may fail to reach the disk as late as the close, for example when the
        // share is full, so the result is checked before any log row is written.
        if (!dbf.closeComplete(temp))
            fail(QStringLiteral("%1 could not be written completely.").arg(QDir::toNativeSeparators(target)));
    }

    // The order limits the damage of a failure. A log insert that fails leaves the table as it
    // was, and a swap that fails throws before the log rows are committed. What remains is the
    // program dying between swap and commit, which recoverUnlogged makes good on the next run.
    try {
        db.transact(
            [&] {
                const QString insert = QString::fromLatin1(plan.logInsert);
                for (int r = 0; r < total; ++r) {
                    db.exec(insert, plan.logValues(rows, r, today));
                    // Table transfers have already reported each row while writing the copy, so
                    // only log-only ones report here.
                    if (!def.table && progress) progress(r + 1, total);
                }
                // At this point the log rows are inserted but not committed, and the table has not
                // been replaced. A hook that throws takes the same way out as a real error.
                if (faultHook()) faultHook()();
                if (!temp.isEmpty()) {
                    if (!util::replaceByCopy(temp, target))
                        throw TransferError(
                            QStringLiteral("%1 can not be replaced.").arg(QDir::toNativeSeparators(target)));
                }
            },
            1);
    } catch (...) {
        // Whatever the error, the copy is removed and the caller gets the original exception.
        if (!temp.isEmpty()) QFile::remove(temp);
        throw;
    }
    // Rows that recovery logged are not included, as they were sent by an earlier run.
    return total;
}

// Meant for a folder without the table: shapelib creates the file anew, so records in an existing
// one of that name would be lost.
void createTransferTable(const QString& folder, LoggedTransfer kind) {
    const LoggedTransferDef& def = loggedTransfer(kind);
    if (!def.table) return;
    const QString file = QDir(folder).filePath(QString::fromLatin1(def.table) + QStringLiteral(".dbf"));
    // Language driver 87: the Windows ANSI code page the servers' programs read.
    DBFHandle h = DBFCreateEx(QFile::encodeName(file).constData(), "LDID/87");
    if (!h) throw TransferError(QStringLiteral("%1 can not be created.").arg(QDir::toNativeSeparators(file)));
    // DBFAddField returns the index of the new field, or -1 on failure. A half-built table is
    // deleted, so that no later run finds it.
    for (const Field& f : planOf(kind).layout)
        if (DBFAddField(h, f.name, f.type, f.width, f.decimals) < 0) {
            DBFClose(h);
            QFile::remove(file);
            throw TransferError(QStringLiteral("%1 can not be created.").arg(QDir::toNativeSeparators(file)));
        }
    // With no records written, closing is what puts the header into the file.
    DBFClose(h);
}

// The hook applies to every later run in the process until it is set again; an empty function
// turns it off.
void setLoggedTransferFaultForTest(std::function<void()> beforeCommit) {
    faultHook() = std::move(beforeCommit);
}

} // namespace exchange

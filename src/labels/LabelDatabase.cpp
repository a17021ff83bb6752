/*
 * Keeps the thread codes, the day and month letters and the pending print jobs in an SQLite file.
 * Opening creates or upgrades the tables first and then takes in newer CSV master files, since the
 * import queries and fills those tables. An import chooses its files, checks them completely and
 * only then writes, all in one transaction. Jobs are rows that carry a job key: job and deleteJob
 * work on one key, while pendingCount, firstCopyCount and clearJobs look at the whole table,
 * whoever saved the rows.
 */
#include "labels/LabelDatabase.h"

#include "db/Schema.h"
#include "labels/CsvReader.h"
#include "util/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <cmath>

namespace labels {

namespace {

// Built once, on the first call, and shared by reference from then on. A column added later has to
// stand in two places, as JobKey and Made do: in the table definition for new files and in a
// numbered migration for files that already have the table.
const db::SchemaRegistry& labelSchema() {
    static const db::SchemaRegistry reg = [] {
        db::SchemaRegistry r;
        // Thread codes: Id is the code the entry windows look a thread up by.
        r.table("DataBenang", "labels")
            .code("Id", 20)
            .notNull()
            .code("Code")
            .code("Panjang")
            .code("Ket1")
            .code("Ket2")
            .code("CodeLabel")
            .code("KodeLbl")
            .code("ReportName")
            .code("CaseReport")
            .primaryKey({"Id"});
        r.table("Tanggal", "labels").integer("Angka").notNull().code("Huruf").primaryKey({"Angka"});
        r.table("Bulan", "labels").integer("Angka").notNull().code("Huruf").primaryKey({"Angka"});
        // The pending jobs; Seq keeps the order the rows were added in.
        r.table("Inside", "labels")
            .code("Code")
            .code("Panjang")
            .code("Color")
            .code("Lot")
            .code("Ket1")
            .code("Ket2")
            .code("CodeLBL")
            .code("Rec")
            .integer("Copy")
            .code("Id")
            .exact("JobKey", 40)
            .dateTime("Made")
            .autoId("Seq");
        r.table("Caselabel", "labels")
            .code("Code")
            .code("Panjang")
            .code("Color")
            .code("Lot")
            .code("Box")
            .integer("Copy")
            .code("Rec")
            .code("Id")
            .exact("JobKey", 40)
            .dateTime("Made")
            .autoId("Seq");
        // The time of each master file loaded (its last change, ms since 1970),
        // so that opening loads a file only when it is newer.
        r.table("MasterFile", "labels").code("Name", 40).notNull().bigint("Modified").primaryKey({"Name"});
        // Each print job carries its own key, so that a print-job window prints,
        // counts and deletes only the rows its own entry window saved, never
        // another user's job in a shared file.
        r.migration("labels", 2, [](db::Database& d) {
            // Rows already in the table get a null JobKey. A comparison with = doesn't match null,
            // so job and deleteJob pass them over, while clearJobs and pendingCount still include
            // them.
            for (const char* t : {"Inside", "Caselabel"}) {
                d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN JobKey TEXT").arg(QLatin1String(t)));
            }
        });
        // When each job was saved, so that the rows of a job whose program ended
        // before it printed or deleted them can be cleaned up.
        r.migration("labels", 3, [](db::Database& d) {
            // Rows already in the table get a null Made, which dropAbandonedJobs counts as
            // abandoned.
            for (const char* t : {"Inside", "Caselabel"})
                d.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN Made DATETIME").arg(QLatin1String(t)));
        });
        // After the column exists, whichever way it came.
        r.seed("labels", [](db::Database& d) {
            // IF NOT EXISTS lets this run again on a file that has the index. The index serves the
            // lookups and deletes by JobKey.
            for (const char* t : {"Inside", "Caselabel"})
                d.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_JobKey ON %1 (JobKey)")
                           .arg(QLatin1String(t)));
        });
        return r;
    }();
    return reg;
}

// SQL cannot bind a table name to a question mark, so the name is put into the statement text. It
// comes from these two literals only, while the values of a statement are bound.
const char* jobTableName(JobTable t) {
    return t == JobTable::Inside ? "Inside" : "Caselabel";
}

// Keeps two cases apart: a null string is stored as NULL, an empty but non-null one as empty text.
QVariant textOrNull(const QString& s) {
    return s.isNull() ? QVariant() : QVariant(s);
}

// A job whose time was left unset counts as made now, so that dropAbandonedJobs can judge its age.
QDateTime madeOrNow(const QDateTime& made) {
    return made.isValid() ? made : QDateTime::currentDateTime();
}

// The master file in the folder, its name matched without regard to case.
QString findFile(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The test for an empty folder matters because QDir takes an empty path as the current
    // directory, and the search would then run there.
    if (folder.isEmpty() || !dir.exists()) return {};
    // The exact name wins where several files differ only in case; after that the first match in
    // the folder listing is taken. On no match the result is empty, which importFrom reads as "no
    // file for this table".
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
    return {};
}

// One master file read: its rows as column name (lower case) -> value.
struct MasterFile {
    QString name;
    struct Row {
        int line;
        QHash<QString, QString> values;
    };
    std::vector<Row> rows;
};

// Reads one CSV file completely and throws at the first fault, with the file name and, where there
// is one, the line. Columns may come in any order because values are stored under their heading. A
// column in columns but not in required may be absent, and its key is then missing from the rows.
MasterFile readMaster(const QString& path, const QStringList& columns, const QStringList& required) {
    MasterFile m;
    m.name = QFileInfo(path).fileName();
    auto fail = [&](int line, const QString& what) {
        throw LabelDatabaseError(QStringLiteral("%1, line %2: %3").arg(m.name).arg(line).arg(what));
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LabelDatabaseError(QStringLiteral("%1 cannot be read: %2").arg(m.name, f.errorString()));
    std::vector<CsvRecord> recs;
    try {
        recs = parseCsv(QString::fromUtf8(f.readAll()));
    } catch (const CsvError& e) {
        fail(e.line(), e.message());
    }
    if (recs.empty())
        throw LabelDatabaseError(QStringLiteral("%1 is empty: its first line names the columns").arg(m.name));

    QStringList header;
    for (const QString& h : recs.front().fields) {
        // Headings are compared trimmed and in lower case, so " ID " counts as Id. An unknown
        // heading is refused, since a misspelt one would otherwise leave its column without values
        // and nobody told.
        const QString name = h.trimmed().toLower();
        bool known = false;
        for (const QString& c : columns)
            known = known || c.toLower() == name;
        if (!known) fail(recs.front().line, QStringLiteral("unknown column \"%1\"").arg(h.trimmed()));
        if (header.contains(name))
            fail(recs.front().line, QStringLiteral("column \"%1\" twice").arg(h.trimmed()));
        header << name;
    }
    for (const QString& r : required)
        if (!header.contains(r.toLower())) fail(recs.front().line, QStringLiteral("no column \"%1\"").arg(r));

    // Record 0 is the heading line. A file with nothing below it gives no rows and passes, and
    // importFrom then leaves its table empty.
    for (size_t i = 1; i < recs.size(); ++i) {
        const CsvRecord& rec = recs[i];
        if (rec.fields.size() != header.size())
            fail(rec.line, QStringLiteral("%1 values where the first line names %2 columns")
                               .arg(rec.fields.size())
                               .arg(header.size()));
        MasterFile::Row row{rec.line, {}};
        // The width test above makes the index valid for both lists. Values are stored untrimmed;
        // the Id, Angka and Huruf values are trimmed where they are used.
        for (qsizetype c = 0; c < header.size(); ++c)
            row.values.insert(header[c], rec.fields[c]);
        m.rows.push_back(std::move(row));
    }
    return m;
}

// A day or month number of a letter table: a whole number within 1..max.
int letterNumber(const MasterFile& m, const MasterFile::Row& r, int max) {
    bool ok = false;
    // toInt clears ok for empty text and for text such as "3.0", so both are refused, as are 0 and
    // anything above max.
    const int n = r.values.value(QStringLiteral("angka")).trimmed().toInt(&ok);
    if (!ok || n < 1 || n > max)
        throw LabelDatabaseError(QStringLiteral("%1, line %2: Angka must be a whole number from 1 to %3")
                                     .arg(m.name)
                                     .arg(r.line)
                                     .arg(max));
    return n;
}

} // namespace

QString LabelDatabase::fileName(const platform::ProgramFolder& folder) {
    return folder.file(QStringLiteral("Inside_Label/Label.db"));
}

QString LabelDatabase::masterFolder(const platform::ProgramFolder& folder) {
    return folder.file(QStringLiteral("Inside_Label"));
}

std::unique_ptr<LabelDatabase> LabelDatabase::open(const platform::ProgramFolder& folder,
                                                   const QString& connectionName, bool loadMasters) {
    // A program folder without its label folder yet gets one, like the file itself.
    QDir().mkpath(masterFolder(folder));
    // An empty master folder makes importNewerFiles return at once, so a caller that does not want
    // the masters gets only the opened tables.
    return openFile(fileName(folder), loadMasters ? masterFolder(folder) : QString(), connectionName);
}

std::unique_ptr<LabelDatabase> LabelDatabase::openFile(const QString& file, const QString& masterFolder,
                                                       const QString& connectionName) {
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = file;
    std::unique_ptr<LabelDatabase> l;
    try {
        // Opening and table setup share one try, so a db::Error from either reaches the caller as
        // a LabelDatabaseError that names the file.
        l.reset(new LabelDatabase(db::Database::open(spec, QFileInfo(file).absolutePath(), connectionName)));
        l->ensureTables();
    } catch (const db::Error& e) {
        throw LabelDatabaseError(
            QStringLiteral("The label database %1 cannot be opened: %2").arg(file, e.message()));
    }
    // Stands outside the try because a faulty master file does not stop the opening:
    // importNewerFiles keeps the message and returns normally.
    l->importNewerFiles(masterFolder);
    return l;
}

std::unique_ptr<LabelDatabase> LabelDatabase::onConnection(db::Database& db) {
    // Works on a connection the caller already has. No master files are loaded here, and a
    // db::Error from the table setup goes to the caller unchanged, unlike in openFile.
    std::unique_ptr<LabelDatabase> l(new LabelDatabase(db));
    l->ensureTables();
    return l;
}

const db::SchemaRegistry& LabelDatabase::schema() {
    return labelSchema();
}

void LabelDatabase::ensureTables() {
    labelSchema().ensure(*db_);
}

void LabelDatabase::importNewerFiles(const QString& folder) {
    if (folder.isEmpty() || !QDir(folder).exists()) return;
    // A file with a fault is named, and the labels go on with the tables as they were.
    try {
        // One fault holds back all three tables, even those whose files are good, because
        // importFrom checks every chosen file before it writes any.
        importFrom(folder, true);
    } catch (const LabelDatabaseError& e) {
        masterFault_ = e.message();
    } catch (const db::Error& e) {
        masterFault_ = e.message();
    }
}

bool LabelDatabase::isEmpty(MasterTable t) {
    const char* table = t == MasterTable::Threads ? "DataBenang"
                        : t == MasterTable::Days  ? "Tanggal"
                                                  : "Bulan";
    // value gives an invalid QVariant when there is no row. LIMIT 1 stops at the first row, so a
    // large table is not counted through.
    return !db_->value(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))).isValid();
}

ImportCounts LabelDatabase::importMasterData(const QString& folder) {
    // Takes every master file in the folder whatever its time, and lets faults reach the caller
    // instead of storing them in masterFault_.
    return importFrom(folder, false);
}

// Works in three steps: choose a file for each table, read and check the chosen files, then
// replace the tables. The counts are the rows loaded, and a table that was not loaded keeps the
// starting value of its count.
ImportCounts LabelDatabase::importFrom(const QString& folder, bool onlyNewer) {
    auto modified = [](const QString& file) { return QFileInfo(file).lastModified().toMSecsSinceEpoch(); };
    auto fileFor = [&](const char* table) {
        const QString name = QString::fromLatin1(table);
        const QString file = findFile(folder, name + QStringLiteral(".csv"));
        // An empty path means "leave this table alone". It stands both for a file that is not
        // there and, with onlyNewer, for one that has already been loaded.
        if (file.isEmpty() || !onlyNewer) return file;
        // An empty table takes its file; a loaded one only a newer file. A table
        // loaded before the times were kept takes the file that lies there.
        if (!db_->value(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(name)).isValid()) return file;
        const QVariant loaded =
            db_->value(QStringLiteral("SELECT Modified FROM MasterFile WHERE Name = ?"), {name});
        // An equal time counts as loaded: with 5000 recorded, a file of 5000 is skipped and one of
        // 5001 is taken. An older copy put back in the folder is therefore not picked up on
        // opening, only by importMasterData.
        if (loaded.isValid() && !loaded.isNull() && modified(file) <= loaded.toLongLong()) return QString();
        return file;
    };
    const QString threadsFile = fileFor("DataBenang");
    const QString daysFile = fileFor("Tanggal");
    const QString monthsFile = fileFor("Bulan");
    if (threadsFile.isEmpty() && daysFile.isEmpty() && monthsFile.isEmpty()) {
        // Finding nothing to load is the normal case on opening, but an error when the import was
        // asked for.
        if (onlyNewer) return {};
        throw LabelDatabaseError(
            QStringLiteral("No label master file (DataBenang.csv, Tanggal.csv, Bulan.csv) in %1")
                .arg(folder));
    }

    // Read and check every file before anything is written.
    const QStringList threadCols = {
        QStringLiteral("Id"),      QStringLiteral("Code"),       QStringLiteral("Panjang"),
        QStringLiteral("Ket1"),    QStringLiteral("Ket2"),       QStringLiteral("CodeLabel"),
        QStringLiteral("KodeLbl"), QStringLiteral("ReportName"), QStringLiteral("CaseReport")};
    const QStringList letterCols = {QStringLiteral("Angka"), QStringLiteral("Huruf")};
    std::optional<MasterFile> threads, days, months;
    if (!threadsFile.isEmpty()) {
        threads = readMaster(threadsFile, threadCols, {QStringLiteral("Id")});
        QHash<QString, int> seen;
        for (auto& r : threads->rows) {
            // Taken by reference, so the trimmed code replaces the one in the row and is what the
            // INSERT below stores. The loop variable cannot be const for this reason.
            QString& id = r.values[QStringLiteral("id")];
            id = id.trimmed();
            if (id.isEmpty())
                throw LabelDatabaseError(QStringLiteral("%1, line %2: the thread code (Id) is empty")
                                             .arg(threads->name)
                                             .arg(r.line));
            // Codes that differ only in case count as the same code, so "ab1" and "AB1" in one
            // file are refused. The hash keeps the line of the first one for the message.
            const QString key = id.toUpper();
            if (seen.contains(key))
                throw LabelDatabaseError(
                    QStringLiteral("%1, line %2: the thread code %3 is already on line %4")
                        .arg(threads->name)
                        .arg(r.line)
                        .arg(id)
                        .arg(seen.value(key)));
            seen.insert(key, r.line);
        }
    }
    auto checkLetters = [&](const QString& file, int max) {
        // The same list goes in as allowed and as required, so both columns must be there. Gaps in
        // the numbers are allowed: a file without day 31 passes, and dayLetter(31) then finds
        // nothing.
        MasterFile m = readMaster(file, letterCols, letterCols);
        QHash<int, int> seen;
        for (const auto& r : m.rows) {
            const int n = letterNumber(m, r, max);
            if (r.values.value(QStringLiteral("huruf")).trimmed().isEmpty())
                throw LabelDatabaseError(
                    QStringLiteral("%1, line %2: the letter (Huruf) is empty").arg(m.name).arg(r.line));
            if (seen.contains(n))
                throw LabelDatabaseError(QStringLiteral("%1, line %2: %3 is already on line %4")
                                             .arg(m.name)
                                             .arg(r.line)
                                             .arg(n)
                                             .arg(seen.value(n)));
            seen.insert(n, r.line);
        }
        return m;
    };
    if (!daysFile.isEmpty()) days = checkLetters(daysFile, 31);
    if (!monthsFile.isEmpty()) months = checkLetters(monthsFile, 12);

    ImportCounts counts;
    // The tables and their recorded file times change in one transaction, so a failure halfway
    // cannot leave new threads beside old letters, or a file marked as loaded without its rows.
    db_->transact([&] {
        if (threads) {
            // The file replaces the table, it is not merged into it: a code missing from the file
            // is gone afterwards.
            db_->exec(QStringLiteral("DELETE FROM DataBenang"));
            for (const auto& r : threads->rows) {
                db::Params p;
                // The parameters follow the order of threadCols, which therefore has to match the
                // column list of the INSERT below. A column the file does not have is stored as
                // NULL, and its former values are lost with the deleted rows.
                for (const QString& c : threadCols)
                    p.push_back(r.values.contains(c.toLower()) ? QVariant(r.values.value(c.toLower()))
                                                               : QVariant());
                db_->exec(QStringLiteral(
                              "INSERT INTO DataBenang (Id, Code, Panjang, Ket1, Ket2, CodeLabel, KodeLbl, "
                              "ReportName, CaseReport) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          p);
            }
            counts.threads = int(threads->rows.size());
        }
        // Also replaces the whole table. The toInt result needs no test here because checkLetters
        // has already put each number through letterNumber.
        auto load = [&](const char* table, const MasterFile& m) {
            db_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            for (const auto& r : m.rows)
                db_->exec(
                    QStringLiteral("INSERT INTO %1 (Angka, Huruf) VALUES (?, ?)").arg(QLatin1String(table)),
                    {r.values.value(QStringLiteral("angka")).trimmed().toInt(),
                     r.values.value(QStringLiteral("huruf")).trimmed()});
            return int(m.rows.size());
        };
        if (days) counts.days = load("Tanggal", *days);
        if (months) counts.months = load("Bulan", *months);
        auto record = [&](const char* table, const QString& file) {
            // A table that was skipped has an empty path and keeps the time recorded for its last
            // load.
            if (file.isEmpty()) return;
            // Delete and insert together replace the row, since Name is the primary key and a
            // second insert of the same name would fail.
            db_->exec(QStringLiteral("DELETE FROM MasterFile WHERE Name = ?"), {QLatin1String(table)});
            db_->exec(QStringLiteral("INSERT INTO MasterFile (Name, Modified) VALUES (?, ?)"),
                      {QLatin1String(table), modified(file)});
        };
        record("DataBenang", threadsFile);
        record("Tanggal", daysFile);
        record("Bulan", monthsFile);
    });
    return counts;
}

std::optional<ThreadCode> LabelDatabase::findThread(const QString& threadCode) {
    const db::Result r =
        db_->query(QStringLiteral("SELECT Id, Code, Panjang, Ket1, Ket2, CodeLabel, KodeLbl, ReportName, "
                                  "CaseReport FROM DataBenang WHERE Id = ?"),
                   {threadCode});
    if (r.empty()) return std::nullopt;
    auto s = [&](int c) { return r.at(0, c).toString(); };
    // The fields are filled by position, so the order of the SELECT has to follow the order of the
    // members of ThreadCode. A NULL column arrives as an empty string.
    return ThreadCode{s(0), s(1), s(2), s(3), s(4), s(5), s(6), s(7), s(8)};
}

std::optional<QString> LabelDatabase::letter(const char* table, int n) {
    const QVariant v =
        db_->value(QStringLiteral("SELECT Huruf FROM %1 WHERE Angka = ?").arg(QLatin1String(table)), {n});
    // No row for the number means no letter, and the caller gets nullopt rather than an empty
    // string.
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::optional<QString> LabelDatabase::dayLetter(int day) {
    return letter("Tanggal", day);
}

std::optional<QString> LabelDatabase::monthLetter(int month) {
    return letter("Bulan", month);
}

int LabelDatabase::pendingCount(JobTable t) {
    // Counts rows, not job keys, so a job saved as two rows counts twice, and the jobs of other
    // users of a shared file are included.
    return db_->value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(jobTableName(t)))).toInt();
}

// Turns typed text into a copy count from 1 to 32767, or nullopt. The number is read as a double
// and rounded half to even, so "2.5" gives 2, "3.5" gives 4, and "0.5" rounds to 0 and is refused.
std::optional<int> LabelDatabase::parseCopyCount(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    const int64_t n = util::roundHalfEven(d);
    if (n < 1 || n > 32767) return std::nullopt;
    return int(n);
}

QString LabelDatabase::newJobKey() {
    // A random UUID without braces is 36 characters long, which fits the 40 given to the JobKey
    // column.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void LabelDatabase::addInsideJob(const InsideJob& j) {
    // The same range as in parseCopyCount, checked again for a count that did not come through it.
    if (j.copies < 1 || j.copies > 32767)
        throw LabelDatabaseError(QStringLiteral("The number of labels must be from 1 to 32767"));
    // Without a key the row could not be told apart from other jobs when its window prints or
    // deletes it.
    if (j.jobKey.isEmpty()) throw LabelDatabaseError(QStringLiteral("A label job needs its key"));
    db_->exec(
        QStringLiteral("INSERT INTO Inside (Code, Panjang, Color, Lot, Ket1, Ket2, CodeLBL, Rec, Copy, Id, "
                       "JobKey, Made) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {textOrNull(j.code), textOrNull(j.panjang), textOrNull(j.color), textOrNull(j.lot),
         textOrNull(j.ket1), textOrNull(j.ket2), textOrNull(j.codeLbl), textOrNull(j.rec), j.copies,
         textOrNull(j.id), j.jobKey, madeOrNow(j.made)});
}

void LabelDatabase::addCaseJob(const CaseJob& j) {
    if (j.copies < 1 || j.copies > 32767)
        throw LabelDatabaseError(QStringLiteral("The number of labels must be from 1 to 32767"));
    if (j.jobKey.isEmpty()) throw LabelDatabaseError(QStringLiteral("A label job needs its key"));
    // The column order differs from that of Inside: Copy comes before Rec here and after it there.
    // The values have to follow this list, not the one in addInsideJob.
    db_->exec(QStringLiteral("INSERT INTO Caselabel (Code, Panjang, Color, Lot, Box, Copy, Rec, Id, JobKey, "
                             "Made) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {textOrNull(j.code), textOrNull(j.panjang), textOrNull(j.color), textOrNull(j.lot),
               textOrNull(j.box), j.copies, textOrNull(j.rec), textOrNull(j.id), j.jobKey,
               madeOrNow(j.made)});
}

std::optional<int> LabelDatabase::firstCopyCount(JobTable t) {
    // The lowest Seq is the row added first, whichever job it belongs to. An empty table gives
    // nullopt.
    const QVariant v = db_->value(
        QStringLiteral("SELECT Copy FROM %1 ORDER BY Seq LIMIT 1").arg(QLatin1String(jobTableName(t))));
    if (!v.isValid()) return std::nullopt;
    return v.toInt();
}

int LabelDatabase::clearJobs(JobTable t) {
    // Removes the pending rows of all jobs, including those of other windows; deleteJob is the one
    // for a single job.
    return db_->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(jobTableName(t))));
}

std::optional<PendingJob> LabelDatabase::job(JobTable t, const QString& jobKey) {
    // The seventh column depends on the table, Box for Caselabel and CodeLBL for Inside, and is
    // read below as index 6. Copy is index 4 and Id index 5, so a column added in between would
    // shift them.
    const db::Result r = db_->query(
        QStringLiteral("SELECT Code, Panjang, Color, Lot, Copy, Id, %2 FROM %1 WHERE JobKey = ? ORDER BY Seq")
            .arg(QLatin1String(jobTableName(t)),
                 t == JobTable::Caselabel ? QStringLiteral("Box") : QStringLiteral("CodeLBL")),
        {jobKey});
    if (r.empty()) return std::nullopt;
    auto s = [&](int c) { return r.at(0, c).toString(); };
    PendingJob j;
    j.code = s(0);
    j.panjang = s(1);
    j.color = s(2);
    j.lot = s(3);
    j.id = s(5);
    if (t == JobTable::Caselabel)
        j.box = s(6);
    else
        j.codeLbl = s(6);
    j.rows = r.size();
    // The texts and copies come from the first row, while labels adds up all rows of the key: two
    // rows with Copy 10 and 5 give rows 2 and copies 10, and add 15 to labels.
    for (int i = 0; i < r.size(); ++i)
        j.labels += r.at(i, 4).toInt();
    j.copies = r.at(0, 4).toInt();
    return j;
}

int LabelDatabase::dropAbandonedJobs(const QDateTime& now) {
    // A job lives from its save to two seconds after its print; a day is far
    // beyond any window still showing one.
    const QDateTime before = now.addDays(-1);
    int n = 0;
    // Rows without a time come from before the Made column and have no age to judge by, so they go
    // too. The result adds up both tables.
    for (const JobTable t : {JobTable::Inside, JobTable::Caselabel})
        n += db_->exec(QStringLiteral("DELETE FROM %1 WHERE Made IS NULL OR Made < ?")
                           .arg(QLatin1String(jobTableName(t))),
                       {before});
    return n;
}

int LabelDatabase::deleteJob(JobTable t, const QString& jobKey) {
    // Takes all rows saved under the key and leaves those of other keys. A key that matches
    // nothing is no error.
    return db_->exec(QStringLiteral("DELETE FROM %1 WHERE JobKey = ?").arg(QLatin1String(jobTableName(t))),
                     {jobKey});
}

} // namespace labels

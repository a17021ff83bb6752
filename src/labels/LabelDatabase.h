#pragma once
// The label database: an SQLite file beside the program, Inside_Label/Label.db.
// It holds the thread-code master DataBenang, the day and month letters of the
// lot codes (Tanggal, Bulan), and the two hand-off tables through which an
// entry window passes one print job to its print-job window and the label
// templates (Inside for inside labels, Caselabel for case labels). Nothing in
// the main database refers to it. Every job row carries the key of its job
// (JobKey), so that users sharing one file never print or delete each other's
// labels.
//
// The master tables are configuration that comes with the site: they are
// loaded from DataBenang.csv, Tanggal.csv and Bulan.csv (first line: the column
// names) by importMasterData, and on opening from Inside_Label/ when a master
// table is still empty or its file is newer than the one it was loaded from.
#include "db/Database.h"
#include "db/Schema.h"

#include "platform/ProgramFolder.h"
#include <QDateTime>

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace labels {

class LabelDatabaseError : public std::runtime_error {
public:
    explicit LabelDatabaseError(const QString& m) : std::runtime_error(m.toStdString()), message_(m) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// One row of DataBenang, found by its thread code (Id).
struct ThreadCode {
    QString id;         // the thread code: "71", "95B", "C60"
    QString code;       // size code, shared by several thread codes: "60"
    QString panjang;    // length as printed: "10,000 m"
    QString ket1, ket2; // remark lines
    QString codeLabel;  // the code printed on the label
    QString kodeLbl;    // lot-code prefix
    QString reportName; // base name of the inside-label template
    QString caseReport; // name of the case-label template
};

// A pending inside-label job row; every field as the entry window holds it.
struct InsideJob {
    QString code, panjang, color, lot, ket1, ket2, codeLbl, rec, id;
    int copies = 0;
    QString jobKey;      // the job this row belongs to (newJobKey)
    QDateTime made = {}; // when it was saved; the current time when not given
};

// A pending case-label job row.
struct CaseJob {
    QString code, panjang, color, lot, box, rec, id;
    int copies = 0;
    QString jobKey;
    QDateTime made = {};
};

// A pending job as its print-job window sees it: its first row, and the labels
// of all its rows.
struct PendingJob {
    QString code, panjang, color, lot, id, box, codeLbl;
    int copies = 0; // the Copy of its first row
    int rows = 0;
    int labels = 0; // the Copy of every row added up
};

enum class JobTable { Inside, Caselabel };
enum class MasterTable { Threads, Days, Months }; // DataBenang, Tanggal, Bulan

struct ImportCounts {
    int threads = -1; // rows loaded into DataBenang; -1 when its file was not there
    int days = -1;
    int months = -1;
};

class LabelDatabase {
public:
    // Inside_Label/Label.db beside the program.
    static QString fileName(const platform::ProgramFolder& folder);
    // The folder the master files are read from on opening: Inside_Label/.
    static QString masterFolder(const platform::ProgramFolder& folder);

    // Opens the file beside the program, making it with its tables when it is
    // missing, and loads each master file of Inside_Label/ whose table is empty
    // or which is newer than the file the table was loaded from (loadMasters).
    // Throws LabelDatabaseError with a message for the user when the file cannot
    // be opened; a master file with a fault leaves the tables as they were and
    // is named by masterFault().
    static std::unique_ptr<LabelDatabase> open(const platform::ProgramFolder& folder,
                                               const QString& connectionName = QStringLiteral("label"),
                                               bool loadMasters = true);
    // The same for any file and master folder (an empty folder: no loading).
    static std::unique_ptr<LabelDatabase> openFile(const QString& file, const QString& masterFolder,
                                                   const QString& connectionName);

    // The label tables on a connection the caller keeps open (tools and the
    // reliability harness); made when missing, no master files loaded.
    static std::unique_ptr<LabelDatabase> onConnection(db::Database& db);
    // The label database's tables, as opening makes them.
    static const db::SchemaRegistry& schema();

    db::Database& db() { return *db_; }

    // Why the master files found on opening were not loaded; empty when they were
    // (or there was nothing to load).
    const QString& masterFault() const { return masterFault_; }
    // A master table without a row: a site that has not loaded its files yet.
    bool isEmpty(MasterTable t);

    // Master look-ups. A thread code is compared as text ("95B" is not "95").
    std::optional<ThreadCode> findThread(const QString& threadCode);
    std::optional<QString> dayLetter(int day);     // 1..31
    std::optional<QString> monthLetter(int month); // 1..12

    // The job tables, read in the order the rows were added.
    int pendingCount(JobTable t);
    void addInsideJob(const InsideJob& job);
    void addCaseJob(const CaseJob& job);
    // The Copy of the first pending row; nothing when the table is empty.
    std::optional<int> firstCopyCount(JobTable t);
    // Removes every pending row of the table, whoever added it; the rows removed.
    int clearJobs(JobTable t);

    // A fresh key for one print job: the entry window stamps its row with it, and
    // the print-job window reads, prints and deletes only the rows holding it.
    static QString newJobKey();
    std::optional<PendingJob> job(JobTable t, const QString& jobKey);
    int deleteJob(JobTable t, const QString& jobKey); // the rows removed
    // Removes the rows of jobs that no window can still be printing: saved more
    // than a day before `now` (their program ended before it printed or deleted
    // them), or saved before the time was kept. The rows removed.
    int dropAbandonedJobs(const QDateTime& now);

    // The number of labels as typed: a whole number from 1 to 32767 (fractions
    // round half to even); nothing for any other text.
    static std::optional<int> parseCopyCount(const QString& text);

    // Replaces the master tables whose files lie in the folder (DataBenang.csv,
    // Tanggal.csv, Bulan.csv) by their rows, all files in one step: a fault in
    // any of them (named with its file and line) leaves every table as it was.
    // Each file's time is kept, so that opening loads only a newer one.
    ImportCounts importMasterData(const QString& folder);

private:
    explicit LabelDatabase(std::unique_ptr<db::Database> db) : owned_(std::move(db)), db_(owned_.get()) {}
    explicit LabelDatabase(db::Database& db) : db_(&db) {}
    void ensureTables();
    void importNewerFiles(const QString& folder);
    ImportCounts importFrom(const QString& folder, bool onlyNewer);
    std::optional<QString> letter(const char* table, int n);
    std::unique_ptr<db::Database> owned_;
    db::Database* db_;
    QString masterFault_;
};

} // namespace labels

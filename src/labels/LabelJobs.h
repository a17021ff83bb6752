#pragma once
// The print of one label job, without widgets: the request for the report
// service (the job's own rows only), and the job's end. A job's rows are
// deleted only after its labels went out, or when the user drops the job.
#include "labels/LabelDatabase.h"
#include "report/ReportService.h"

namespace labels {

// The request that prints the rows of one job through a template below
// Inside_Label/. The template lays out as many labels as the job's Copy says, so
// the printer makes one copy of the pages.
report::ReportRequest labelRequest(JobTable table, const QString& jobKey, const QString& templateFile);

class JobPrinter {
public:
    JobPrinter(report::ReportService& reports, LabelDatabase& db, JobTable table, QString jobKey)
        : reports_(reports), db_(db), table_(table), key_(std::move(jobKey)) {}

    // The job as its first row shows it; nothing when it has no row.
    std::optional<PendingJob> job() { return db_.job(table_, key_); }
    // Sends the job to the printer; false when it did not go out (the service has
    // said why). A failed print keeps the job for a retry.
    bool print(const QString& templateFile);
    bool printed() const { return printed_; }
    // After a print that went out: the job's rows are deleted. Nothing before.
    bool finish();
    // The user dropped the job: its rows are deleted whether printed or not.
    void drop();

private:
    report::ReportService& reports_;
    LabelDatabase& db_;
    JobTable table_;
    QString key_;
    bool printed_ = false;
    bool finished_ = false;
};

} // namespace labels

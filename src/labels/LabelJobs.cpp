/*
 * Turns a job's table, key and template into a printer request and holds the order of its end:
 * finish deletes the rows only once print has succeeded, while drop deletes them in any state.
 */
#include "labels/LabelJobs.h"

#include "labels/LabelRules.h"

namespace labels {

report::ReportRequest labelRequest(JobTable table, const QString& jobKey, const QString& templateFile) {
    report::ReportRequest r;
    r.templatePath = templatePath(templateFile);
    r.selectionFormula = (table == JobTable::Inside ? QStringLiteral("{Inside.JobKey} = ")
                                                    : QStringLiteral("{Caselabel.JobKey} = ")) +
                         report::FormulaText(jobKey);
    r.destination = report::Destination::Printer;
    r.copies = 1;
    r.control = QStringLiteral("CrystalReport1");
    r.command = table == JobTable::Inside ? QStringLiteral("Inside Label") : QStringLiteral("Case Label");
    return r;
}

bool JobPrinter::print(const QString& templateFile) {
    // printed_ is not taken back, so after one success a later failed call still returns true.
    if (reports_.runReport(labelRequest(table_, key_, templateFile))) printed_ = true;
    return printed_;
}

bool JobPrinter::finish() {
    if (!printed_ || finished_) return false;
    db_.deleteJob(table_, key_);
    // Set after the delete, so that a delete that throws can be tried again.
    finished_ = true;
    return true;
}

void JobPrinter::drop() {
    db_.deleteJob(table_, key_);
    finished_ = true;
}

} // namespace labels

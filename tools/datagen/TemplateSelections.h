#pragma once
// Every print job the program can send (each menu command, button and mode that
// prints, with the selection its own code builds) over a database of generated
// work, and the print jobs and scratch tables the templates that read one are
// given, filled as their windows fill them. Shared by the report benchmark and
// the test that every print job reads rows on a generated year.
#include "db/Database.h"
#include "labels/LabelDatabase.h"

#include <QDate>
#include <vector>

namespace datagen {

struct TemplateSelection {
    QString templ;   // "report/X.rpt" or "Inside_Label/X.rpt"
    QString formula; // empty where the command prints without one
    QString command; // the command, button or mode that sends it; empty: none does
};

// The days the selections name: the monitors and daily lists read the month,
// the order lists the year, both ending on `last`, the day the program is read on.
struct SelectionDates {
    QDate month;
    QDate last;
    QDate year;
    // The last month and year of work ending on `last`.
    static SelectionDates endingOn(const QDate& last);
};

// The print jobs, with the formulas the program's own code builds for them. Where
// a clerk types or picks a value that may find nothing, the busiest of the data:
// the customer with the most D.O lines in the month, the area billed most in US
// dollars in it, the count with the most work efforts due in it; the forms print
// one document, the latest of its kind.
std::vector<TemplateSelection> commandSelections(db::Database& db, const SelectionDates& dates);

// Every print job of the templates in `sourceDir`'s report/ and Inside_Label/
// folders, by template name; a template no command prints comes once, without a
// selection and without a command.
std::vector<TemplateSelection> everyPrintJob(db::Database& db, const QString& sourceDir,
                                             const SelectionDates& dates);

// Every template in `sourceDir`'s report/ and Inside_Label/ folders, by name,
// with the first selection a command gives it (none when no command gives one).
std::vector<TemplateSelection> everyTemplate(db::Database& db, const QString& sourceDir,
                                             const SelectionDates& dates);

// The print jobs and scratch tables of one run, and the databases they live in.
struct PrintJobs {
    db::Database& main;
    db::Database& scratch;
    labels::LabelDatabase& label;
    QString runKey;
    QString insideJob = labels::LabelDatabase::newJobKey();
    QString caseJob = labels::LabelDatabase::newJobKey();
};

// Fills them as their windows do (one order, one D.O, the shipping lists up to
// `dates.last`, the checking snapshots of the month, a sheet of 60 labels), and
// gives the label templates in `selections` the selection of their job.
void fillJobs(PrintJobs& jobs, const SelectionDates& dates, std::vector<TemplateSelection>& selections);
void emptyJobs(PrintJobs& jobs);

} // namespace datagen

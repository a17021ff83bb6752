// Every print job of the program reads rows on a generated year: each menu
// command, button and mode that prints, run with the selection its own code
// builds, on the year read at its last day. A job whose selection names a column
// no posting fills, or whose rows no posting of the generator makes, reads none
// and fails here; so does a template that no command prints.
#include "CopyOver.h"
#include "Generator.h"
#include "TemplateSelections.h"
#include "TestDb.h"
#include "platform/ProgramFolder.h"
#include "reports/ReportQuery.h"
#include "reports/ReportTemplate.h"
#include "sales/TmpDb.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);

// Print jobs a generated year leaves without a row ("template | command"), each with
// its reason. A listed job that reads rows fails too, so the list holds only what is true.
const std::map<QString, const char*> kEmptyOnTheYear = {
    {QStringLiteral("report/MesinDyeing.rpt | PC Mesin (DDL Sub WE)"),
     "the year makes sub work efforts from dyeing only; none from the warehouse is dyed again"},
    {QStringLiteral("report/MesinRekap.rpt | PC Mesin (DDL Sub WE)"),
     "the year makes sub work efforts from dyeing only; none from the warehouse is dyed again"},
    {QStringLiteral("report/DYEING_Monitor_Export.rpt | Outstanding Dyeing (LATE)"),
     "no export lot waits at dyeing more than four days at the year's end"},
    {QStringLiteral("report/ProductFailed.rpt | Failed products: Warehouse"),
     "the year records rejects at dyeing, winding and inspection only, none at the warehouse"},
    {QStringLiteral("report/RekapProductFailed.rpt | Failed products: Warehouse"),
     "the year records rejects at dyeing, winding and inspection only, none at the warehouse"},
    {QStringLiteral("report/InvPajak.rpt | Invoice register: Faktur Standar"),
     "a twentieth of a year has two customer groups, neither with a tax number: every invoice is simplified"},
    {QStringLiteral("report/InvPajakUSD.rpt | Invoice register: Faktur Standar"),
     "a twentieth of a year has two customer groups, neither with a tax number: every invoice is simplified"},
};
// Templates no command of the program prints, each with its reason; they are read
// without a selection.
const std::map<QString, const char*> kPrintedByNoCommand = {
    {QStringLiteral("report/lot.rpt"), "the lot-left window's print step, which nothing invokes"},
};

TEST(EveryPrintJob, ReadsRowsOnAGeneratedYear) {
    datagen::pinLocalTimeZone();
    testsupport::TestDb db;
    datagen::Options o;
    o.scale = 0.05; // a thousand orders and work efforts over the year
    o.seed = 1;
    o.from = QDate(2026, 1, 1);
    o.to = QDate(2026, 12, 31);
    // On a server the year is posted on a scratch file and copied over, as the generator makes it.
    if (testsupport::usingPostgres())
        datagen::generateByCopy(db.db(), testsupport::fullSchema(), o);
    else
        datagen::generate(db.db(), o);

    QTemporaryDir dir;
    const platform::ProgramFolder folder(dir.path());
    const auto scratch = sales::openTmpDb(folder);
    const auto label = labels::LabelDatabase::open(folder, QStringLiteral("template_rows"));
    const auto dates = datagen::SelectionDates::endingOn(o.to);
    std::vector<datagen::TemplateSelection> jobs = datagen::everyPrintJob(db.db(), kSource, dates);
    ASSERT_GT(jobs.size(), 200u);
    datagen::PrintJobs filled{db.db(), *scratch, *label, QStringLiteral("template-rows")};
    datagen::fillJobs(filled, dates, jobs);

    QStringList empty, unexpected, noCommand;
    for (const datagen::TemplateSelection& s : jobs) {
        SCOPED_TRACE(
            (s.templ + QStringLiteral(" | ") + s.command + QStringLiteral(" | ") + s.formula).toStdString());
        if (s.command.isEmpty() != (kPrintedByNoCommand.count(s.templ) > 0)) noCommand << s.templ;
        const reports::Template t = reports::loadTemplate(kSource + QLatin1Char('/') + s.templ);
        db::Database& on = t.database == reports::Template::Database::Scratch ? *scratch
                           : t.database == reports::Template::Database::Label ? label->db()
                                                                              : db.db();
        const auto sql = reports::ReportQuery(t, on, filled.runKey).build(s.formula);
        db::Cursor rows = on.cursor(sql.sql, sql.params);
        const bool read = rows.next();
        const QString job = s.templ + QStringLiteral(" [") + s.command + QStringLiteral(": ") + s.formula +
                            QStringLiteral("]");
        if (read == (kEmptyOnTheYear.count(s.templ + QStringLiteral(" | ") + s.command) > 0))
            (read ? unexpected : empty) << job;
    }
    datagen::emptyJobs(filled);
    EXPECT_TRUE(noCommand.isEmpty()) << "printed by no command, or listed so though a command prints it: "
                                     << noCommand.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(empty.isEmpty()) << "read no rows:\n" << empty.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unexpected.isEmpty()) << "read rows though listed as empty:\n"
                                      << unexpected.join(QLatin1Char('\n')).toStdString();
}

} // namespace

// Every template of the program reads rows on a generated year, run with the
// selection the command that opens it sends: a template whose selection names a
// column no posting fills, or whose rows no posting of the generator makes,
// reads none and fails here.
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

// Templates a generated year leaves without a row, each with its reason.
const std::map<QString, const char*> kEmptyByDesign = {};

TEST(EveryTemplate, ReadsRowsOnAGeneratedYear) {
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
    std::vector<datagen::TemplateSelection> selections = datagen::everyTemplate(db.db(), kSource, dates);
    ASSERT_GT(selections.size(), 150u);
    datagen::PrintJobs jobs{db.db(), *scratch, *label, QStringLiteral("template-rows")};
    datagen::fillJobs(jobs, dates, selections);

    QStringList empty, unexpected;
    for (const datagen::TemplateSelection& s : selections) {
        SCOPED_TRACE((s.templ + QStringLiteral(" | ") + s.formula).toStdString());
        const reports::Template t = reports::loadTemplate(kSource + QLatin1Char('/') + s.templ);
        db::Database& on = t.database == reports::Template::Database::Scratch ? *scratch
                           : t.database == reports::Template::Database::Label ? label->db()
                                                                              : db.db();
        const auto sql = reports::ReportQuery(t, on, jobs.runKey).build(s.formula);
        db::Cursor rows = on.cursor(sql.sql, sql.params);
        const bool read = rows.next();
        if (read == (kEmptyByDesign.count(s.templ) > 0)) (read ? unexpected : empty) << s.templ;
    }
    datagen::emptyJobs(jobs);
    EXPECT_TRUE(empty.isEmpty()) << "read no rows: " << empty.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(unexpected.isEmpty())
        << "read rows though listed as empty: " << unexpected.join(QLatin1Char(' ')).toStdString();
}

} // namespace

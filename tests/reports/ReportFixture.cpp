/*
 * Sets up a report engine over the test's own database, window services, settings and program
 * folder, and holds its clock still so that output can be compared. A test typically writes a
 * template with writeFile, runs a request from pdfRequest and reads the PDF back through pdfText,
 * which needs the pdftotext program. The table makers must run before rows are added or templates
 * read them, since they create the tables by way of a schema registry.
 */
#include "ReportFixture.h"

#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace reportstest {

ReportTest::ReportTest() {
    engine_ = std::make_unique<reports::ReportEngine>(
        db(), ui(), settings(), platform::ProgramFolder(programDir()), QStringLiteral("run-1"));
    // Any date the engine takes from this clock is 20 December 2013, 10:00, on every run.
    engine_->now = [] { return QDateTime(QDate(2013, 12, 20), QTime(10, 0)); };
}

// A second write to the same name replaces the file. The path comes back even when opening failed;
// the failure is recorded but does not stop the test. The QFile closes on return, so the content
// is on disk before the caller uses it.
QString ReportTest::writeFile(const QString& relative, const QByteArray& content) {
    const QString file = programDir() + QLatin1Char('/') + relative;
    // Opening a QFile for writing does not create folders, so the parents must exist first.
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    f.write(content);
    return file;
}

QString ReportTest::pdfPath(const QString& name) const {
    return programDir() + QStringLiteral("/out/") + name;
}

QString ReportTest::pdfText(const QString& file) {
    QProcess p;
    // The final "-" sends the text to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // False also when the program could not be started, not just after 30 seconds.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << file.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ReportTest::linesOf(QString pdfText) {
    // U+FB00 to U+FB06 are the Latin ligatures; U+FB03, for example, becomes the three letters
    // "ffi".
    for (char16_t c = 0xFB00; c <= 0xFB06; ++c)
        pdfText.replace(QChar(c), QChar::decomposition(c));
    QStringList lines = pdfText.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // simplified() counts a form feed as white space and would drop it, so it is noted first
        // and put back: "\f  Total   12 " becomes "\fTotal 12".
        const bool newPage = line.startsWith(QLatin1Char('\f')); // pdftotext's page break
        line = line.simplified();
        if (newPage) line.prepend(QLatin1Char('\f'));
    }
    return lines.join(QLatin1Char('\n'));
}

// An unreadable file counts as 0 pages, as its text is empty.
int ReportTest::pdfPages(const QString& file) {
    const QString text = pdfText(file);
    // pdftotext ends every page with a form feed.
    return int(text.count(QLatin1Char('\f')));
}

void ReportTest::makeFixtureTable() {
    db::SchemaRegistry reg;
    reg.table(QStringLiteral("rpt_fx"), QStringLiteral("reports_test"))
        .integer(QStringLiteral("id"))
        .dateTime(QStringLiteral("d"))
        .code(QStringLiteral("t"))
        .integer(QStringLiteral("n"))
        .quantity(QStringLiteral("q1"))
        .quantity(QStringLiteral("q2"))
        .quantity(QStringLiteral("q3"))
        .quantity(QStringLiteral("q4"));
    // The calls above only describe the table; this one creates it.
    reg.ensure(db());
}

// An invalid d is stored as NULL, which gives tests a row without a date.
void ReportTest::addFixtureRow(int id, const QDateTime& d, const QVariant& t, const QVariant& n, double q1,
                               double q2, double q3, double q4) {
    db().exec(
        QStringLiteral("INSERT INTO rpt_fx (id, d, t, n, q1, q2, q3, q4) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, d.isValid() ? QVariant(d) : QVariant(), t, n, q1, q2, q3, q4});
}

void ReportTest::makeDeliveryTables() {
    // The data model registers these tables; a test run without them gets the columns the templates read.
    db::SchemaRegistry reg;
    if (!db().tableExists(QStringLiteral("SOrderDeliverable")))
        reg.table(QStringLiteral("SOrderDeliverable"), QStringLiteral("reports_test"))
            .code(QStringLiteral("DeliverableID"), 8)
            .code(QStringLiteral("CorespondingPoid"))
            .dateTime(QStringLiteral("DeliveryDate"));
    if (!db().tableExists(QStringLiteral("SOrderDeliveryDetail")))
        reg.table(QStringLiteral("SOrderDeliveryDetail"), QStringLiteral("reports_test"))
            .autoId(QStringLiteral("No"))
            .code(QStringLiteral("DeliverableID"), 8)
            .code(QStringLiteral("CorespondingPoid"))
            .code(QStringLiteral("KD_Cust"))
            .code(QStringLiteral("ProductID"))
            .integer(QStringLiteral("Quantity"))
            .dateTime(QStringLiteral("TglCetak"))
            .code(QStringLiteral("Unitprice"))
            .integer(QStringLiteral("BoxK"))
            .zero()
            .integer(QStringLiteral("BoxB"))
            .zero();
    if (!db().tableExists(QStringLiteral("SProduct")))
        reg.table(QStringLiteral("SProduct"), QStringLiteral("reports_test"))
            .code(QStringLiteral("ProductID"))
            .code(QStringLiteral("Grup"))
            .code(QStringLiteral("jenis"))
            .code(QStringLiteral("Panjang"))
            .code(QStringLiteral("Color"));
    if (!db().tableExists(QStringLiteral("SPartyDetail")))
        reg.table(QStringLiteral("SPartyDetail"), QStringLiteral("reports_test"))
            .code(QStringLiteral("KD_Cust"))
            .code(QStringLiteral("Perusahaan"))
            .code(QStringLiteral("Alamat"))
            .code(QStringLiteral("Kota"));
    reg.ensure(db());
}

std::function<std::unique_ptr<QPrinter>()> ReportTest::printerInto(const QString& pdfFile) {
    // The path is captured by copy, because the engine may call this after the argument is gone.
    return [pdfFile] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdfFile);
        return p;
    };
}

report::ReportRequest ReportTest::pdfRequest(const QString& templatePath, const QString& formula,
                                             const QString& pdfName) {
    // pdfPath only puts the name together, so the folder is made here.
    QDir().mkpath(programDir() + QStringLiteral("/out"));
    report::ReportRequest r;
    r.templatePath = templatePath;
    r.selectionFormula = formula;
    r.destination = report::Destination::Pdf;
    r.pdfFile = pdfPath(pdfName);
    return r;
}

} // namespace reportstest

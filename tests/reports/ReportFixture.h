#pragma once
// The report service on a fresh database and an empty program folder: templates
// are written into the folder by each test, PDFs are read back with pdftotext.
#include "AppTest.h"
#include "reports/ReportEngine.h"

#include <QDateTime>
#include <QFile>
#include <QPrinter>
#include <memory>

namespace reportstest {

class ReportTest : public testsupport::AppTest {
protected:
    ReportTest();

    reports::ReportEngine& engine() { return *engine_; }
    // A file below the program folder ("report/X.rpt"), folders made as needed.
    QString writeFile(const QString& relative, const QByteArray& content);
    QString pdfPath(const QString& name) const;
    // The PDF's text, pages separated by form feeds; empty when it cannot be read.
    static QString pdfText(const QString& file);
    static int pdfPages(const QString& file);
    // A PDF's text (pdfText) line by line, the blanks around words squeezed, for comparing the
    // files of two PDF writers (the printer's of printerInto, the program's): where pdftotext
    // sets a word depends on the characters a writer gives each glyph. Qt's printer gives a
    // ligature's glyph its presentation form ("\uFB01"), the program's files its letters
    // ("fi"): both read as letters.
    static QString linesOf(QString pdfText);

    // rpt_fx: id, d (date and time), t (code), n (integer), q1..q4 (quantities).
    void makeFixtureTable();
    void addFixtureRow(int id, const QDateTime& d, const QVariant& t, const QVariant& n, double q1 = 0,
                       double q2 = 0, double q3 = 0, double q4 = 0);
    // The tables the delivery-order templates read, for the tests of those templates.
    void makeDeliveryTables();

#ifdef RUROZI_SOURCE_DIR
    // The shipped templates named, written into the program folder as a site has them.
    void shipTemplates(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/report/") + QLatin1String(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            writeFile(QStringLiteral("report/") + QLatin1String(name), f.readAll());
        }
    }
#endif

    // A printer that writes its pages into a PDF file, for the printer seam.
    static std::function<std::unique_ptr<QPrinter>()> printerInto(const QString& pdfFile);
    // A request for a PDF file under the test's folder.
    report::ReportRequest pdfRequest(const QString& templatePath, const QString& formula,
                                     const QString& pdfName);

private:
    std::unique_ptr<reports::ReportEngine> engine_;
};

} // namespace reportstest

// What a cell shows: values written in their formats exactly as Qt writes them in the
// desktop's language, and text measured, placed and drawn as Qt's own layout does it.
#include "DesktopLanguage.h"
#include "ReportFixture.h"
#include "reports/ReportLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

TEST(TextOutputTest, DatesInTheirFormatsReadAsQtWritesThem) {
    const QStringList formats = {
        QStringLiteral("dd/MM/yyyy"),      QStringLiteral("dd/MM/yyyy HH:mm"),
        QStringLiteral("d/M/yy h:m:s"),    QStringLiteral("yyyy-MM-dd hh:mm:ss"),
        QStringLiteral("yyy yyyyy y"),     QStringLiteral("dd-MMM-yy HH:mm"),
        QStringLiteral("hh:mm AP"),        QStringLiteral("dd.MM.yyyy 'at' HH:mm"),
        QStringLiteral("HHH:mmm:sss z"),   QStringLiteral("[dd] (MM) <yyyy>"),
        QStringLiteral("MMMM d, yyyy"),    QStringLiteral("ddd dd/MM t"),
        QStringLiteral("HHH:mmm:sss hhh"), QStringLiteral("dddd"),
    };
    const std::vector<std::pair<QVariant, QDateTime>> values = {
        {QStringLiteral("2026-12-31 23:59:58"), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))},
        {QStringLiteral("2026-01-02"), QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
        {QStringLiteral("2017-03-04T05:06:07.890"), QDateTime(QDate(2017, 3, 4), QTime(5, 6, 7, 890))},
        {QStringLiteral("1999-11-09 12:00"), QDateTime(QDate(1999, 11, 9), QTime(12, 0))},
        {QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {QDateTime(QDate(2013, 12, 20), QTime(7, 8, 9)), QDateTime(QDate(2013, 12, 20), QTime(7, 8, 9))},
    };
    // Names of months and days, and AM/PM, in the desktop's language, as its date boxes show them.
    for (const QLocale& desktop : {QLocale::c(), testsupport::kIndonesian}) {
        const testsupport::DesktopLanguage language(desktop);
        for (const QString& f : formats)
            for (const auto& [v, dt] : values)
                EXPECT_EQ(reports::formatValue(v, f), desktop.toString(dt, f))
                    << qPrintable(f) << " " << qPrintable(v.toString()) << " " << qPrintable(desktop.name());
    }
    {
        const testsupport::DesktopLanguage language(testsupport::kIndonesian);
        EXPECT_EQ(reports::formatValue(QDate(2026, 12, 4), QStringLiteral("dd MMM yyyy")), "04 Des 2026");
    }
    // Not a date: as it is.
    EXPECT_EQ(reports::formatValue(QStringLiteral("2026-13-01"), QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("2026-13-01"));
    EXPECT_EQ(reports::formatValue(QStringLiteral("W00424"), QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("W00424"));
    // Without a format a date text is a day, or a day and its time.
    EXPECT_EQ(reports::formatValue(QStringLiteral("2026-12-31 00:00:00"), {}), QStringLiteral("31/12/2026"));
    EXPECT_EQ(reports::formatValue(QStringLiteral("2026-12-31 08:05:00"), {}),
              QStringLiteral("31/12/2026 08:05"));
}

TEST(TextOutputTest, WholeNumbersInTheirFormats) {
    const std::vector<std::tuple<double, const char*, const char*>> cases = {
        {1234567, "#,##0.##", "1,234,567"},
        {-1234567, "#,##0.00", "-1,234,567.00"},
        {0, "#,##0.0#", "0.0"},
        {-0.0, "0", "0"},
        {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},
        {-7, "0.##", "-7"},
        {120, "0", "120"},
        {1234.5, "#,##0.##", "1,234.5"},
        {-0.004, "#,##0.00", "0.00"},
    };
    for (const auto& [v, f, want] : cases)
        EXPECT_EQ(reports::formatValue(v, QString::fromLatin1(f)), QString::fromLatin1(want))
            << v << " " << f;
}

// A figure is read at the amounts' scale before its format rounds it, whatever the engine
// handed over: SQLite's REAL difference 9505.595 - 8641.45 prints as PostgreSQL's 864.145 does.
// A text that is no number stands as it is; a number out of the amounts' range is refused.
TEST(TextOutputTest, FiguresAreTheDecimalFiguresTheyStandFor) {
    const std::vector<std::tuple<QVariant, const char*, const char*>> cases = {
        {9505.595 - 8641.45, "#,##0.00", "864.15"},
        {QStringLiteral("864.1450"), "#,##0.00", "864.15"},
        {QStringLiteral("124010633.72250000"), "#,##0", "124,010,634"},
        {0.1 + 0.2, "0.####", "0.3"},
        {12.3449 * 1.1, "#,##0.00", "13.58"},
        {-864.145, "#,##0.00", "-864.15"},
        {-0.00004, "#,##0.00", "0.00"},
        {qlonglong(1234567), "#,##0.00", "1,234,567.00"},
        {922337203685477.5807, "#,##0.00", "922,337,203,685,477.58"},
        {QStringLiteral("922337203685477.5807"), "0.0000", "922337203685477.5807"},
        {QStringLiteral("-922337203685477.5808"), "#,##0.00", "-922,337,203,685,477.58"},
        {QStringLiteral("W00424"), "#,##0.00", "W00424"},
        {QStringLiteral("1.5E3"), "#,##0.00", "1,500.00"},
    };
    for (const auto& [v, f, want] : cases)
        EXPECT_EQ(reports::formatValue(v, QString::fromLatin1(f)), QString::fromLatin1(want))
            << v.toString().toStdString() << " " << f;
    for (const QVariant& v :
         {QVariant(1.5e20), QVariant(-1.5e20), QVariant(QStringLiteral("150000000000000000000")),
          QVariant(QStringLiteral("922337203685477.5808")), QVariant(qInf())})
        for (const char* f : {"#,##0.00", ""}) {
            if (!*f && v.typeId() == QMetaType::QString) continue; // a text without a format is a text
            try {
                const QString shown = reports::formatValue(v, QString::fromLatin1(f));
                ADD_FAILURE() << v.toString().toStdString() << " printed as " << shown.toStdString();
            } catch (const reports::FigureError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("out of range")))
                    << e.message().toStdString();
            }
        }
}

// Texts the painter places straight from its glyph table and texts it hands to Qt's layout
// whole: kerning, ligatures, a soft hyphen, another script beside Latin letters.
const std::vector<std::pair<const char*, QString>> kTexts = {
    {"kerned pairs", QStringLiteral("AVAVA Tower, Yoyo LTA")},
    {"a date", QStringLiteral("31/12/2026 08:05")},
    {"accents and quotes", QStringLiteral("\u00c5g\u00e9 \u00c7\u00e0 \u00ff W00424 \"T.\" r.y,")},
    {"one letter", QStringLiteral("x")},
    {"ligatures", QStringLiteral("office fifty flow")},
    {"ligatures of three letters", QStringLiteral("Waffle ffl ffi")},
    {"soft hyphens", QStringLiteral("Ko\u00adde Pro\u00adduk")},
    {"another script and a ligature", QStringLiteral("office \u3042 Kode")},
    {"Cyrillic beside kerned Latin", QStringLiteral("AVA \u041f\u0440\u0438\u0432\u0435\u0442")},
};

QFont reportFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(std::lround(8 * 25.4 / 72.0 * 100))); // 8 points in hundredths of a millimetre
    return font;
}

// A cell whose text has `room` (hundredths of a millimetre) once the cell's insets are taken off.
reports::DrawOp cellFor(const QString& text, double room) {
    reports::DrawOp op;
    op.text = text;
    op.rect = QRectF(0, 0, (room + 80) / 100, 6);
    op.align = Qt::AlignLeft | Qt::AlignVCenter;
    return op;
}

// Whatever path a text takes, it is as wide as Qt's own layout measures it, it stands as high,
// and it is cut short exactly when Qt's measure says it does not fit.
TEST(TextOutputTest, TextIsMeasuredAndPlacedAsQtLaysItOut) {
    reports::PagePainter painter(QSizeF(210, 297), {reports::FontSpec{QStringLiteral("DejaVu Sans"), 8}});
    const QFont font = reportFont();
    const QFontMetricsF metrics(font);
    for (const auto& [what, text] : kTexts) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e9);
        layout.endLayout();
        const double width = metrics.horizontalAdvance(text);
        ASSERT_DOUBLE_EQ(line.horizontalAdvance(), width) << what;
        for (const double room : {20000.0, width + 0.01}) {
            const auto placed = painter.placed(cellFor(text, room));
            ASSERT_TRUE(placed.has_value()) << what;
            EXPECT_FALSE(placed->cut) << what << ", room " << room;
            EXPECT_NEAR(placed->ink.width(), width / 100, 1e-9) << what << ", room " << room;
            EXPECT_NEAR(placed->ink.height(), line.height() / 100, 1e-9) << what;
        }
        const auto cut = painter.placed(cellFor(text, width - 0.01));
        ASSERT_TRUE(cut.has_value()) << what;
        EXPECT_TRUE(cut->cut) << what;
    }
}

// A cell painted on a device (the screen and a printer are painted alike), at 20 pixels a millimetre.
QImage painted(reports::PagePainter& painter, const reports::PageOps& ops) {
    QImage img(1200, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    painter.paint(p, ops, 20);
    p.end();
    return img;
}

// A tab shows as a space, as QPainter::drawText shows it in a rectangle, and a cell of several
// lines stands on the screen and the printer where it stands in a file: each of its lines where
// the file places it (placed() is the file's placing), as it would stand as a cell of its own.
TEST(TextOutputTest, TabsAndLinesStandAlikeOnEveryDevice) {
    reports::PagePainter painter(QSizeF(60, 20), {reports::FontSpec{QStringLiteral("DejaVu Sans"), 8}});
    const QFontMetricsF metrics(reportFont());
    for (const QString& text :
         {QStringLiteral("a\tb\tc"), QStringLiteral("AVA\tb\r\nW00424\t\tWaffle\nx\u3042\tc")}) {
        SCOPED_TRACE(text.toStdString());
        reports::DrawOp cell;
        cell.text = text;
        cell.rect = QRectF(2, 1, 50, 15);
        cell.align = Qt::AlignLeft | Qt::AlignVCenter;
        const auto placed = painter.placed(cell);
        ASSERT_TRUE(placed.has_value());
        const QRectF qt = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text);
        EXPECT_NEAR(placed->ink.width(), qt.width() / 100, 1e-6) << "as wide as the painter lays it out";

        const QStringList lines = text.split(QLatin1Char('\n'));
        const double height = metrics.height() / 100;
        reports::PageOps apart;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            reports::DrawOp line = cell;
            line.text = lines[i];
            line.rect =
                QRectF(cell.rect.x(), placed->ink.y() + double(i) * height, cell.rect.width(), height);
            line.align = Qt::AlignLeft | Qt::AlignTop;
            apart.push_back(line);
        }
        EXPECT_TRUE(painted(painter, {cell}) == painted(painter, apart));
    }
}

// The same text drawn into a PDF: each word copies out as it is stored, whatever else its cell
// holds and whether or not its letters were joined, and stands as wide as Qt lays it out.
class PdfTextTest : public reportstest::ReportTest {
protected:
    // Each word pdftotext reads and its width in points.
    static std::vector<std::pair<QString, double>> words(const QString& file) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << file.toStdString();
            return {};
        }
        std::vector<std::pair<QString, double>> out;
        QXmlStreamReader xml(p.readAllStandardOutput());
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("word")) {
                const double x0 = xml.attributes().value(QLatin1String("xMin")).toDouble();
                const double x1 = xml.attributes().value(QLatin1String("xMax")).toDouble();
                out.emplace_back(xml.readElementText(), x1 - x0);
            }
        return out;
    }
};

TEST_F(PdfTextTest, WordsCopyOutAsStoredAndStandAsWideAsQtLaysThemOut) {
    makeFixtureTable();
    const QStringList values = {QStringLiteral("office Waffle"), QStringLiteral("office \u3042 Waffle"),
                                QStringLiteral("Ko\u00adde"), QStringLiteral("fifty flow AVA")};
    for (int i = 0; i < values.size(); ++i)
        addFixtureRow(i + 1, QDateTime(), values[i], 0, i);
    writeFile(QStringLiteral("report/Words.rpt"), R"({
  "title": "Words",
  "source": { "sql": "SELECT id, t FROM rpt_fx", "orderBy": "id" },
  "detail": { "height": 8, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 20, "h": 8, "text": "row{id}" },
    { "type": "field", "field": "t", "x": 20, "y": 0, "w": 170, "h": 8, "size": 8 } ] }
})");
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Words.rpt"), {}, QStringLiteral("w.pdf"))));
    const auto read = words(pdfPath(QStringLiteral("w.pdf")));
    QStringList copied;
    for (const auto& [word, width] : read)
        copied << word;
    EXPECT_EQ(copied.join(QLatin1Char(' ')).toStdString(),
              "row1 office Waffle row2 office \u3042 Waffle row3 Kode row4 fifty flow AVA");
    // Widths as the file places the glyphs: its widths are whole thousandths of the em and a
    // glyph is moved only when it strays more than a hundredth of a millimetre.
    const QFontMetricsF metrics(reportFont());
    for (const auto& [word, width] : read) {
        if (word.startsWith(QLatin1String("row")) || word == QStringLiteral("\u3042")) continue;
        const QString stored = word == QLatin1String("Kode") ? values[2] : word;
        EXPECT_NEAR(width, metrics.horizontalAdvance(stored) / 100 * 72 / 25.4, 0.04) << word.toStdString();
    }
}

} // namespace

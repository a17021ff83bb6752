// What a cell shows: values written in their formats exactly as Qt writes them, and
// plain text placed with the font's own kerned advances.
#include "reports/ReportLayout.h"

#include <QFont>
#include <QRawFont>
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
    for (const QString& f : formats)
        for (const auto& [v, dt] : values)
            EXPECT_EQ(reports::formatValue(v, f), dt.toString(f))
                << qPrintable(f) << " " << qPrintable(v.toString());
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

TEST(TextOutputTest, PlainTextStandsWhereTheFontsKernedAdvancesPutIt) {
    reports::PagePainter painter(QSizeF(210, 297), {reports::FontSpec{QStringLiteral("DejaVu Sans"), 8}});
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(std::lround(8 * 25.4 / 72.0 * 100)));
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    // The font kerns: "AV" is narrower than its two advances.
    const QList<quint32> av = raw.glyphIndexesForString(QStringLiteral("AV"));
    EXPECT_LT(raw.advancesForGlyphIndexes(av, QRawFont::KernedAdvances)[0].x(),
              raw.advancesForGlyphIndexes(av, QRawFont::SeparateAdvances)[0].x());
    for (const QString& text : {QStringLiteral("AVAVA Tower, Yoyo LTA"), QStringLiteral("31/12/2026 08:05"),
                                QStringLiteral("Ågé Çà ÿ W00424 \"T.\" r.y,"), QStringLiteral("x")}) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        double width = 0;
        for (const QPointF& a :
             raw.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances))
            width += a.x();
        reports::DrawOp op;
        op.text = text;
        op.rect = QRectF(0, 0, 200, 6);
        op.align = Qt::AlignLeft | Qt::AlignVCenter;
        const auto placed = painter.placed(op);
        ASSERT_TRUE(placed.has_value());
        EXPECT_FALSE(placed->cut);
        EXPECT_NEAR(placed->ink.width(), width / 100, 1e-9) << qPrintable(text);
        // Twice in a row: nothing of one line stays behind for the next.
        EXPECT_NEAR(painter.placed(op)->ink.width(), width / 100, 1e-9) << qPrintable(text);
    }
}

} // namespace

// A laid-out page drawn on the screen, on a printer or into a PDF file.
#include "reports/ReportLayout.h"

#include "reports/private/PdfFile_p.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace reports {

namespace {
// Pages are drawn in hundredths of a millimetre, so that fonts sized in whole
// logical pixels still come out at their exact point size.
constexpr double kUnits = 100.0;
// A cell keeps this far from its neighbours (hundredths of a millimetre).
constexpr double kCellInset = 40.0;

// A rectangle in millimetres as it is drawn, in hundredths of a millimetre.
QRectF scaled(const QRectF& r) {
    return QRectF(r.x() * kUnits, r.y() * kUnits, r.width() * kUnits, r.height() * kUnits);
}

// The layout's text as one line, laid out as QPainter::drawText lays out a line of a rectangle
// (a tab or a carriage return there is a space: see PagePainter::textOf).
QTextLine layOutLine(QTextLayout& layout) {
    QTextOption o;
    o.setWrapMode(QTextOption::ManualWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    return line;
}
} // namespace

// Characters [kFirst, kEnd) may be "plain": Latin letters, digits, marks and their accented
// forms, drawn straight from this table. What the table holds is what Qt's own layout (the
// one QPainter::drawText and QFontMetricsF use) makes of each character alone and of each
// pair of characters, asked once: a character Qt draws as its one glyph of this font, and a
// pair Qt draws as the two glyphs of its characters, the first moved by the pair's kerning.
// Anything else is not plain and goes through Qt's layout whole: a character Qt draws
// otherwise or not at all (a soft hyphen), a pair it joins into one glyph (the ligatures fi,
// fl, ff), a character of another font. Qt's layout kerns pair by pair, so a plain text's
// glyphs stand exactly where Qt's layout puts them and it measures what Qt measures.
struct PagePainter::LatinFont {
    static constexpr char16_t kFirst = 0x20, kEnd = 0x300, kAscii = 0x80;
    static constexpr int kCount = kEnd - kFirst, kAsciiCount = kAscii - kFirst;
    static constexpr quint32 kUnread = 0xFFFFFFFF;
    QFont font;
    QRawFont raw;
    double ascent = 0, height = 0;
    std::vector<quint32> glyph;   // per character, asked when first met: 0 where it is not plain
    std::vector<double> advance;  // per character, alone
    std::vector<float> asciiPair; // per pair of ASCII characters; NaN until asked
    QHash<quint32, double> pairs; // the other pairs, by their characters
    static constexpr double kJoined = std::numeric_limits<double>::infinity(); // a pair that is not plain

    explicit LatinFont(const QFont& f) : font(f), raw(QRawFont::fromFont(f)) {
        if (!raw.isValid()) return;
        glyph.assign(kCount, kUnread);
        advance.assign(kCount, 0);
        asciiPair.assign(size_t(kAsciiCount) * kAsciiCount, std::numeric_limits<float>::quiet_NaN());
        ascent = raw.ascent();
        height = std::ceil(raw.ascent() + raw.descent());
    }

    // The glyphs Qt's layout draws for `text` and where each starts, when it draws one glyph of
    // this font per character; the line's advance. Nothing otherwise.
    std::optional<QGlyphRun> layOut(const QString& text, double* lineAdvance) {
        QTextLayout layout(text, font);
        const QTextLine line = layOutLine(layout);
        if (!line.isValid()) return std::nullopt;
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != text.size() || runs[0].rawFont() != raw)
            return std::nullopt;
        *lineAdvance = line.horizontalAdvance();
        return runs[0];
    }

    // The glyph of character kFirst + c (its advance with it); 0 when it is not plain.
    quint32 glyphOf(int c) {
        quint32& g = glyph[size_t(c)];
        if (g != kUnread) return g;
        double a = 0;
        const auto run = layOut(QString(QChar(char16_t(kFirst + c))), &a);
        g = run ? run->glyphIndexes()[0] : 0;
        if (g != 0) advance[size_t(c)] = a;
        return g;
    }

    // How far the glyph of `a` takes the pen when `b` follows it, as Qt lays the pair out;
    // kJoined when Qt draws the pair otherwise than as the characters' own glyphs side by side.
    double pairAdvance(int a, int b) {
        QString pair;
        pair += QChar(char16_t(kFirst + a));
        pair += QChar(char16_t(kFirst + b));
        double unused = 0;
        const auto run = layOut(pair, &unused);
        if (!run || run->glyphIndexes()[0] != glyph[size_t(a)] || run->glyphIndexes()[1] != glyph[size_t(b)])
            return kJoined;
        const QList<QPointF> at = run->positions();
        if (at[1].y() != at[0].y()) return kJoined; // one raised or lowered against the other
        return at[1].x() - at[0].x();
    }

    // The pen's move from `a` to `b` that follows it (kJoined: not plain), asked once a pair.
    double advanceBefore(int a, int b) {
        if (a < kAsciiCount && b < kAsciiCount) {
            float& k = asciiPair[size_t(a) * kAsciiCount + size_t(b)];
            if (std::isnan(k)) k = float(pairAdvance(a, b)); // whole 64ths of a pixel: exact
            return k;
        }
        const quint32 key = (quint32(a) << 16) | quint32(b);
        const auto it = pairs.constFind(key);
        if (it != pairs.constEnd()) return *it;
        return pairs[key] = pairAdvance(a, b);
    }

    // The text's glyphs and their places into out; false when it is not plain text.
    bool shape(const QString& text, Shaped& out) {
        if (glyph.empty()) return false;
        const qsizetype n = text.size();
        out.glyphs.resize(size_t(n));
        out.xs.resize(size_t(n));
        int prev = -1;
        double x = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = text[i].unicode();
            if (u < kFirst || u >= kEnd) return false;
            const int c = u - kFirst;
            const quint32 g = glyphOf(c);
            if (g == 0) return false;
            if (prev >= 0) {
                const double a = advanceBefore(prev, c);
                if (a == kJoined) return false;
                x += a;
            }
            out.glyphs[size_t(i)] = g;
            out.xs[size_t(i)] = x;
            prev = c;
        }
        if (prev >= 0) x += advance[size_t(prev)];
        out.plain = true;
        out.width = out.advance = x;
        out.height = height;
        out.baseline = ascent;
        out.runs.clear();
        return true;
    }
};

// A font's glyph table for the session: reading it takes longer than a short report.
std::shared_ptr<PagePainter::LatinFont> PagePainter::latinFont(const QFont& font) {
    thread_local QHash<QString, std::shared_ptr<LatinFont>> fonts;
    auto& slot = fonts[font.key()];
    if (!slot) slot = std::make_shared<LatinFont>(font);
    return slot;
}

PagePainter::PagePainter(QSizeF pageMm, const std::vector<FontSpec>& fonts)
    : pageMm_(pageMm), shaped_(4096), elided_(1024) {
    for (const FontSpec& f : fonts) {
        QFont font(f.family);
        font.setPixelSize(std::max(1, int(std::lround(f.size * 25.4 / 72.0 * kUnits))));
        font.setBold(f.bold);
        font.setItalic(f.italic);
        fonts_.push_back(font);
        metrics_.emplace_back(font);
        latin_.push_back(latinFont(font));
        rawFonts_.push_back(latin_.back()->raw);
    }
    pending_.resize(fonts_.size());
}

PagePainter::Shaped& PagePainter::shaped(int font, const QString& text) {
    // Plain Latin text in a font that has all its glyphs: the font's own glyphs and
    // kerned advances, placed anew each time (cheaper than keeping them).
    if (latin_[size_t(font)]->shape(text, line_)) return line_;
    QString key;
    key.reserve(text.size() + 1);
    key += QChar(char16_t(font + 1));
    key += text;
    if (Shaped* s = shaped_.object(key)) return *s;
    // Anything else (other scripts, marks, a fallback font) is shaped in full, in the
    // page's own units whatever the device: screen, printer and file place it alike.
    auto* s = new Shaped;
    s->width = metrics_[size_t(font)].horizontalAdvance(text);
    QTextLayout layout(text, fonts_[size_t(font)]);
    const QTextLine line = layOutLine(layout);
    if (line.isValid()) {
        s->advance = line.horizontalAdvance();
        s->height = line.height();
        s->runs = layout.glyphRuns();
    }
    shaped_.insert(key, s);
    return *s;
}

const QString& PagePainter::elided(int font, const QString& text, double width) {
    QString key;
    key.reserve(text.size() + 1);
    key += QChar(char16_t(font + 1));
    key += text;
    Shaped* s = elided_.object(key);
    if (!s) {
        s = new Shaped;
        elided_.insert(key, s);
    }
    if (s->elidedFor != width) {
        s->elided = metrics_[size_t(font)].elidedText(text, Qt::ElideRight, width);
        s->elidedFor = width;
    }
    return s->elided;
}

namespace {
// The part of a cell its text may take: it never runs into its neighbour.
QRectF textCell(const DrawOp& op) {
    const QRectF r = scaled(op.rect);
    return r.width() > 4 * kCellInset ? r.adjusted(kCellInset, 0, -kCellInset, 0) : r;
}
} // namespace

PagePainter::Shaped* PagePainter::place(int font, int align, const QRectF& cell, const QString& text,
                                        QPointF* at, bool* cut) {
    Shaped* s = &shaped(font, text);
    // What does not fit is cut short with an ellipsis.
    const bool wide = s->width > cell.width();
    if (cut) *cut = wide;
    if (wide) {
        const QString shown = elided(font, text, cell.width()); // a copy: the next look-up may drop it
        if (shown.isEmpty()) return nullptr;
        s = &shaped(font, shown);
        align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
    // The shaped line placed in the cell as QPainter::drawText(rect, align, text) places it.
    double x = cell.x(), y = cell.y();
    if (align & Qt::AlignRight)
        x += cell.width() - s->advance;
    else if (align & Qt::AlignHCenter)
        x += (cell.width() - s->advance) / 2;
    if (align & Qt::AlignBottom)
        y += cell.height() - s->height;
    else if (align & Qt::AlignVCenter)
        y += (cell.height() - s->height) / 2;
    *at = QPointF(x, y);
    return s;
}

// A tab or a carriage return shows as a space, as QPainter::drawText shows it in a
// rectangle: a cell has no tab stops of its own.
QString PagePainter::textOf(const DrawOp& op) const {
    QString s = op.text;
    if (op.pageCount) s.replace(QStringLiteral("{PageCount}"), total_);
    const auto blank = [](QChar c) { return c == QLatin1Char('\t') || c == QLatin1Char('\r'); };
    if (std::any_of(s.cbegin(), s.cend(), blank))
        std::replace_if(s.begin(), s.end(), blank, QLatin1Char(' '));
    return s;
}

void PagePainter::drawText(QPainter& p, const DrawOp& op, const QString& text) {
    eachLine(op, text, [&p, this, &op](const Shaped* s, QPointF at, bool) {
        if (!s) return;
        if (s->plain) {
            // Whole hundredths of a millimetre: far below what shows, and a PDF writes
            // whole numbers much shorter than fractions.
            Pending& out = pending_[size_t(op.font)];
            const double y = std::round(at.y() + s->baseline);
            for (size_t i = 0; i < s->glyphs.size(); ++i) {
                out.glyphs.append(s->glyphs[i]);
                out.positions.append(QPointF(std::round(at.x() + s->xs[i]), y));
            }
            return;
        }
        flush(p); // drawn in order with what went before
        for (const QGlyphRun& run : s->runs)
            p.drawGlyphRun(at, run);
    });
}

template <class F> void PagePainter::eachLine(const DrawOp& op, const QString& text, F&& f) {
    if (text.isEmpty()) return;
    const QRectF cell = textCell(op);
    if (!text.contains(QLatin1Char('\n'))) { // one line, the most of cells
        QPointF at;
        bool cut = false;
        const Shaped* s = place(op.font, op.align, cell, text, &at, &cut);
        f(s, at, cut);
        return;
    }
    // Lines of their own, the block placed in the cell as a whole, each line aligned in it.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const double height = lines.size() > 1 ? metrics_[op.font].height() : 0;
    double top = cell.y();
    if (lines.size() > 1) {
        const double block = height * double(lines.size());
        if (op.align & Qt::AlignBottom)
            top += cell.height() - block;
        else if (op.align & Qt::AlignVCenter)
            top += (cell.height() - block) / 2;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QRectF row =
            lines.size() > 1 ? QRectF(cell.x(), top + double(i) * height, cell.width(), height) : cell;
        const int align = lines.size() > 1 ? (op.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop : op.align;
        QPointF at;
        bool cut = false;
        const Shaped* s = place(op.font, align, row, lines[i], &at, &cut);
        f(s, at, cut);
    }
}

void PagePainter::drawText(PdfFile& pdf, const DrawOp& op, const QString& text) {
    eachLine(op, text, [&pdf, this, &op](const Shaped* s, QPointF at, bool) {
        if (!s) return;
        if (s->plain) {
            pdf.glyphs(rawFonts_[size_t(op.font)], s->glyphs.data(), s->xs.data(),
                       qsizetype(s->glyphs.size()), QPointF(at.x(), at.y() + s->baseline));
            return;
        }
        for (const QGlyphRun& run : s->runs)
            pdf.glyphs(run.rawFont(), run.glyphIndexes(), run.positions(), at);
    });
}

std::optional<PagePainter::Placed> PagePainter::placed(const DrawOp& op) {
    if (op.kind != DrawOp::Kind::Text) return std::nullopt;
    std::optional<Placed> out;
    bool inked = false;
    eachLine(op, textOf(op), [&](const Shaped* s, QPointF at, bool cut) {
        if (!out) out.emplace();
        out->cut = out->cut || cut;
        if (!s) return; // not even an ellipsis fits
        const QRectF line(at.x() / kUnits, at.y() / kUnits, s->advance / kUnits, s->height / kUnits);
        out->ink = inked ? out->ink.united(line) : line;
        inked = true;
    });
    return out;
}

void PagePainter::flush(QPainter& p) {
    for (size_t f = 0; f < pending_.size(); ++f) {
        Pending& out = pending_[f];
        if (out.glyphs.isEmpty()) continue;
        QGlyphRun run;
        run.setRawFont(rawFonts_[f]);
        run.setGlyphIndexes(out.glyphs);
        run.setPositions(out.positions);
        p.drawGlyphRun(QPointF(0, 0), run);
        out.glyphs.clear();
        out.positions.clear();
    }
}

void PagePainter::paint(QPainter& p, const PageOps& page, double pxPerMm) {
    p.save();
    p.scale(pxPerMm / kUnits, pxPerMm / kUnits);
    QPen pen(Qt::black);
    pen.setWidthF(0.2 * kUnits);
    p.setPen(pen);
    int current = -1;
    for (const DrawOp& op : page) {
        switch (op.kind) {
        case DrawOp::Kind::Text: {
            if (op.font != current) {
                current = op.font;
                p.setFont(fonts_[op.font]);
            }
            drawText(p, op, textOf(op));
            continue;
        }
        case DrawOp::Kind::Line: {
            flush(p); // shapes over the text before them, as laid out
            const QRectF r = scaled(op.rect);
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case DrawOp::Kind::Box:
            flush(p);
            p.drawRect(scaled(op.rect));
            break;
        case DrawOp::Kind::Bar:
            flush(p);
            p.fillRect(scaled(op.rect), QColor(90, 110, 160));
            break;
        }
    }
    flush(p);
    p.restore();
}

void PagePainter::paint(PdfFile& pdf, const PageOps& page) {
    const double pen = 0.2 * kUnits;
    for (const DrawOp& op : page) {
        switch (op.kind) {
        case DrawOp::Kind::Text:
            if (op.pageCount && later_)
                later_->emplace_back(pdf.placeLater(), op);
            else
                drawText(pdf, op, textOf(op));
            break;
        case DrawOp::Kind::Line: {
            const QRectF r = scaled(op.rect);
            pdf.line(r.topLeft(), r.bottomRight(), pen);
            break;
        }
        case DrawOp::Kind::Box:
            pdf.box(scaled(op.rect), pen);
            break;
        case DrawOp::Kind::Bar:
            pdf.fill(scaled(op.rect), QColor(90, 110, 160));
            break;
        }
    }
}

void PagePainter::drawLater(PdfFile& pdf, int pageCount) {
    setPageCount(pageCount);
    if (!later_) return;
    for (const auto& [k, op] : *later_) {
        pdf.beginLater(k);
        drawText(pdf, op, textOf(op));
        pdf.endLater();
    }
    later_->clear();
}

} // namespace reports

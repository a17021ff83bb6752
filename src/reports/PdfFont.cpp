// A TrueType font's tables as the PDF writer reads them: its glyphs' outlines and
// widths, its measures, and the character each glyph draws.
#include "reports/private/PdfFont_p.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cmath>

namespace reports::detail {

FontFace::FontFace(const QRawFont& f) {
    for (const QChar c : f.familyName() + QLatin1Char('-') + f.styleName())
        if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('-')) name += char(c.unicode());
    if (name.empty() || name.size() > 100) name = "Font";
    head = f.fontTable("head");
    hhea = f.fontTable("hhea");
    maxp = f.fontTable("maxp");
    hmtx = f.fontTable("hmtx");
    glyf = f.fontTable("glyf");
    const QByteArray locaTable = f.fontTable("loca");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || glyf.isEmpty()) return;
    upem = u16(head, 18);
    glyphCount = u16(maxp, 4);
    if (upem == 0 || glyphCount == 0) return;
    const bool longOffsets = s16(head, 50) == 1;
    loca.resize(size_t(glyphCount) + 1);
    for (int g = 0; g <= glyphCount; ++g)
        loca[size_t(g)] =
            longOffsets ? u32(locaTable, qsizetype(g) * 4) : quint32(u16(locaTable, qsizetype(g) * 2)) * 2;
    const int metrics = std::max(1, int(u16(hhea, 34)));
    widths.resize(size_t(glyphCount));
    for (int g = 0; g < glyphCount; ++g) {
        const int adv = u16(hmtx, qsizetype(std::min(g, metrics - 1)) * 4);
        widths[size_t(g)] = int(std::lround(adv * 1000.0 / upem));
    }
    auto scaled = [this](int v) { return int(std::lround(v * 1000.0 / upem)); };
    for (int i = 0; i < 4; ++i)
        bbox[i] = scaled(s16(head, 36 + 2 * i));
    ascent = scaled(s16(hhea, 4));
    descent = scaled(s16(hhea, 6));
    cvt = f.fontTable("cvt ");
    fpgm = f.fontTable("fpgm");
    prep = f.fontTable("prep");
    unicode.assign(size_t(glyphCount), 0);
    readCmap(f.fontTable("cmap"));
    outlines = true;
}

// Which character each glyph draws, for the text a reader copies out of the file.
void FontFace::readCmap(const QByteArray& cmap) {
    qsizetype best = -1;
    int bestRank = 0;
    for (int i = 0, n = u16(cmap, 2); i < n; ++i) {
        const qsizetype rec = 4 + qsizetype(i) * 8;
        const int platform = u16(cmap, rec), encoding = u16(cmap, rec + 2);
        const qsizetype at = u32(cmap, rec + 4);
        const int format = u16(cmap, at);
        int rank = 0;
        if (platform == 3 && encoding == 10 && format == 12)
            rank = 4;
        else if (platform == 0 && format == 12)
            rank = 3;
        else if (platform == 3 && encoding == 1 && format == 4)
            rank = 2;
        else if (platform == 0 && format == 4)
            rank = 1;
        if (rank > bestRank) {
            bestRank = rank;
            best = at;
        }
    }
    if (best < 0) return;
    auto take = [this](char32_t c, quint32 g) {
        if (g > 0 && g < unicode.size() && (unicode[g] == 0 || c < unicode[g])) unicode[g] = c;
    };
    if (u16(cmap, best) == 12) {
        const quint32 groups = std::min<quint32>(u32(cmap, best + 12), 0x20000);
        for (quint32 i = 0; i < groups; ++i) {
            const qsizetype at = best + 16 + qsizetype(i) * 12;
            const quint32 first = u32(cmap, at), last = std::min<quint32>(u32(cmap, at + 4), 0x10FFFF);
            const quint32 glyph = u32(cmap, at + 8);
            for (quint32 c = first; c <= last && c - first < 0x10000; ++c)
                take(char32_t(c), glyph + (c - first));
        }
        return;
    }
    const int segX2 = u16(cmap, best + 6);
    const qsizetype ends = best + 14, starts = ends + segX2 + 2, deltas = starts + segX2,
                    ranges = deltas + segX2;
    for (int s = 0; s < segX2; s += 2) {
        const quint32 end = u16(cmap, ends + s), start = u16(cmap, starts + s);
        const quint16 delta = u16(cmap, deltas + s);
        const quint16 range = u16(cmap, ranges + s);
        for (quint32 c = start; c <= end && c < 0xFFFF; ++c) {
            quint32 g;
            if (range == 0) {
                g = (c + delta) & 0xFFFF;
            } else {
                g = u16(cmap, ranges + s + range + qsizetype(c - start) * 2);
                if (g != 0) g = (g + delta) & 0xFFFF;
            }
            take(char32_t(c), g);
        }
    }
}

std::shared_ptr<const FontFace> fontFace(const QRawFont& f) {
    static QMutex lock;
    static QHash<QString, std::shared_ptr<const FontFace>> faces;
    const QString key = f.familyName() + QLatin1Char('|') + f.styleName() + QLatin1Char('|') +
                        QString::number(f.weight()) + QLatin1Char('|') + QString::number(int(f.style()));
    QMutexLocker hold(&lock);
    auto& slot = faces[key];
    if (!slot) slot = std::make_shared<const FontFace>(f);
    return slot;
}

} // namespace reports::detail

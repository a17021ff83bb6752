#pragma once
// Private to the reports library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_REPORTS
#error "reports/private/PdfFont_p.h is private to its library"
#endif
// The TrueType fonts a PDF file embeds: a font's tables as the writer reads them,
// once per process, and the subset of them that holds only the glyphs a file used.
#include <QByteArray>
#include <QRawFont>
#include <memory>
#include <string>
#include <vector>

namespace reports::detail {

// Big-endian numbers of a font's tables; 0 for one that would run past the end.
inline quint16 u16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size()) return 0;
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}
inline qint16 s16(const QByteArray& b, qsizetype at) {
    return qint16(u16(b, at));
}
inline quint32 u32(const QByteArray& b, qsizetype at) {
    return (quint32(u16(b, at)) << 16) | u16(b, at + 2);
}

// The tables of one TrueType face that a file embeds, and what the writer reads from them.
struct FontFace {
    bool outlines = false; // TrueType outlines (a glyf table), which can be embedded
    int upem = 1000;
    int glyphCount = 0;
    QByteArray head, hhea, maxp, hmtx, cvt, fpgm, prep, glyf;
    std::vector<quint32> loca;     // glyphCount + 1 offsets into glyf
    std::vector<int> widths;       // per glyph, in thousandths of the em
    std::vector<char32_t> unicode; // per glyph, the lowest character that maps to it (0: none)
    int bbox[4] = {0, 0, 1000, 1000};
    int ascent = 800, descent = -200;
    std::string name; // without blanks, as a PDF name

    explicit FontFace(const QRawFont& f);
    QByteArray glyph(quint32 g) const {
        if (g + 1 >= loca.size() || loca[g + 1] <= loca[g] || loca[g + 1] > quint32(glyf.size())) return {};
        return QByteArray::fromRawData(glyf.constData() + loca[g], qsizetype(loca[g + 1] - loca[g]));
    }

private:
    void readCmap(const QByteArray& cmap);
};

// A font's tables, read once: the same faces serve every report of the session.
std::shared_ptr<const FontFace> fontFace(const QRawFont& f);

// A TrueType font holding only the glyphs a file uses (and the parts of composite
// glyphs); the others are left empty so that glyph numbers stay as they are.
// keep: per glyph, whether the file uses it; todo: the glyphs it uses.
std::string subsetFont(const FontFace& f, std::vector<bool> keep, std::vector<quint32> todo);

} // namespace reports::detail

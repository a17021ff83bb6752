// A font as a PDF file embeds it: a TrueType font of only the glyphs the file used,
// its descriptor and widths, and the characters of its glyphs, so that the text can
// be searched and copied.
#include "reports/private/PdfFile_p.h"
#include "reports/private/PdfFont_p.h"

#include <algorithm>
#include <cstdio>

namespace reports {

namespace detail {

namespace {

void put16(std::string& s, quint32 v) {
    s += char((v >> 8) & 0xff);
    s += char(v & 0xff);
}
void put32(std::string& s, quint32 v) {
    put16(s, v >> 16);
    put16(s, v & 0xffff);
}

quint32 checksum(const std::string& t) {
    quint32 sum = 0;
    for (size_t i = 0; i < t.size(); i += 4) {
        quint32 v = 0;
        for (size_t k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < t.size() ? uchar(t[i + k]) : 0);
        sum += v;
    }
    return sum;
}

// What a reader copies for a glyph, in UTF-16: its character, or the letters of a ligature
// that the font maps to its presentation form (the font's "fi" glyph, U+FB01, copies as
// "fi"), so that a word reads back the same whether its letters were joined or not.
void putCopied(std::string& cmap, char32_t c) {
    const QString text = c >= 0xFB00 && c <= 0xFB4F && QChar::decompositionTag(c) == QChar::Compat
                             ? QChar::decomposition(c)
                             : QString::fromUcs4(&c, 1);
    for (const QChar u : text)
        putHex4(cmap, u.unicode());
}

} // namespace

std::string subsetFont(const FontFace& f, std::vector<bool> keep, std::vector<quint32> todo) {
    keep[0] = true;
    todo.push_back(0);
    quint32 glyphs = 1; // the font ends at the highest glyph kept
    while (!todo.empty()) {
        const quint32 g = todo.back();
        todo.pop_back();
        if (g < quint32(f.glyphCount)) glyphs = std::max(glyphs, g + 1);
        const QByteArray glyph = f.glyph(g);
        if (glyph.size() < 10 || s16(glyph, 0) >= 0) continue;
        qsizetype at = 10;
        for (;;) {
            const quint16 flags = u16(glyph, at), part = u16(glyph, at + 2);
            if (at + 4 > glyph.size()) break;
            if (part < keep.size() && !keep[part]) {
                keep[part] = true;
                todo.push_back(part);
            }
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20)) break;
        }
    }
    // The font ends at the highest glyph kept: text in Latin letters uses about
    // the first hundred of thousands, and the tables of every glyph (offsets,
    // metrics) would be most of what the file compresses. The glyphs left empty
    // get zero metrics, which cost the compressor next to nothing.
    std::string glyf, loca;
    loca.reserve(size_t(glyphs + 1) * 4);
    for (quint32 g = 0; g < glyphs; ++g) {
        put32(loca, quint32(glyf.size()));
        if (!keep[g]) continue;
        const QByteArray glyph = f.glyph(g);
        glyf.append(glyph.constData(), size_t(glyph.size()));
        while (glyf.size() % 4)
            glyf += '\0';
    }
    put32(loca, quint32(glyf.size()));
    const quint32 origLong = std::max(1, int(u16(f.hhea, 34)));
    const quint32 longMetrics = std::min(glyphs, origLong);
    std::string hmtx;
    hmtx.reserve(size_t(longMetrics) * 4 + size_t(glyphs - longMetrics) * 2);
    for (quint32 g = 0; g < glyphs; ++g) {
        const bool shown = keep[g];
        if (g < longMetrics) {
            put16(hmtx, shown ? u16(f.hmtx, qsizetype(g) * 4) : 0);
            put16(hmtx, shown ? u16(f.hmtx, qsizetype(g) * 4 + 2) : 0);
        } else {
            // Past the long metrics a glyph has its left side bearing only.
            put16(hmtx, shown ? u16(f.hmtx, qsizetype(origLong) * 4 + qsizetype(g - origLong) * 2) : 0);
        }
    }
    std::string head(f.head.constData(), size_t(f.head.size()));
    for (int i = 8; i < 12; ++i)
        head[size_t(i)] = 0; // checkSumAdjustment
    head[50] = 0;
    head[51] = 1; // long offsets
    auto bytes = [](const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); };
    std::string hhea = bytes(f.hhea), maxp = bytes(f.maxp);
    hhea[34] = char(longMetrics >> 8);
    hhea[35] = char(longMetrics & 0xff);
    maxp[4] = char(glyphs >> 8);
    maxp[5] = char(glyphs & 0xff);
    const std::vector<std::pair<const char*, std::string>> tables = {
        {"cvt ", bytes(f.cvt)}, {"fpgm", bytes(f.fpgm)}, {"glyf", glyf},
        {"head", head},         {"hhea", hhea},          {"hmtx", hmtx},
        {"loca", loca},         {"maxp", maxp},          {"prep", bytes(f.prep)}};
    int count = 0;
    for (const auto& t : tables)
        count += t.second.empty() ? 0 : 1;
    int power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    std::string out;
    put32(out, 0x00010000);
    put16(out, quint32(count));
    put16(out, quint32(power * 16));
    put16(out, quint32(log));
    put16(out, quint32(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    for (const auto& t : tables) {
        if (t.second.empty()) continue;
        out.append(t.first, 4);
        put32(out, checksum(t.second));
        put32(out, offset);
        put32(out, quint32(t.second.size()));
        offset += (quint32(t.second.size()) + 3) & ~3u;
    }
    for (const auto& t : tables) {
        if (t.second.empty()) continue;
        out += t.second;
        while (out.size() % 4)
            out += '\0';
    }
    return out;
}

} // namespace detail

using namespace detail;

void PdfFile::writeFace(const UsedFace& u, int index, int type0Id) {
    const FontFace& f = *u.face;
    std::string name = "RRZ";
    name += char('A' + index / 676 % 26);
    name += char('A' + index / 26 % 26);
    name += char('A' + index % 26);
    name += '+' + f.name;

    const int file = newObject(), descriptor = newObject(), cid = newObject(), toUnicode = newObject();
    std::vector<quint32> used = u.list; // the glyphs in their order
    std::sort(used.begin(), used.end());
    const std::string font = subsetFont(f, u.used, used);
    // Stored as it is: outlines shrink by less than a third, and compressing them
    // took longer than the rest of a short report.
    writeStream(file, " /Length1 " + std::to_string(font.size()),
                QByteArray::fromRawData(font.data(), qsizetype(font.size())), false);

    char buf[400];
    int n = std::snprintf(
        buf, sizeof buf,
        "<< /Type /FontDescriptor /FontName /%s /Flags 4 /FontBBox [%d %d %d %d] /ItalicAngle 0 "
        "/Ascent %d /Descent %d /CapHeight %d /StemV 80 /FontFile2 %d 0 R >>\nendobj\n",
        name.c_str(), f.bbox[0], f.bbox[1], f.bbox[2], f.bbox[3], f.ascent, f.descent, f.ascent, file);
    beginObject(descriptor);
    writeRaw(buf, size_t(n));

    std::string widths = "[";
    for (size_t i = 0; i < used.size();) {
        widths += std::to_string(used[i]) + " [";
        // A run of consecutive glyphs shares its first number.
        for (quint32 next = used[i]; i < used.size() && used[i] == next; ++i, ++next)
            widths += std::to_string(f.widths[used[i]]) + ' ';
        widths += "]\n";
    }
    widths += ']';
    beginObject(cid);
    writeRaw("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
             std::to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>\nendobj\n");

    std::vector<std::pair<quint32, char32_t>> chars;
    for (const quint32 g : used)
        if (f.unicode[g]) chars.emplace_back(g, f.unicode[g]);
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t i = 0; i < chars.size(); i += 100) {
        const size_t m = std::min<size_t>(100, chars.size() - i);
        cmap += std::to_string(m) + " beginbfchar\n";
        for (size_t k = i; k < i + m; ++k) {
            cmap += '<';
            putHex4(cmap, chars[k].first);
            cmap += "> <";
            putCopied(cmap, chars[k].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, {}, QByteArray::fromRawData(cmap.data(), qsizetype(cmap.size())), true);

    beginObject(type0Id);
    writeRaw("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
             " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cid) + " 0 R] /ToUnicode " +
             std::to_string(toUnicode) + " 0 R >>\nendobj\n");
}

} // namespace reports

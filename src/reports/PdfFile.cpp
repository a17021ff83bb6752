#include "reports/private/PdfFile_p.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <zlib.h>

namespace reports {

// ---------------------------------------------------------------- font tables

namespace {

quint16 u16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size()) return 0;
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}
qint16 s16(const QByteArray& b, qsizetype at) {
    return qint16(u16(b, at));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return (quint32(u16(b, at)) << 16) | u16(b, at + 2);
}

void put16(std::string& s, quint32 v) {
    s += char((v >> 8) & 0xff);
    s += char(v & 0xff);
}
void put32(std::string& s, quint32 v) {
    put16(s, v >> 16);
    put16(s, v & 0xffff);
}

} // namespace

struct PdfFile::Face {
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

    explicit Face(const QRawFont& f);
    QByteArray glyph(quint32 g) const {
        if (g + 1 >= loca.size() || loca[g + 1] <= loca[g] || loca[g + 1] > quint32(glyf.size())) return {};
        return QByteArray::fromRawData(glyf.constData() + loca[g], qsizetype(loca[g + 1] - loca[g]));
    }

private:
    void readCmap(const QByteArray& cmap);
};

PdfFile::Face::Face(const QRawFont& f) {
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
void PdfFile::Face::readCmap(const QByteArray& cmap) {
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

namespace {

// Fonts are read once: the same faces serve every report of the session.
std::shared_ptr<const PdfFile::Face> faceFor(const QRawFont& f) {
    static QMutex lock;
    static QHash<QString, std::shared_ptr<const PdfFile::Face>> faces;
    const QString key = f.familyName() + QLatin1Char('|') + f.styleName() + QLatin1Char('|') +
                        QString::number(f.weight()) + QLatin1Char('|') + QString::number(int(f.style()));
    QMutexLocker hold(&lock);
    auto& slot = faces[key];
    if (!slot) slot = std::make_shared<const PdfFile::Face>(f);
    return slot;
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

// A TrueType font holding only the glyphs a file uses (and the parts of composite
// glyphs); the others are left empty so that glyph numbers stay as they are.
// keep: per glyph, whether the file uses it; todo: the glyphs it uses.
std::string subsetFont(const PdfFile::Face& f, std::vector<bool> keep, std::vector<quint32> todo) {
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

void putHex4(std::string& s, quint32 v) {
    static const char digits[] = "0123456789ABCDEF";
    s += digits[(v >> 12) & 0xf];
    s += digits[(v >> 8) & 0xf];
    s += digits[(v >> 4) & 0xf];
    s += digits[v & 0xf];
}

// A text string as PDF writes any text: UTF-16 with its byte-order mark, in hex.
std::string textString(const QString& s) {
    std::string out = "<FEFF";
    for (const QChar c : s)
        putHex4(out, c.unicode());
    return out + ">";
}

// A number with a fixed count of decimals, whatever the user's locale: a PDF
// always writes a point.
std::string fixed(double v, int decimals) {
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, size_t(r.ptr - buf));
}

} // namespace

// ---------------------------------------------------------------- the file

PdfFile::PdfFile(QString path) : path_(std::move(path)), file_(path_) {}

PdfFile::~PdfFile() {
    if (finished_ || !file_.isOpen()) return;
    file_.close();
    QFile::remove(path_);
}

bool PdfFile::open(QString* error) {
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("The PDF file cannot be written:\n%1").arg(path_);
        return false;
    }
    offsets_.assign(5, 0); // 1 catalogue, 2 page tree, 3 resources, 4 document information
    writeRaw(std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
    return true;
}

void PdfFile::setInfo(const QString& title, const QString& creator) {
    title_ = title;
    creator_ = creator;
}

void PdfFile::putInt(long long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    page_.append(buf, size_t(r.ptr - buf));
}

// One decimal: a tenth of a hundredth of a millimetre is far below what shows.
void PdfFile::putNumber(double v) {
    long long t = std::llround(v * 10);
    if (t < 0) {
        page_ += '-';
        t = -t;
    }
    putInt(t / 10);
    if (t % 10) {
        page_ += '.';
        page_ += char('0' + t % 10);
    }
}

void PdfFile::beginPage(QSizeF mm) {
    page_.clear();
    pageMm_ = mm;
    inText_ = false;
    textFace_ = -1;
    textSize_ = 0;
    penWidth_ = -1;
    // Hundredths of a millimetre, y downwards from the top left corner, as laid out;
    // square line ends and bevelled corners, as the screen draws them.
    page_ += "0.028346457 0 0 -0.028346457 0 ";
    putNumber(mm.height() * 72 / 25.4);
    page_ += " cm\n2 J 2 j\n";
}

void PdfFile::closeText() {
    if (!inText_) return;
    page_ += "ET\n";
    inText_ = false;
    textFace_ = -1;
}

void PdfFile::setPen(double width) {
    closeText();
    if (width == penWidth_) return;
    penWidth_ = width;
    putNumber(width);
    page_ += " w\n";
}

int PdfFile::faceOf(const QRawFont& font) {
    if (lastFace_ >= 0 && faces_[size_t(lastFace_)].raw == font) return lastFace_;
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].raw == font) return lastFace_ = int(i);
    const std::shared_ptr<const Face> face = faceFor(font);
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].face == face) {
            faces_[i].raw = font; // the same face at another size
            return lastFace_ = int(i);
        }
    UsedFace u;
    u.face = face;
    u.used.assign(size_t(face->glyphCount), false);
    u.raw = font;
    faces_.push_back(std::move(u));
    fontIds_.push_back(face->outlines ? newObject() : 0);
    return lastFace_ = int(faces_.size() - 1);
}

void PdfFile::glyphs(const QRawFont& font, const QList<quint32>& ids, const QList<QPointF>& positions,
                     QPointF at) {
    putGlyphs(font, ids.constData(), std::min(ids.size(), positions.size()),
              [&](qsizetype i) { return at + positions[i]; });
}

void PdfFile::glyphs(const QRawFont& font, const quint32* ids, const double* xs, qsizetype n, QPointF at) {
    putGlyphs(font, ids, n, [&](qsizetype i) { return QPointF(at.x() + xs[i], at.y()); });
}

template <class Pos> void PdfFile::putGlyphs(const QRawFont& font, const quint32* ids, qsizetype n, Pos pos) {
    if (n <= 0) return;
    const int f = faceOf(font);
    UsedFace& u = faces_[size_t(f)];
    const Face& face = *u.face;
    if (!face.outlines) { // a font that cannot be embedded: its glyphs as shapes
        closeText();
        for (qsizetype i = 0; i < n; ++i)
            outline(font, ids[i], pos(i));
        return;
    }
    const double size = font.pixelSize();
    if (!inText_) {
        page_ += "BT\n";
        inText_ = true;
        lineSet_ = false;
    }
    if (f != textFace_ || size != textSize_) {
        page_ += "/F";
        putInt(f);
        page_ += ' ';
        putNumber(size);
        page_ += " Tf\n";
        textFace_ = f;
        textSize_ = size;
    }
    // One array per line of glyphs; a glyph stands where the font's own advance
    // takes the one before it, unless it is moved (kerning, hinted advances). The
    // first line of a text object sets the text matrix (y downwards, as laid out),
    // each later one moves from the line before. Each glyph is its two bytes in a
    // string, the three the string syntax gives meaning to and the line ends escaped.
    double penX = 0, penY = 0;
    bool open = false;
    const double perUnit = size / 1000;
    auto putByte = [this](quint32 b) {
        switch (b) {
        case '(':
        case ')':
        case '\\':
            page_ += '\\';
            page_ += char(b);
            break;
        case '\r':
            page_ += "\\r";
            break;
        case '\n':
            page_ += "\\n";
            break;
        default:
            page_ += char(b);
        }
    };
    for (qsizetype i = 0; i < n; ++i) {
        quint32 g = ids[i];
        if (g >= quint32(face.glyphCount)) g = 0;
        const QPointF p = pos(i);
        const double x = p.x(), y = p.y();
        const double off = x - penX;
        if (!open || std::abs(y - penY) > 0.05 || std::abs(off) > size) {
            if (open) page_ += ")] TJ\n";
            // Where the line starts as the file reads it: numbers are written to a tenth,
            // and each move adds to the start before it.
            auto tenths = [](double v) { return double(std::llround(v * 10)) / 10; };
            if (lineSet_) {
                const double dx = tenths(x - lineX_), dy = tenths(lineY_ - y);
                putNumbers({dx, dy}, "Td [(");
                lineX_ += dx;
                lineY_ -= dy;
            } else {
                page_ += "1 0 0 -1 ";
                putNumbers({x, y}, "Tm [(");
                lineX_ = tenths(x);
                lineY_ = tenths(y);
                lineSet_ = true;
            }
            penX = x;
            penY = y;
            open = true;
        } else if (std::abs(off) > 1.0) {
            const long long move = std::llround(-off * 1000 / size);
            if (move != 0) {
                page_ += ')';
                putInt(move);
                page_ += '(';
                penX -= double(move) * perUnit;
            }
        }
        putByte(g >> 8);
        putByte(g & 0xff);
        penX += face.widths[g] * perUnit;
        if (!u.used[g]) {
            u.used[g] = true;
            u.list.push_back(g);
        }
    }
    page_ += ")] TJ\n";
}

void PdfFile::outline(const QRawFont& font, quint32 glyph, QPointF at) {
    const QPainterPath path = font.pathForGlyph(glyph).translated(at);
    if (path.isEmpty()) return;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A curve is its first control point, then two data elements: the second
        // control point and where it ends.
        const bool ends =
            e.type == QPainterPath::CurveToDataElement &&
            (i + 1 == path.elementCount() || path.elementAt(i + 1).type != QPainterPath::CurveToDataElement);
        putNumbers({e.x, e.y}, e.type == QPainterPath::MoveToElement   ? "m\n"
                               : e.type == QPainterPath::LineToElement ? "l\n"
                               : ends                                  ? "c\n"
                                                                       : "");
    }
    page_ += "f\n";
}

void PdfFile::putNumbers(std::initializer_list<double> values, const char* op) {
    for (const double v : values) {
        putNumber(v);
        page_ += ' ';
    }
    page_ += op;
}

void PdfFile::line(QPointF from, QPointF to, double width) {
    setPen(width);
    putNumbers({from.x(), from.y()}, "m ");
    putNumbers({to.x(), to.y()}, "l S\n");
}

void PdfFile::box(const QRectF& r, double width) {
    setPen(width);
    putNumbers({r.x(), r.y(), r.width(), r.height()}, "re S\n");
}

void PdfFile::fill(const QRectF& r, const QColor& c) {
    closeText();
    page_ += "q " + fixed(c.redF(), 3) + ' ' + fixed(c.greenF(), 3) + ' ' + fixed(c.blueF(), 3) + " rg ";
    putNumbers({r.x(), r.y(), r.width(), r.height()}, "re f Q\n");
}

void PdfFile::endPage() {
    closeText();
    const int content = newObject();
    const int page = newObject();
    writeStream(content, {}, QByteArray::fromRawData(page_.data(), qsizetype(page_.size())), true);
    page_.clear();
    beginObject(page);
    writeRaw("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + fixed(pageMm_.width() * 72 / 25.4, 2) + ' ' +
             fixed(pageMm_.height() * 72 / 25.4, 2) + "] /Resources 3 0 R /Contents " +
             std::to_string(content) + " 0 R >>\nendobj\n");
    pages_.push_back(page);
}

int PdfFile::placeLater() {
    closeText();
    const int k = int(later_.size());
    later_.push_back({newObject(), pageMm_, false});
    page_ += "/L";
    putInt(k);
    page_ += " Do\n";
    return k;
}

void PdfFile::beginLater(int later) {
    drawingLater_ = later;
    page_.clear();
    inText_ = false;
    textFace_ = -1;
    textSize_ = 0;
    penWidth_ = -1;
}

void PdfFile::endLater() {
    closeText();
    if (drawingLater_ < 0 || size_t(drawingLater_) >= later_.size()) return;
    Later& l = later_[size_t(drawingLater_)];
    l.drawn = true;
    // In the page's own units (the page set them before it drew the form), on the page's area.
    writeStream(l.id,
                " /Type /XObject /Subtype /Form /BBox [0 0 " +
                    std::to_string(std::lround(l.pageMm.width() * 100)) + ' ' +
                    std::to_string(std::lround(l.pageMm.height() * 100)) + "] /Resources 3 0 R",
                QByteArray::fromRawData(page_.data(), qsizetype(page_.size())), false);
    page_.clear();
    drawingLater_ = -1;
}

int PdfFile::newObject() {
    offsets_.push_back(0);
    return int(offsets_.size() - 1);
}

void PdfFile::beginObject(int id) {
    offsets_[size_t(id)] = offset_;
    writeRaw(std::to_string(id) + " 0 obj\n");
}

namespace {

// One compressor for every stream a thread writes: setting one up takes and
// clears a quarter of a megabyte, more work than compressing a page or a font.
// The fastest level: pages of a long list are much alike, and the stronger
// levels take several times as long for a few per cent.
class Deflater {
public:
    ~Deflater() {
        if (ready_) deflateEnd(&z_);
    }
    // The zlib stream of `data` into `out`; false when zlib fails.
    bool pack(const QByteArray& data, std::string& out) {
        if (!ready_) {
            if (deflateInit(&z_, Z_BEST_SPEED) != Z_OK) return false;
            ready_ = true;
        } else if (deflateReset(&z_) != Z_OK) {
            return false;
        }
        out.resize(deflateBound(&z_, uLong(data.size())));
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z_.avail_in = uInt(data.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = uInt(out.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return false;
        out.resize(z_.total_out);
        return true;
    }

private:
    z_stream z_{};
    bool ready_ = false;
};

} // namespace

void PdfFile::writeStream(int id, const std::string& dict, const QByteArray& data, bool compress) {
    thread_local Deflater deflater;
    if (compress && !deflater.pack(data, packed_)) {
        failed_ = true;
        return;
    }
    const size_t length = compress ? packed_.size() : size_t(data.size());
    beginObject(id);
    writeRaw("<< /Length " + std::to_string(length) + (compress ? " /Filter /FlateDecode" : "") + dict +
             " >>\nstream\n");
    if (compress)
        writeRaw(packed_.data(), packed_.size());
    else
        writeRaw(data.constData(), size_t(data.size()));
    writeRaw(std::string("\nendstream\nendobj\n"));
}

void PdfFile::writeRaw(const char* s, size_t n) {
    out_.append(s, n);
    offset_ += qint64(n);
    if (out_.size() >= (1u << 20)) flushOut();
}

void PdfFile::flushOut() {
    if (out_.empty()) return;
    if (file_.write(out_.data(), qint64(out_.size())) != qint64(out_.size())) failed_ = true;
    out_.clear();
}

void PdfFile::writeFace(const UsedFace& u, int index, int type0Id) {
    const Face& f = *u.face;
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
            const char32_t c = chars[k].second;
            if (c > 0xFFFF) {
                putHex4(cmap, 0xD800 + ((c - 0x10000) >> 10));
                putHex4(cmap, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                putHex4(cmap, c);
            }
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

bool PdfFile::finish(QString* error) {
    if (pages_.empty()) { // a file always has a page
        beginPage(pageMm_.isEmpty() ? QSizeF(210, 297) : pageMm_);
        endPage();
    }
    std::string fonts;
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (!fontIds_[i]) continue;
        writeFace(faces_[i], int(i), fontIds_[i]);
        fonts += "/F" + std::to_string(i) + ' ' + std::to_string(fontIds_[i]) + " 0 R ";
    }
    for (size_t k = 0; k < later_.size(); ++k)
        if (!later_[k].drawn) { // never filled in: it shows nothing
            beginLater(int(k));
            endLater();
        }
    std::string forms;
    for (size_t k = 0; k < later_.size(); ++k)
        forms += "/L" + std::to_string(k) + ' ' + std::to_string(later_[k].id) + " 0 R\n";
    beginObject(3);
    writeRaw("<< /Font << " + fonts + ">> " +
             (forms.empty() ? std::string() : "/XObject << " + forms + ">> ") +
             "/ProcSet [/PDF /Text] >>\nendobj\n");
    std::string kids;
    for (const int p : pages_)
        kids += std::to_string(p) + " 0 R ";
    beginObject(2);
    writeRaw("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) +
             " >>\nendobj\n");
    beginObject(1);
    writeRaw(std::string("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"));
    beginObject(4);
    writeRaw("<< /Title " + textString(title_) + " /Creator " + textString(creator_) + " /CreationDate (D:" +
             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
             ") >>\nendobj\n");
    const qint64 xref = offset_;
    writeRaw("xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n");
    for (size_t i = 1; i < offsets_.size(); ++i) {
        char buf[24];
        const int n =
            std::snprintf(buf, sizeof buf, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
        writeRaw(buf, size_t(n));
    }
    writeRaw("trailer\n<< /Size " + std::to_string(offsets_.size()) +
             " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    flushOut();
    if (!file_.flush()) failed_ = true;
    file_.close();
    if (failed_ || file_.error() != QFileDevice::NoError) {
        if (error) *error = QStringLiteral("The PDF file cannot be written:\n%1").arg(path_);
        QFile::remove(path_);
        return false;
    }
    finished_ = true;
    return true;
}

} // namespace reports

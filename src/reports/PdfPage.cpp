// A page of a PDF file as it is drawn: text as glyphs of the embedded fonts, lines,
// boxes and filled rectangles, and the parts of it drawn once the file ends.
#include "reports/private/PdfFile_p.h"
#include "reports/private/PdfFont_p.h"

#include <QPainterPath>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace reports {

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
    const std::shared_ptr<const detail::FontFace> face = detail::fontFace(font);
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
    const detail::FontFace& face = *u.face;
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
    page_ += "q " + detail::pdfFixed(c.redF(), 3) + ' ' + detail::pdfFixed(c.greenF(), 3) + ' ' +
             detail::pdfFixed(c.blueF(), 3) + " rg ";
    putNumbers({r.x(), r.y(), r.width(), r.height()}, "re f Q\n");
}

void PdfFile::endPage() {
    closeText();
    const int content = newObject();
    const int page = newObject();
    writeStream(content, {}, QByteArray::fromRawData(page_.data(), qsizetype(page_.size())), true);
    page_.clear();
    beginObject(page);
    writeRaw("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
             detail::pdfFixed(pageMm_.width() * 72 / 25.4, 2) + ' ' +
             detail::pdfFixed(pageMm_.height() * 72 / 25.4, 2) + "] /Resources 3 0 R /Contents " +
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

} // namespace reports

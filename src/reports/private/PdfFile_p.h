#pragma once
// Private to the reports library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_REPORTS
#error "reports/private/PdfFile_p.h is private to its library"
#endif
// A PDF file written page by page, straight from laid-out pages: text as the
// glyphs of embedded TrueType fonts (only the glyphs the file uses, with their
// characters, so that the text can be searched and copied), lines, boxes and
// filled rectangles. Each page goes to the file when it ends, so memory does not
// grow with the pages. Coordinates are hundredths of a millimetre from the
// page's top left corner, as the report layout measures.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace reports {

namespace detail {
struct FontFace; // a font's tables (PdfFont_p.h)

// PDF syntax shared by the file's parts: a number with a fixed count of decimals,
// whatever the user's locale (a PDF always writes a point); four hex digits.
std::string pdfFixed(double v, int decimals);
void putHex4(std::string& s, quint32 v);
} // namespace detail

// The file's objects and streams are written in PdfFile.cpp, its pages in PdfPage.cpp,
// its fonts in PdfEmbeddedFont.cpp (from the tables PdfFont.cpp reads).
class PdfFile {
public:
    explicit PdfFile(QString path);
    ~PdfFile(); // a file not finished is removed
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // False (with the reason) when the file cannot be created.
    bool open(QString* error);
    void setInfo(const QString& title, const QString& creator);

    void beginPage(QSizeF mm);
    // Glyphs of one font at `at` plus each one's position (its baseline's left end).
    void glyphs(const QRawFont& font, const QList<quint32>& ids, const QList<QPointF>& positions, QPointF at);
    // n glyphs of one font on one baseline: `at` is the baseline's left end, xs each glyph's
    // distance from it.
    void glyphs(const QRawFont& font, const quint32* ids, const double* xs, qsizetype n, QPointF at);
    void line(QPointF from, QPointF to, double width);
    void box(const QRectF& r, double width);
    void fill(const QRectF& r, const QColor& c);
    void endPage();

    // A part of the page drawn only when the file is finished (a page count, not
    // known while the pages go out): its place on the page now, its content later,
    // between beginLater and endLater, before finish. Returns its number.
    int placeLater();
    void beginLater(int later);
    void endLater();

    // The fonts, the page tree and the cross-reference table; false (with the
    // reason) when the file could not be written, and the file is removed.
    bool finish(QString* error);

private:
    struct UsedFace {
        std::shared_ptr<const detail::FontFace> face;
        std::vector<bool> used;    // per glyph
        std::vector<quint32> list; // the glyphs used, in the order first used
        QRawFont raw;              // last seen with this face, for the quick match
    };
    int faceOf(const QRawFont& font);
    // The glyphs ids[0..n) of font, glyph i at pos(i).
    template <class Pos> void putGlyphs(const QRawFont& font, const quint32* ids, qsizetype n, Pos pos);
    void closeText();
    void setPen(double width);
    void putNumber(double v);
    void putInt(long long v);
    void putNumbers(std::initializer_list<double> values, const char* op); // "x y op"
    int newObject(); // its number; its offset is taken when written
    void beginObject(int id);
    void writeStream(int id, const std::string& dict, const QByteArray& data, bool compress);
    void writeRaw(const char* s, size_t n);
    void writeRaw(const std::string& s) { writeRaw(s.data(), s.size()); }
    void flushOut();
    void writeFace(const UsedFace& u, int index, int type0Id);
    void outline(const QRawFont& font, quint32 glyph, QPointF at);

    QString path_;
    QFile file_;
    bool failed_ = false;
    bool finished_ = false;
    QString title_, creator_;
    std::string out_;             // bytes waiting for the file
    std::string packed_;          // the stream being written, compressed
    qint64 offset_ = 0;           // bytes written so far, including out_
    std::vector<qint64> offsets_; // per object number (0 unused)
    std::vector<int> pages_;
    struct Later {
        int id;        // its object
        QSizeF pageMm; // the page it stands on
        bool drawn = false;
    };
    std::vector<Later> later_;
    int drawingLater_ = -1;
    std::vector<UsedFace> faces_;
    std::vector<int> fontIds_; // Type0 object per face, reserved when the face is first used
    // The page being drawn.
    std::string page_;
    QSizeF pageMm_;
    bool inText_ = false;
    bool lineSet_ = false; // the text object's line matrix is set: lines move from lineX_, lineY_
    double lineX_ = 0, lineY_ = 0;
    int textFace_ = -1;
    double textSize_ = 0;
    double penWidth_ = -1;
    int lastFace_ = -1;
};

} // namespace reports

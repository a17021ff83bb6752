// A PDF file as a whole: its objects and their streams, compressed as they are
// written, the page tree, the cross-reference table, and a file that is not
// finished removed again.
#include "reports/private/PdfFile_p.h"

#include <QDateTime>
#include <charconv>
#include <cstdio>
#include <zlib.h>

namespace reports {

namespace detail {

void putHex4(std::string& s, quint32 v) {
    static const char digits[] = "0123456789ABCDEF";
    s += digits[(v >> 12) & 0xf];
    s += digits[(v >> 8) & 0xf];
    s += digits[(v >> 4) & 0xf];
    s += digits[v & 0xf];
}

// A number with a fixed count of decimals, whatever the user's locale: a PDF
// always writes a point.
std::string pdfFixed(double v, int decimals) {
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, size_t(r.ptr - buf));
}

} // namespace detail

namespace {

// A text string as PDF writes any text: UTF-16 with its byte-order mark, in hex.
std::string textString(const QString& s) {
    std::string out = "<FEFF";
    for (const QChar c : s)
        detail::putHex4(out, c.unicode());
    return out + ">";
}

} // namespace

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

#pragma once
// The dyeing-lot file OKA.TRA shared with the dyeing-machine system: records of
// ten lines back to back, each line ended by CR LF, single-byte text. Line 9 and
// 10 are quoted. The writer and the reader here keep to the same layout line
// for line.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace exchange {

inline constexpr int kLinesPerLot = 10;

// One record, line 1 at index 0 (stored in OKA_TRA.T0 .. T9).
using LotRecord = std::array<QString, kLinesPerLot>;

// Captions of the ten lines, as both windows head them.
const std::array<QString, kLinesPerLot>& lotLineCaptions();

// --- Writing --------------------------------------------------------------

// One work effort as the export's source gives it (null values arrive empty).
struct LotSource {
    QString workEffortId;
    QString cheeses;
    QString machine;
    QString conId;
    QString length;
    QString colour;
    QString comment;
    QString kind;
};

// The digit of a thread kind (trimmed, upper-cased); nothing for a kind the
// dyeing-machine system does not know.
std::optional<int> threadKindCode(const QString& kindName);
// Line 4 from a thread length; nothing for a length no rule covers.
std::optional<QString> lengthCode(const QString& length);
// Line 3: trimmed, "05" written as "5".
QString conIdCode(const QString& conId);

// The record of one work effort, or nothing with the reason when its kind or
// length has no code: such a lot is left out and reported, never written with
// a value of another lot.
struct LotRecordOrError {
    std::optional<LotRecord> record;
    QString error;
};
LotRecordOrError lotRecordOf(const LotSource& s);

// The file's bytes: every line in the single-byte code page, ended by CR LF.
QByteArray encodeLots(const std::vector<LotRecord>& records);

// --- Reading --------------------------------------------------------------

// The records of a file's bytes. Lines end at CR LF (a bare LF or CR is taken
// as a line end too); a blank line is an empty value that keeps its place; a
// last record with fewer than ten lines still counts, its missing lines empty.
// No limit on the number of lines. An empty file gives no record.
std::vector<LotRecord> decodeLots(const QByteArray& bytes);

} // namespace exchange

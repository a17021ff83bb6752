#pragma once
// The rules of the label entry windows without any widget: lot codes, the Z
// mark, colour keys, template names, the thread look-up of the case labels and
// the checks a job passes before it is saved.
#include "labels/LabelDatabase.h"

#include <QString>
#include <optional>

namespace labels {

// The number a text begins with ("05" 5, "95B" 95, "x1" 0), as the boxes are read.
int leadingInt(const QString& text);
// The whole text is a number ("071" yes, "95B" no, "" no); its value in *value.
bool readsAsNumber(const QString& text, int* value = nullptr);
// The year box as a plain number: "09" gives "9", "" gives "0".
QString yearPart(const QString& yearBox);

// A lot code and whether every part it needs was there (a prefix, letters).
struct Lot {
    QString text;
    bool complete = false;
};

// Local inside labels: prefix, year without leading zeros, month letter, day letter.
Lot localLot(const QString& prefix, const QString& yearBox, const QString& monthLetter,
             const QString& dayLetter);
// Export colour and black and white labels: "95B" takes the date boxes as they
// stand (yymmdd); every other code the prefix, the year ("A" for 10), the
// month letter and the day letter.
Lot exportLot(const QString& threadCode, const QString& prefix, const QString& yearBox,
              const QString& monthBox, const QString& dayBox, const QString& monthLetter,
              const QString& dayLetter);
// Palma, 60N, LUXO and cotton: "69", "169", "C60" take yymmdd; the others yymm and
// the prefix once the month is above 0; nothing when the lot stays as it was.
std::optional<Lot> palmaLot(const QString& threadCode, const QString& prefix, const QString& yearBox,
                            const QString& monthBox, const QString& dayBox);
// Case labels, by thread code and colour; nothing while the month is not above 0.
std::optional<Lot> caseLot(const QString& threadCode, const QString& colour, const QString& prefix,
                           const QString& yearBox, const QString& monthBox, const QString& monthLetter);

// The Z mark of the label preview: the local window compares the text, the
// export windows the number the whole code reads as.
bool zMarkByText(const QString& threadCode);
bool zMarkByNumber(const QString& threadCode);

// The label stock of a colour key ("998", "998NB", "999", "10").
enum class Stock { None, Black, White, RsWhite };
Stock stockOf(const QString& colourKey);

// The print-job windows and the template each prints.
enum class PrintWindow { General, White, RsWhite, Black };
QString printWindowName(PrintWindow w);
PrintWindow printWindowFor(Stock s); // Stock::None has none: General
// The template file below Inside_Label/ for a base name: "Lbl71" + "W.rpt", or
// "RW.rpt" for white labels of exactly "71".
QString insideTemplateFile(PrintWindow w, const QString& base, const QString& kodePrt);
// The request path the report service takes: \Inside_Label\<file>.
QString templatePath(const QString& file);

// The number of labels as typed: a whole number from 1 to 32767, nothing else.
std::optional<int> wholeCount(const QString& text);

// The case-label thread: the code's exact text first; only an all-digit code is
// then sought once more by its number without leading zeros ("095" finds "95",
// "C60" and "95B" only themselves).
std::optional<ThreadCode> findCaseThread(LabelDatabase& db, const QString& threadCode);

// Messages the label windows share.
inline const QString kNoThreadMessage = QStringLiteral("Code Benang Belum Diisi / Tidak Terdaftar");
inline const QString kSavedMessage = QStringLiteral("Data sudah Tersimpan");
inline const QString kNotFoundMessage = QStringLiteral("Data Not Found !");
inline const QString kBlackWhiteOnly = QStringLiteral("Form ini hanya untuk colour Black & White !");
inline const QString kQtyMessage =
    QStringLiteral("The number of labels (Qty) must be a whole number from 1 to 32767.");
inline const QString kLotMessage = QStringLiteral(
    "The lot code is not complete: the thread's lot prefix or the day or month letter is missing.");
inline const QString kNoThreadCodesMessage =
    QStringLiteral("The label database has no thread codes (DataBenang). Put the site's DataBenang.csv, "
                   "Tanggal.csv and Bulan.csv into the folder Inside_Label beside the program and open this "
                   "window again.");
inline const QString kNoLettersMessage =
    QStringLiteral("The label database has no day or month letters (Tanggal, Bulan). Put the site's "
                   "Tanggal.csv and Bulan.csv into the folder Inside_Label beside the program and open this "
                   "window again.");

// A site that has not loaded its master files: a save says that the label
// database has no thread codes, not that the code is unknown (false when the
// table cannot be read: the usual refusal follows).
bool hasNoThreadCodes(LabelDatabase& db);
// What a save says of a lot that is not complete: that the letter tables are
// empty (the day letters counted only where `dayLetters`), or kLotMessage.
QString lotRefusal(LabelDatabase& db, bool dayLetters);

} // namespace labels

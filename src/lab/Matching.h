#pragma once
// Colour matching: requests from sales, the customers' colour-code prefixes,
// colour numbers, and the laboratory's matching result that closes a request.
//
// Every number is taken at the save, inside the posting's transaction, and the
// posting returns the number it used; windows show it.
#include "db/RowAsRead.h"
#include "lab/LabSeries.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>

namespace lab {

// ---- requests (RequestMatching)

// ddmmyy-NNN: the date and a three-digit counter of the day.
Series requestSeries(const QDate& day);
QString proposedRequestNumber(db::Database& db, const QDate& day);

struct RequestInput {
    QString custId;   // chosen through the look-up
    QString custName; // as the window shows it
    QString jenis;
    QString colorName;
    QString salesName;
    QDateTime now;
};
// Stores an open request under the next number of the day and returns it.
// Refuses a customer code that is empty or names no customer, and the 1000th
// request of a day.
QString saveRequest(db::Database& db, const RequestInput& in);

// The thread kinds: "Grup Type" of each distinct pair, by group.
QStringList productTypes(db::Database& db);

struct Request {
    QString noRq, custId, perusahaan, jenis, colorName, salesName;
    QDateTime date;
    int status = 0;
    db::RowAsRead asRead; // the request as read, for a save that closes it
};
std::optional<Request> findRequest(db::Database& db, const QString& noRq);

// ---- colour-code prefixes (MatchingKodeCol)

struct Prefix {
    QString kodecol, midCol;
    QString text() const { return kodecol + midCol; }
};
// The customer's prefix; of several old rows the lowest.
std::optional<Prefix> prefixOf(db::Database& db, const QString& custId);

struct PrefixInput {
    QString custId, custName, kodecol, midCol, col;
};
// Refuses an empty customer or code part and a customer who has a prefix already.
void savePrefix(db::Database& db, const PrefixInput& in);

// ---- colour numbers (MatchingColor)

// CreateKodeCol: prefix and the next three-digit counter of that exact prefix.
Series colourSeries(const Prefix& p);
QString proposedColourNumber(db::Database& db, const Prefix& p);
// The colour number a request has already, if any.
std::optional<QString> colourOfRequest(db::Database& db, const QString& noRq);

struct IssuedColour {
    QString kode;
    bool existing = false; // the request had one already; nothing was added
};
// Gives a request its colour number ahead of the matching.
IssuedColour issueColourNumber(db::Database& db, const QString& noRq);

// ---- matching results

struct MatchingInput {
    bool requestRoad = false;
    QString reqMatchNum;          // request road
    QString typedKode;            // free road
    std::optional<quint32> pixel; // no colour picked: NULL
    QString warna, jenis, warnaLama, fastness, lot;
    QString ttlRedyeing; // a whole number, as typed
    QDate tglMasukReq, tglMatch, tglOKMatc;
    // Request road: the request as the window read it; another user's result
    // (or change) since refuses the save with db::RowChangedMeanwhile.
    db::RowAsRead requestAsRead;
};
// Request road: completes the request's colour row, or adds it under the next
// colour number, and closes the request, in one transaction. Free road: adds a
// new row under the typed number, which must be unused. Returns the number.
QString saveMatching(db::Database& db, const MatchingInput& in);

// Texts of the refusals the windows compare with.
inline const QString kRequestNotFound = QStringLiteral("Request not found");

} // namespace lab

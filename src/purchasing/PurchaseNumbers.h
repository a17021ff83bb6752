#pragma once
// Numbers of purchasing: the purchase order number, the requesting division's
// request number (Pbb) and the link row's OrgID. Each is taken inside the
// posting that stores it, under a lock of its series, as the numeric highest
// plus one; a window shows a proposal made without the lock and tells the user
// when the saved number differs.
#include "db/Database.h"

#include <QDate>

namespace purchasing {

// "013-000042": the last three digits of the year, "-", six counter digits.
// One counter runs through every year; the year part only labels the number.
QString purchaseOrderNumber(const QDate& day, qint64 counter);
// The highest counter of any order number in that form (0 when there is none).
qint64 highestPurchaseOrderCounter(db::Database& db);
// The number a new order window shows (no lock; the save may take a later one).
QString proposedPurchaseOrderNumber(db::Database& db, const QDate& today);
// Inside the posting. Throws db::Error when the six digits are used up.
QString nextPurchaseOrderNumber(db::Database& db, const QDate& today);
// Whether a text is a number of the series (three digits, "-", six digits).
bool isPurchaseOrderNumber(const QString& text);

// "PUR007-05-13": the division code, three counter digits, "-", the month and
// year of the day the number is made. One counter per division for every month.
QString requestNumber(const QString& division, qint64 counter, const QDate& day);
QString proposedRequestNumber(db::Database& db, const QString& division, const QDate& today);
// Inside the posting. Throws db::Error when the three digits are used up.
QString nextRequestNumber(db::Database& db, const QString& division, const QDate& today);

// The link row of a purchase order: 1 + the highest SOrganization.OrgID, 0 for
// the first row; the same series (and lock) as the sales orders' link rows.
qint64 nextPurchaseOrgId(db::Database& db);

} // namespace purchasing

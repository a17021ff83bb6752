#pragma once
// The lists over delivery orders already made: box counts of one line, the
// warehouse's D.O list, the packing list and the D.O reports of a period.
#include "db/Database.h"
#include "db/RowAsRead.h"
#include "report/ReportService.h"

#include <QDate>
#include <optional>
#include <vector>

namespace delivery {

// One D.O line with its product, as the box-count window shows it.
struct BoxLine {
    qint64 no = 0;
    QString deliverableId;
    QString conId;
    QString color;
    double quantity = 0;
    qint64 boxK = 0;      // small boxes
    qint64 boxB = 0;      // big boxes
    db::RowAsRead asRead; // the line's own columns as read, for the save to compare
};
// Empty when the line is not there (deleted, or its product is missing).
std::optional<BoxLine> boxLine(db::Database& db, qint64 no);
// A count as typed: empty is 0; otherwise a whole number from 0 up to what
// the column holds, blanks around it allowed. Anything else is no count.
std::optional<qint64> parseBoxCount(const QString& text);
// Writes the two counts of the line in one update; false when the line is gone.
// Given the line as read, throws db::RowChangedMeanwhile when another user
// changed or removed it since.
bool saveBoxCounts(db::Database& db, qint64 no, qint64 small, qint64 big, const db::RowAsRead& asRead = {});

// The lists of the D.O list window. Each holds the first `limit` lines in its
// order and the lines that tie with the last of them.
constexpr int kListLimit = 100;
db::Result openingList(db::Database& db, int limit = kListLimit);
db::Result oneDeliveryList(db::Database& db, const QString& deliverableId, int limit = kListLimit);
db::Result customerList(db::Database& db, const QString& kdCustContains, int limit = kListLimit);
// Lines posted from the first moment of `from` to the last of `to`; the D.O
// number box selects by ConID and the customer box by PO, as the window has it.
db::Result dateRangeList(db::Database& db, const QString& conIdContains, const QString& poContains,
                         const QDate& from, const QDate& to, int limit = kListLimit);

// Packing_Temp of this run holds the lines of one D.O afterwards; returns their count.
int fillPackingList(db::Database& db, const QString& runKey, const QString& deliverableId);

// The D.O list and its recap for a period, by D.O number and customer code
// (each contained, when given).
QString deliveryListFormula(const QDate& from, const QDate& to, const QString& deliverableContains,
                            const QString& kdCustContains);
std::vector<report::ReportRequest> deliveryListReports(const QDate& from, const QDate& to,
                                                       const QString& deliverableContains,
                                                       const QString& kdCustContains);
report::ReportRequest packingListReport();

// The D.O just saved; the second site's selects its PO's lines too.
report::ReportRequest deliveryOrderPrint(const QString& number, const QString& po, bool secondSite);
// A D.O printed again.
report::ReportRequest deliveryOrderReprint(const QString& number);
// The D.O sent back in a period (the delivery control window).
report::ReportRequest returnedDeliveriesPrint(const QDate& from, const QDate& to);

// The monthly reports: the caption is the mode ("Surat Jalan Bulanan" lists
// the period in one list, any other caption per customer), "ALL" every customer.
inline const QString kMonthlyCaptionAll = QStringLiteral("Surat Jalan Bulanan");
inline const QString kMonthlyCaptionPerCustomer = QStringLiteral("Surat Jalan Bulanan Sort Per Customer");
QString monthlyFormula(const QDate& from, const QDate& to, const QString& kdCust);
std::vector<report::ReportRequest> monthlyReports(const QString& caption, const QDate& from, const QDate& to,
                                                  const QString& kdCust);

} // namespace delivery

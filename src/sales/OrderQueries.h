#pragma once
// What the order windows and the PO lists read. Every user text is bound; the
// searches match it anywhere in the value, wildcards taken as plain characters.
#include "db/Database.h"
#include "db/Money.h"

#include <QDate>
#include <optional>

namespace sales {

// ---- The order window's grid ----------------------------------------------------

// The four look-ups of the order grid. They list the same columns by position
// (0 order number, 1 line key, 2 product, 3 quantity, 4 price, 5 customer code,
// 6 company, 7 material, 8 jenis, 9 panjang, 10 satuan, 11 colour, then the
// line's type, PO, delivery date and protection in the order each look-up has).
enum class LineLookup { ByNumber, ByNumberOnActivation, ByPickedPo, ByPoOnEnter };

// The tables of one order book: the domestic orders, or the export orders whose
// tables have the same columns. Fixed names, never user text.
struct OrderTables {
    QString order;        // the headers (SOrder)
    QString item;         // their lines (SOrderItem)
    QString organization; // the headers' customer link rows (SOrganization)
    QString retur;        // the POs marked as returned orders (SOrderRetur)
};
const OrderTables& domesticTables();

db::Result orderLines(db::Database& db, LineLookup how, const QString& key);
db::Result orderLines(db::Database& db, const OrderTables& t, LineLookup how, const QString& key);
// Grid positions the window keeps hidden.
inline constexpr int kHiddenLineColumns[] = {0, 1, 4, 10, 5, 6, 7};
inline constexpr int kLineKeyColumn = 1;
inline constexpr int kLineQuantityColumn = 3;
inline constexpr int kLinePriceColumn = 4;
inline constexpr int kLineTypeColumn = 12; // all but the activation look-up
inline constexpr int kLinePoColumn = 13;   // the same

// What the lines of such a list come to: each stored unit price, read as every
// stored amount is, times its quantity. A price past the range of an amount is
// refused with the message that names it, a total past it with one that says
// so (std::overflow_error): neither is counted or shown as a figure.
db::Money linesTotal(const db::Result& lines);

struct OrderHeader {
    QString orderId;
    QDateTime orderDate;
    QString divisiCode;
    QString pbb;
    QVariant personId;
    QString po;
    QString currency;
};
std::optional<OrderHeader> orderHeader(db::Database& db, const QString& orderId);
// The name of a part typed into a line editor; nothing for an unknown part or
// a code the database cannot compare.
std::optional<QString> partName(db::Database& db, const QString& partId);
std::optional<OrderHeader> orderHeader(db::Database& db, const OrderTables& t, const QString& orderId);

// KD_Cust of a customer row by its PersonID (an empty text when there is none).
QString customerCode(db::Database& db, const QVariant& personId);
// Perusahaan of the customer code, if there is one.
std::optional<QString> companyName(db::Database& db, const QString& kdCust);
// Some order line already carries the PO (lines of exceptOrderId left aside).
bool poInUse(db::Database& db, const QString& po, const QString& exceptOrderId = {});
bool poInUse(db::Database& db, const OrderTables& t, const QString& po, const QString& exceptOrderId = {});
// An order with the PO is marked as a returned order.
bool poMarkedRetur(db::Database& db, const QString& po);
bool poMarkedRetur(db::Database& db, const OrderTables& t, const QString& po);
// The PO already has a line of the product.
bool poHasProduct(db::Database& db, const QString& po, const QString& productId);
bool poHasProduct(db::Database& db, const OrderTables& t, const QString& po, const QString& productId);
// The line number (ProductFeatureId) of a line.
QVariant lineNumberOf(db::Database& db, qint64 orderItemSeqId);
QVariant lineNumberOf(db::Database& db, const OrderTables& t, qint64 orderItemSeqId);

// ---- The customer-PO picker -------------------------------------------------------

enum class PoList {
    Domestic,  // POs with an open line, newest order first
    Export,    // export POs
    ByPo,      // domestic, any state, PO containing the text
    ByCompany, // domestic, any state, company name containing the text
    ByDate,    // domestic, any state, ordered on the day
};
// At most 100 distinct rows: PO, order date, company (and for the domestic
// lists the customer code and status).
db::Result poPickList(db::Database& db, PoList list, const QString& text = {}, const QDate& day = {});

// ---- PO delivery status ---------------------------------------------------------------

enum class StatusList { Opening, ByPo, ByCompany };
// notDelivered: POs with open lines; otherwise POs with delivery orders.
db::Result poStatusList(db::Database& db, bool notDelivered, StatusList list, const QString& text = {});
// The outstanding list: one row per line with the delivered quantity beside the ordered one.
enum class OutstandingList { Opening, ByPo, ByCompany, ByDate };
db::Result outstandingPoList(db::Database& db, OutstandingList list, const QString& text = {},
                             const QDate& day = {});
// The area list: "All AREA", then each area code followed by its name.
QStringList areaList(db::Database& db);

} // namespace sales

#pragma once
// Putting a delivery order beside the invoice made from it and the sales order
// behind its PO, and recording the outcome once per D.O.
#include "db/Database.h"
#include "db/Money.h"

#include <QDateTime>
#include <optional>

namespace invoicing {

struct ComparedDeliveryOrder {
    bool found = false; // the D.O has lines
    QDateTime date;     // TglCetak of its first line
    QString po;         // CorespondingPoid
    QString kdCust;     // KD_Cust of its lines
    bool customerFound = false;
    QString customerName; // SPartyDetail.Perusahaan
};
ComparedDeliveryOrder compareDeliveryOrder(db::Database& db, const QString& deliverableId);

struct ComparedInvoice {
    int count = 0; // invoices found for the key; the first one is shown
    QString noFaktur;
    QDateTime tglFaktur;
    db::Money total; // the DPP
    QString custId;
    QString noSuratJln;
    QString faktur, valuta, pajakBM;
    QDateTime tglSrtJln, tglJthTmp;
    std::optional<db::Money> kurs;
};
ComparedInvoice invoiceOfDeliveryOrder(db::Database& db, const QString& deliverableId);
ComparedInvoice invoiceByNumber(db::Database& db, const QString& noFaktur);

// The D.O's lines: ProductID, Quantity (and UnitPrice when asked).
db::Result comparedLines(db::Database& db, const QString& deliverableId, bool withPrice);
double quantitySum(const db::Result& lines);

struct OrderInformation {
    bool found = false;
    QString orderId, userEntry, kdCust, perusahaan, po;
};
// The sales order of the PO's first line.
OrderInformation orderInformation(db::Database& db, const QString& po);

// The administrator's checks: the messages to show, in order.
QStringList consistencyMessages(const QString& doDate, const QString& invDate, const QString& doCust,
                                const QString& invCust, const QString& orderCust);

bool deliveryOrderCompared(db::Database& db, const QString& delNum);
bool invoiceCompared(db::Database& db, const QString& invNum);

struct ComparisonRecord {
    QString customer;
    QString delNum;
    QDateTime delDate;
    QString invNum;
    QDateTime invDate;
    std::optional<db::Money> dpp;
    QString remark;                // "1" or "2"
    std::optional<QString> reason; // the administrator's window only
};
// Records the comparison; false when the D.O is recorded already (nothing written).
bool saveComparison(db::Database& db, const ComparisonRecord& r, const QDateTime& now);

} // namespace invoicing

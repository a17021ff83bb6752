#pragma once
// Bonded-zone customs documents (Doc_VUR) and the reconstruction of the tax
// numbers of invoices from the D.O lines printed in a period.
#include "db/Database.h"

#include <QDate>
#include <QStringList>

namespace exchange {

struct CustomsDocument {
    qint64 id = 0;
    QString number;
    QString invoice;
    QDate date;
    QString registration;
    QString seal;
    bool operator==(const CustomsDocument&) const = default;
};
// In the order they were entered.
std::vector<CustomsDocument> customsDocuments(db::Database& db);
// Saves the edited fields of one document; false when it is gone. With the
// document as the window read it: db::RowChangedMeanwhile when another user
// changed or removed it since, and nothing is saved.
bool saveCustomsDocument(db::Database& db, const CustomsDocument& d, const CustomsDocument* asRead = nullptr);

// The question the document type asks, empty for a type that asks none.
QString customsTypeQuestion(const QString& type);

// What a reconstruction over the D.O lines printed from the first day to the
// end of the last would do.
struct TaxCodePlan {
    QDate from, to;
    int lines = 0;
    QStringList invoices; // each once: their D.O date lies outside the period
    struct Missing {
        QString deliverableId;
        QString kdCust;
    };
    std::vector<Missing> missing; // D.O lines without an invoice, one per line
};
TaxCodePlan planTaxCode(db::Database& db, const QDate& from, const QDate& to);
// Writes the code into NoPajak of the planned invoices in one transaction.
// The period is planned again inside it: when another user's change meanwhile
// makes it other invoices than the clerk confirmed, throws
// db::RowChangedMeanwhile and nothing is written.
int applyTaxCode(db::Database& db, const TaxCodePlan& plan, const QString& code);

} // namespace exchange

#pragma once
// The invoice file for the accounting package: the US-dollar invoices of a
// range of whole days, grouped by the customer's code there (CustIDSol), as
// level0 / level1 / level4 lines.
#include "db/Database.h"
#include "exchange/TransferError.h"

#include <QDate>
#include <QLockFile>
#include <QStringList>
#include <memory>

namespace exchange {

struct CsvInvoice {
    QString noFaktur;
    QDateTime tglFaktur;
    QVariant total;
    QDateTime tglJthTmp;
    QString pajakBM;
    QString custIdSol;
    QString noSuratJln;
    QString po;
};

// USD invoices dated from the first day to the end of the last day, whose
// delivery order is not cancelled, by accounting code then invoice number.
std::vector<CsvInvoice> loadCsvInvoices(db::Database& db, const QDate& from, const QDate& to);

// A number as the accounting package and the dyeing side read it: plain
// decimals at the quantity scale, no separators, a whole number without a
// decimal part (13, not 13.0), a double to the 15 significant digits it holds
// and an amount the server gave as its digits to its last one; empty for null.
QString plainNumber(const QVariant& v);
// NoFaktur, with the fourth character dropped when it has exactly ten.
QString invoiceReference(const QString& noFaktur);

// The lines of the file, each ended by CR LF. A field that holds a comma, a
// quote or a line break is quoted (a quote doubled) so that it stays one field.
// Totals are read as amounts: TransferError, naming the invoice and the amount,
// for one outside the amounts' range (no file is to be written then).
QByteArray invoiceCsv(const std::vector<CsvInvoice>& invoices);

// One transfer of a file at a time: the lock beside the file, held until the
// returned object goes; throws TransferError while another run holds it.
std::unique_ptr<QLockFile> lockTransfer(const QString& filePath);
// Writes bytes to a file through a temporary file renamed into place, so a
// reader never sees half a file; throws TransferError with the reason.
void writeFileInPlace(const QString& filePath, const QByteArray& bytes);

} // namespace exchange

// One process of the number series test. Arguments: connection string, search
// path statement (or "-"), how many documents to store, and the series: "W"
// (warehouse D.O), "S" (invoicing D.O), "standart" or "sederhana" (invoices).
// Each document takes its number and is stored in one posting; an invoice
// bills a D.O of its own. Prints nothing on success.
#include "db/Database.h"
#include "delivery/DeliveryOrders.h"
#include "invoicing/SalesInvoices.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 5) return 2;
    try {
        auto d = db::Database::open(db::parseConnectionString(QString::fromUtf8(argv[1])), {}, "worker");
        if (QString::fromUtf8(argv[2]) != "-") d->execScript(QString::fromUtf8(argv[2]));
        const int n = atoi(argv[3]);
        const QString series = QString::fromUtf8(argv[4]);
        const QString pid = QString::number(app.applicationPid() % 100000);
        for (int i = 0; i < n; ++i)
            d->transact(
                [&] {
                    if (series == "W" || series == "S") {
                        const auto s = series == "S" ? delivery::DeliveryOrderSeries::Invoicing
                                                     : delivery::DeliveryOrderSeries::Warehouse;
                        d->exec(
                            "INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid) VALUES (?, ?)",
                            {delivery::nextNumber(*d, s), pid});
                    } else {
                        invoicing::InvoiceContent c;
                        c.noSuratJln = pid + QString::number(i).rightJustified(3, '0');
                        c.valuta = "1";
                        invoicing::createInvoice(*d, invoicing::seriesOf(series), QDate(2026, 3, 10), c, "W");
                    }
                },
                50);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

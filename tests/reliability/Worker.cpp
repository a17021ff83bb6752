// One client program of the many-clients test.
//
//   worker clients <conn> <client> <rounds>
//     Each round saves an order of a few lines and adjusts a stock; prints
//     "ok <order>" or "fail <reason>" per round, then "retries <n>".
#include "Postings.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// The schema, on PostgreSQL, comes with the connection string.
std::unique_ptr<db::Database> connect(const char* conn) {
    return db::Database::open(db::parseConnectionString(QString::fromUtf8(conn)), {},
                              QStringLiteral("worker"));
}

int clients(char** argv) {
    auto d = connect(argv[2]);
    const int client = atoi(argv[3]);
    const int rounds = atoi(argv[4]);
    for (int n = 0; n < rounds; ++n) {
        try {
            // Every client saves under the same day and adjusts the same products.
            const QString po = QStringLiteral("PO-%1-%2").arg(client).arg(n);
            const QString id = reliability::saveOrder(*d, 0, po, 4);
            reliability::adjustRound(*d, n);
            std::printf("ok %s\n", qPrintable(id));
        } catch (const std::exception& e) {
            std::printf("fail %s\n", QString::fromUtf8(e.what()).simplified().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    std::printf("retries %d\n", d->retries());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
        if (mode == "clients" && argc == 5) return clients(argv);
        std::fprintf(stderr, "usage: see the head of Worker.cpp\n");
        return 2;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), qPrintable(e.sql()));
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
}

// Eight clerks saving orders at once on generated data: each client is this
// program again, on its own connection, saving orders of four lines (the
// header and each line a posting, as the order window saves them) under the
// same day's numbers and for the same products. First one client alone, then
// eight at once; prints the time per order save (median, 95th percentile,
// highest) and checks that with eight clients the median and the 95th
// percentile each stay within twice one client's (a shared machine's load
// touches both runs alike): a save may wait for another one at a time, not
// queue behind all of them. Wall-clock time on both engines.
//
// Clerks do not press Save back to back: each client starts its saves at
// random moments (a Poisson stream), on average one every 100 ms, eight
// clients 80 orders a second, far above a factory's busiest hour; a save whose
// moment has passed starts at once. Eight clients saving back to back are
// printed too: there a save of the same day's series waits for every save
// before it in the queue, each holding the series from its number to its
// commit, so that figure says how long that hold is.
//
// The targets are PostgreSQL's, the engine of a site where several clerks
// post; on SQLite, one writer at a time, the figures are shown alone.
//
// RUROZI_BENCH_SCALE: 1 (the default) or 10. RUROZI_BENCH_ENGINE picks the
// engine (BenchData.h). RUROZI_BENCH_ROUNDS: orders each of the eight clients
// saves (25).
#include "BenchData.h"
#include "RatioReporter.h"
#include "db/ConnectionString.h"
#include "sales/OrderPostings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kLines = 4;
const QDate kDay(2030, 1, 2); // a day no generated order uses

int rounds() {
    const int r = qEnvironmentVariableIntValue("RUROZI_BENCH_ROUNDS");
    return r > 0 ? r : 25;
}

// One client: `rounds` orders, one line "t <ms>" per order save.
int client(const QStringList& a) {
    // a: client <connection> <client> <rounds> <customer> <product,...> <mean pause ms>
    auto d = db::Database::open(db::parseConnectionString(a.at(1)), {}, QStringLiteral("bench_client"));
    const int me = a.at(2).toInt(), n = a.at(3).toInt();
    const QString customer = a.at(4);
    const QStringList products = a.at(5).split(QLatin1Char(','));
    const double pauseMs = a.at(6).toDouble();
    const sales::PostingUser user{QStringLiteral("bench"), QDateTime(kDay, QTime(10, 0))};
    std::mt19937_64 random(quint64(me) * 7919 + 17);
    std::exponential_distribution<double> pause(pauseMs > 0 ? 1.0 / pauseMs : 1.0);
    QElapsedTimer clock;
    clock.start();
    // Save -1 is the session's first: it also prepares the statements, once a
    // session, and is not counted; the counted saves start when every
    // client's first one is over (all of them start at once).
    constexpr double kSettleMs = 500;
    double due = kSettleMs; // ms from the start
    for (int i = -1; i < n; ++i) {
        if (i >= 0) {
            if (pauseMs > 0) due += pause(random);
            const double wait = due - double(clock.nsecsElapsed()) / 1e6;
            if (wait > 0) QThread::usleep((unsigned long)(wait * 1000));
        }
        QElapsedTimer t;
        t.start();
        sales::HeaderInput h;
        h.orderId = QStringLiteral("SO/") + kDay.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-001");
        h.proposal = true;
        h.po = QStringLiteral("CLIENTS-%1-%2").arg(me).arg(i + 1);
        h.orderDate = QDateTime(kDay, QTime(0, 0));
        h.kdCust = customer;
        h.divisi = QStringLiteral("ATTN");
        const auto saved = sales::saveOrderHeader(*d, h, user);
        for (const QString& p : products) {
            sales::LineInput l;
            l.orderId = saved.orderId;
            l.productId = p;
            l.quantity = 12;
            l.estDeliveryDate = kDay.addDays(14);
            l.po = h.po;
            sales::addOrderLine(*d, l);
        }
        if (i >= 0) std::printf("t %.3f\n", double(t.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
    }
    return 0;
}

// Runs `clients` clients at once; the time of every order save they made.
std::vector<double> runClients(int clients, int orders, const QString& connection, const QString& customer,
                               const QStringList& products, int firstClient, double pauseMs) {
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("client"), connection, QString::number(firstClient + i),
                  QString::number(orders), customer, products.join(QLatin1Char(',')),
                  QString::number(pauseMs)});
        procs.push_back(std::move(p));
    }
    std::vector<double> times;
    for (auto& p : procs) {
        if (!p->waitForFinished(-1) || p->exitCode() != 0) {
            std::fprintf(stderr, "A client failed: %s\n", p->readAllStandardError().constData());
            std::exit(1);
        }
        for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
            if (line.startsWith("t ")) times.push_back(line.mid(2).toDouble());
    }
    std::sort(times.begin(), times.end());
    return times;
}

double at(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size() - 1) + 0.5))];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("client")) return client(args);

    const double scale = benchsupport::scaleFromEnvironment(1.0, {1, 10});
    const db::ConnectionSpec spec = benchsupport::copyOf(scale, QStringLiteral("clients"));
    QString customer;
    QStringList products;
    {
        auto d = benchsupport::openSpecWithSchema(spec, QStringLiteral("bench_clients_setup"));
        customer = d->value(QStringLiteral("SELECT KD_Cust FROM SPartyDetail WHERE PartyID = '8' AND KD_Cust "
                                           "IS NOT NULL ORDER BY PersonID"))
                       .toString();
        const db::Result p =
            d->query(QStringLiteral("SELECT ProductID FROM SProduct ORDER BY ProductID LIMIT ?"), {kLines});
        for (int i = 0; i < p.size(); ++i)
            products << p.at(i, 0).toString();
    }
    const QString connection = db::writeConnectionString(spec);
    std::printf("engine: %s, scale %g, %d orders of %d lines a client\n", benchsupport::engineLabel(), scale,
                rounds(), kLines);

    constexpr double kPauseMs = 100;
    // The lone client saves as many orders as the eight together, for a 95th percentile as sure.
    const std::vector<double> alone =
        runClients(1, 8 * rounds(), connection, customer, products, 0, kPauseMs);
    const std::vector<double> eight = runClients(8, rounds(), connection, customer, products, 1, kPauseMs);
    const std::vector<double> backToBack = runClients(8, rounds(), connection, customer, products, 9, 0);
    auto show = [](const char* what, const std::vector<double>& t) {
        std::printf("%s: %zu order saves, median %.1f ms, 95th percentile %.1f ms, highest %.1f ms\n", what,
                    t.size(), at(t, 0.5), at(t, 0.95), t.empty() ? 0.0 : t.back());
    };
    show("one client", alone);
    show("eight clients", eight);
    show("eight clients back to back (not a target)", backToBack);
    if (!benchsupport::onPostgres()) {
        // One writer at a time holds the whole file: a site where several clerks post runs PostgreSQL.
        std::printf("SQLite is the one-clerk engine: its figures are shown, the targets are PostgreSQL's\n");
        return 0;
    }
    benchsupport::RatioReporter rep(true);
    rep.check("order save, eight clients / one client: median", at(eight, 0.5) / at(alone, 0.5), 2.0);
    rep.check("order save, eight clients / one client: 95th percentile", at(eight, 0.95) / at(alone, 0.95),
              2.0);
    std::fflush(stdout);
    return rep.allPassed() ? 0 : 1;
}

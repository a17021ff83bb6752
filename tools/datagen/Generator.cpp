// The data generator's run: plans the year, writes the master data, posts the
// year day by day, and the public entry points.
#include "Generator.h"

#include "private/Generator_p.h"

#include "admin/Users.h"

#include <QFile>
#include <QLocale>
#include <ctime>
#include <optional>

namespace datagen {

namespace detail {

void Generator::post(const Event& e) {
    switch (e.kind) {
    case Kind::Order:
        return postOrder(e.ref);
    case Kind::WorkEffort:
        return postWorkEffort(e.ref);
    case Kind::LotOut:
        return postLotOut(e.ref);
    case Kind::MaterialRequest:
        return postMaterialRequest(e.ref);
    case Kind::Dyeing:
        return postStage(e.ref, 0);
    case Kind::Intake:
        return postIntake(e.ref);
    case Kind::Winding:
        return postStage(e.ref, 1);
    case Kind::Inspection:
        return postStage(e.ref, 2);
    case Kind::Warehouse:
        return postStage(e.ref, 3);
    case Kind::Lab:
        return postLab(e.ref);
    case Kind::Delivery:
        return postDelivery(e.ref);
    case Kind::Invoice:
        return postInvoice(e.ref);
    case Kind::DeliveryBack:
        return postDeliveryBack(e.ref);
    case Kind::SbOrder:
        return postSbOrder(e.ref);
    case Kind::SbDelivery:
        return postSbDelivery(e.ref);
    case Kind::Comparison:
        return postComparison(e.ref);
    case Kind::RequestListPrinted:
        return postRequestListPrinted(e.ref);
    case Kind::Budget:
        return postBudget(e.ref);
    }
}

// Every planned posting on its day, the days in order and a day's kinds in
// the order of Kind.
std::vector<Event> Generator::events() const {
    std::vector<Event> events;
    for (size_t i = 0; i < orders_.size(); ++i)
        events.push_back({orders_[i].day, Kind::Order, int(i)});
    for (size_t i = 0; i < workEfforts_.size(); ++i) {
        const WorkEffort& w = workEfforts_[i];
        events.push_back({w.day, Kind::WorkEffort, int(i)});
        if (w.cancelDay >= 0) events.push_back({w.cancelDay, Kind::LotOut, int(i)});
        const Kind stages[] = {Kind::Dyeing, Kind::Winding, Kind::Inspection, Kind::Warehouse};
        for (int s = 0; s < 4; ++s)
            if (w.stageDay[s] >= 0) events.push_back({w.stageDay[s], stages[s], int(i)});
    }
    const auto dayOf = [&](const QDateTime& t) { return int(o_.from.daysTo(t.date())); };
    for (size_t i = 0; i < materialAsks_.size(); ++i)
        events.push_back({dayOf(materialAsks_[i].at), Kind::MaterialRequest, int(i)});
    for (size_t i = 0; i < intakes_.size(); ++i)
        events.push_back({dayOf(intakes_[i].at), Kind::Intake, int(i)});
    for (int day : printedDays_)
        events.push_back({day, Kind::RequestListPrinted, day});
    for (size_t i = 0; i < deliveries_.size(); ++i) {
        events.push_back({deliveries_[i].day, Kind::Delivery, int(i)});
        if (deliveries_[i].invoiceDay >= 0)
            events.push_back({deliveries_[i].invoiceDay, Kind::Invoice, int(i)});
        if (deliveries_[i].backDay >= 0)
            events.push_back({deliveries_[i].backDay, Kind::DeliveryBack, int(i)});
    }
    for (size_t i = 0; i < sbOrders_.size(); ++i) {
        events.push_back({sbOrders_[i].day, Kind::SbOrder, int(i)});
        if (sbOrders_[i].day + 3 < days_) events.push_back({sbOrders_[i].day + 3, Kind::SbDelivery, int(i)});
    }
    for (int d : comparisons_)
        events.push_back({deliveries_[size_t(d)].invoiceDay + 1, Kind::Comparison, d});
    for (int day : budgetDays_)
        events.push_back({day, Kind::Budget, day});
    for (size_t i = 0; i < labEvents_.size(); ++i)
        events.push_back({dayOf(labEvents_[i].at), Kind::Lab, int(i)});
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.day != b.day ? a.day < b.day : a.kind < b.kind;
    });
    return events;
}

Made Generator::run() {
    refuseFilledDatabase(db_);
    if (db_.isSQLite()) {
        // This connection only: the savepoints of the rules inside a batch keep
        // their undo pages in memory instead of a temporary file; ten years of
        // data keep their recent pages in the cache. A new database that a crash
        // leaves half made is thrown away, so the file need not be synced.
        db_.execScript(QStringLiteral("PRAGMA temp_store = MEMORY"));
        db_.execScript(QStringLiteral("PRAGMA cache_size = -262144"));
        db_.execScript(QStringLiteral("PRAGMA synchronous = OFF"));
        // Pages are read from the mapped file rather than copied in. Where nobody
        // else has the database open, the rollback journal stays in memory (a
        // write-ahead log writes every page twice) and the file is locked once,
        // not at every transaction; with another connection open it stays as it is.
        db_.execScript(QStringLiteral("PRAGMA mmap_size = 4294967296"));
        try {
            db_.execScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            db_.execScript(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            exclusive_ = db_.value(QStringLiteral("PRAGMA journal_mode")).toString().toLower() ==
                         QLatin1String("memory");
        } catch (const db::Error&) {
        }
        if (!exclusive_) db_.execScript(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    }
    v_ = volumesFor(o_.scale);
    made_.asked = v_;
    // The dyeing machines: "M" and the number the dyeing-machine system knows each by.
    for (int m = 1; m <= 12; ++m)
        machines_.push_back(QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')));
    const QString planning = QStringLiteral("Planning");
    say(planning, 0, 1);
    readCodes();
    planMasterData();
    planOrders();
    planWorkEfforts();
    holdWorkInProgress();
    planDyeingInspection();
    planDeliveries();
    planInvoices();
    planInvoicingSideRecords();
    planLabWork();
    say(planning, 1, 1);

    writeMasterData();
    // The site's code lists, as the master data left them.
    const db::Result reasons = db_.query(QStringLiteral("SELECT ReasonID FROM SReason ORDER BY ReasonID"));
    for (int i = 0; i < reasons.size(); ++i)
        reasons_.push_back(reasons.at(i, 0).toString());
    const db::Result groups = db_.query(QStringLiteral("SELECT Grps FROM Grp ORDER BY Grps"));
    for (int i = 0; i < groups.size(); ++i)
        lotGroups_.push_back(groups.at(i, 0).toString());
    PurchasingYear purchasing(db_, o_);
    db_.transact([&] {
        writeDyeingInspectors();
        writeLabTypes();
        purchasing.writeMasters();
    });

    const std::vector<Event> events = this->events();
    // The products the export buyers order: those the warehouse receives.
    std::vector<ExportProduct> received;
    {
        QSet<int> seen;
        for (const WorkEffort& w : workEfforts_)
            if (w.stageDay[3] >= 0 && !seen.contains(w.product) && products_[size_t(w.product)].perBoxB > 0) {
                seen.insert(w.product);
                received.push_back({products_[size_t(w.product)].id, products_[size_t(w.product)].perBoxB});
            }
    }
    ExportYear exports(db_, o_, std::move(received));

    // The year is posted in the order of its days, a month's days in one
    // transaction (a batch): the file is written once a month instead of once a
    // posting, and a failure rolls the month back. The rules' own transactions
    // inside it take no savepoints (a round trip each way on a server): nothing
    // here goes on after a refused posting.
    std::optional<db::Batch> batch(std::in_place, db_);
    size_t i = 0;
    for (int day = 0; day < days_;) {
        int last = day;
        while (last + 1 < days_ && date(last + 1).day() != 1)
            ++last;
        db_.transact(
            [&] {
                for (int d = day; d <= last; ++d) {
                    for (; i < events.size() && events[i].day == d; ++i)
                        post(events[i]);
                    purchasing.postDay(d);
                    exports.postDay(date(d));
                }
            },
            1);
        day = last + 1;
        say(QStringLiteral("Postings"), qint64(i), qint64(events.size()));
    }
    if (i != events.size()) throw std::logic_error("A posting planned past the range's last day");
    made_.exports = exports.finish();
    batch.reset();
    made_.purchasing = purchasing.made();
    if (exclusive_) {
        // The database is made: other connections may come in (the lock goes at
        // the next read), and it goes back to the write-ahead log.
        db_.execScript(QStringLiteral("PRAGMA locking_mode = NORMAL"));
        db_.value(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db_.execScript(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    return made_;
}

} // namespace detail

Volumes volumesFor(double scale) {
    const auto n = [&](double base, int least) { return std::max(least, int(std::lround(base * scale))); };
    Volumes v;
    v.customers = n(500, 1);
    v.products = n(5000, 1);
    v.orders = n(20000, 1);
    v.orderLines = std::max(v.orders, n(60000, 1));
    v.workEfforts = n(20000, 0);
    v.deliveryLines = n(40000, 0);
    v.invoices = n(15000, 0);
    return v;
}

void refuseFilledDatabase(db::Database& db) {
    if (db.value("SELECT 1 FROM SProduct LIMIT 1").isValid() ||
        db.value("SELECT 1 FROM SOrder LIMIT 1").isValid())
        throw std::runtime_error("The database already holds products or orders; give a new database.");
}

Made generate(db::Database& db, const Options& options, const Progress& progress) {
    if (!options.from.isValid() || !options.to.isValid() || options.from > options.to)
        throw std::invalid_argument("The dates of the generated work are not a range of days.");
    if (!(options.scale > 0)) throw std::invalid_argument("The scale must be above 0.");
    return detail::Generator(db, options, progress).run();
}

void pinLocalTimeZone() {
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        ::tzset();
    }
}

QString describe(const Made& m) {
    const QLocale c = QLocale::c();
    const auto line = [&](const char* what, int made, int asked) {
        QString s = QStringLiteral("  %1 %2").arg(QLatin1String(what), -22).arg(c.toString(made), 8);
        if (asked >= 0 && asked != made) s += QStringLiteral("  (asked %1)").arg(c.toString(asked));
        return s + QLatin1Char('\n');
    };
    const Volumes& a = m.asked;
    const Volumes& v = m.made;
    QString out;
    out += line("customers", v.customers, a.customers);
    out += line("thread products", v.products, a.products);
    out += line("orders", v.orders, a.orders);
    out += line("  of them EXP/", m.exportDivisionOrders, -1);
    out += line("order lines", v.orderLines, a.orderLines);
    out += line("work efforts", v.workEfforts, a.workEfforts);
    out += line("  of them lots out", m.cancelledWorkEfforts, -1);
    out += line("  for stock", m.stockWorkEfforts, -1);
    out += line("  sub work efforts", m.subWorkEfforts, -1);
    out += line("  special", m.specialWorkEfforts, -1);
    out += line("rejects", m.rejects, -1);
    out += line("lot cards", m.lotCards, -1);
    out += line("stage reports", m.stageReports, -1);
    out += line("warehouse receipts", m.warehouseReceipts, -1);
    if (m.refusedStageReports > 0) out += line("  refused by the gate", m.refusedStageReports, -1);
    out += line("delivery orders", m.deliveryOrders, -1);
    out += line("D.O lines", v.deliveryLines, a.deliveryLines);
    out += line("D.O copies back", m.deliveriesBack, -1);
    out += line("invoices", v.invoices, a.invoices);
    out += line("suppliers", m.purchasing.suppliers, -1);
    out += line("purchased goods", m.purchasing.items, -1);
    out += line("purchase orders", m.purchasing.orders, -1);
    out += line("purchase order lines", m.purchasing.orderLines, -1);
    out += line("goods receipt lines", m.purchasing.receipts, -1);
    out += line("stock variances", m.purchasing.variances, -1);
    out += line("dyeing intakes", m.dyeing.intakes, -1);
    out += line("lots returned", m.dyeing.returns, -1);
    out += line("export orders", m.exports.orders, -1);
    out += line("export lines", m.exports.lines, -1);
    out += line("export ready rows", m.exports.readyRows, -1);
    out += line("packing lists", m.exports.packingLists, -1);
    out += line("ready rows unpacked", m.exports.readyUnpacked, -1);
    for (const QString& n : m.notes)
        out += QStringLiteral("  note: %1\n").arg(n);
    return out;
}

} // namespace datagen

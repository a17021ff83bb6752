#include "ExportYear.h"

#include "export/ExportOrders.h"
#include "export/ExportPacking.h"
#include "export/ExportShipping.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace datagen {

namespace {

struct Buyer {
    const char* code;
    const char* company;
    const char* address;
    const char* city;
    const char* phone;
};
const Buyer kBuyers[] = {{"KVM051", "KV MANUFACTURING CO., LTD", "LOT 12, TAN THUAN EPZ, DISTRICT 7",
                          "HO CHI MINH CITY, VIETNAM", "+84-28-3770-1051"},
                         {"SGA017", "SIAM GARMENT ACCESSORIES CO., LTD",
                          "88 MOO 4, BANGPLEE INDUSTRIAL ESTATE", "SAMUT PRAKAN, THAILAND", "+66-2-312-0170"},
                         {"MTS023", "MALAYA THREAD SUPPLIES SDN BHD", "23 JALAN PERUSAHAAN 3, PRAI",
                          "PENANG, MALAYSIA", "+60-4-390-0230"}};
const QString kBuyersGroup = QStringLiteral("GEXP");

} // namespace

void writeExportBuyers(db::Database& db, const QString& area) {
    if (!db.value(QStringLiteral("SELECT 1 FROM Grup WHERE KodeGrp = ?"), {kBuyersGroup}).isValid())
        db.exec(QStringLiteral("INSERT INTO Grup (KodeGrp, Grp, Npwp, Kota) VALUES (?, 'EXPORT BUYERS', '', "
                               "'JAKARTA')"),
                {kBuyersGroup});
    for (const Buyer& b : kBuyers)
        if (!db.value(QStringLiteral("SELECT 1 FROM SPartyDetail WHERE KD_Cust = ? AND PartyID = '8'"),
                      {QLatin1String(b.code)})
                 .isValid())
            db.exec(
                QStringLiteral("INSERT INTO SPartyDetail (PartyID, Type, NPWP, Perusahaan, ContactPerson, "
                               "Alamat, Kota, Telpon, KD_Cust, AR, Kd_Wil, Kd_Grup, NPWPGrup, Status) "
                               "VALUES ('8', 2, '', ?, 'PURCHASING', ?, ?, ?, ?, 0, ?, ?, 'N', 1)"),
                {QLatin1String(b.company), QLatin1String(b.address), QLatin1String(b.city),
                 QLatin1String(b.phone), QLatin1String(b.code), area, kBuyersGroup});
}

namespace {
const QString kRunKey = QStringLiteral("datagen");
QDate monthOf(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}
// The week's days of a month: its 7th, 14th, 21st and 28th.
bool weekDay(const QDate& d) {
    return d.day() % 7 == 0 && d.day() <= 28;
}
} // namespace

ExportYear::ExportYear(db::Database& db, const Options& o, std::vector<ExportProduct> products)
    : db_(db), o_(o), products_(std::move(products)), rng_(o.seed * 7919 + 20) {
    std::sort(products_.begin(), products_.end(),
              [](const ExportProduct& a, const ExportProduct& b) { return a.productId < b.productId; });
}

void ExportYear::planMonth(const QDate& month) {
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); };
    planned_ = month;
    orders_.clear();
    // The month's targets, in kg a week: about what a week's packing lists
    // weigh (a year at scale 1 packs 10 to 27 tonnes a month), so the shipping
    // list's bars read round 100 %.
    const QString bulan = month.toString(QStringLiteral("yyMM"));
    if (!db_.value(QStringLiteral("SELECT 1 FROM TargetEXP WHERE Bulan = ?"), {bulan}).isValid())
        db_.exec(QStringLiteral("INSERT INTO TargetEXP (Bulan, Mg1, Mg2, Mg3, Mg4) VALUES (?, ?, ?, ?, ?)"),
                 {bulan, 500.0 * between(8, 16) * o_.scale, 500.0 * between(8, 16) * o_.scale,
                  500.0 * between(8, 16) * o_.scale, 500.0 * between(8, 16) * o_.scale});
    const int perMonth = std::max(1, int(std::lround(50 * o_.scale)));
    for (int k = 0; k < perMonth; ++k) {
        const QDate day = std::clamp(month.addDays(between(0, month.daysInMonth() - 1)), o_.from, o_.to);
        PlannedOrder p;
        p.when = QDateTime(day, QTime(between(8, 16), between(0, 59)));
        // The first buyer orders half of it.
        p.buyer = between(0, 1) == 0 ? 0 : between(1, int(std::size(kBuyers)) - 1);
        const int lines = between(1, 3);
        std::vector<int> used;
        for (int l = 0; l < lines; ++l) {
            const int pi = between(0, int(products_.size()) - 1);
            if (std::find(used.begin(), used.end(), pi) != used.end()) continue;
            used.push_back(pi);
            PlannedLine line;
            line.product = pi;
            line.quantity = products_[size_t(pi)].perBox * between(4, 30);
            line.due = day.addDays(between(10, 40));
            p.lines.push_back(line);
        }
        orders_.push_back(std::move(p));
    }
}

void ExportYear::postDay(const QDate& day) {
    if (products_.empty()) return;
    db_.transact(
        [&] {
            if (monthOf(day) != planned_) planMonth(monthOf(day));
            // The day's orders, in the order they were planned.
            for (const PlannedOrder& p : orders_) {
                if (p.when.date() != day) continue;
                exporting::HeaderInput h;
                h.orderId = exporting::proposedExportOrderNumber(db_, day);
                h.proposal = true;
                h.po = QStringLiteral("EXP-%1-%2")
                           .arg(day.toString(QStringLiteral("yy")))
                           .arg(++po_, 5, 10, QLatin1Char('0'));
                h.orderDate = p.when;
                h.kdCust = QLatin1String(kBuyers[p.buyer].code);
                h.divisi = QStringLiteral("EXPORT");
                const auto saved = exporting::saveExportHeader(db_, h, {QStringLiteral("DEWI"), p.when});
                ++made_.orders;
                for (const PlannedLine& l : p.lines) {
                    exporting::LineInput in;
                    in.orderId = saved.orderId;
                    in.po = h.po;
                    in.productId = products_[size_t(l.product)].productId;
                    in.quantity = l.quantity;
                    in.estDeliveryDate = l.due;
                    const auto added = exporting::addExportLine(db_, in);
                    open_.push_back({added.orderItemSeqId, in.productId, in.estDeliveryDate});
                    ++made_.lines;
                }
            }
            if (weekDay(day)) postWeek(day);
        },
        1);
}

// Receipts made ready for the lines soon due, then the week's packing list.
void ExportYear::postWeek(const QDate& day) {
    const QDateTime now(day, QTime(15, 0));
    const QString pack = exporting::packingListNumber(db_, day);
    // The range's last week makes ready what it can for the next shipment too;
    // its packing list is not posted yet.
    const bool lastWeek = day.addDays(7) > o_.to;
    // The clerk makes lines ready from the day's shipping list, which names their
    // customer. It lists the lines still waited for (due on or after the earliest
    // of them): the lines left behind below would otherwise fill every week's
    // list, more of them each week.
    QDate waitedFrom = day;
    for (const OpenLine& l : open_)
        waitedFrom = std::min(waitedFrom, l.due);
    exporting::fillExportShippingList(db_, kRunKey, day, waitedFrom);
    for (const OpenLine& l : open_) {
        if (l.due > day.addDays(10) && !lastWeek) continue;
        auto line = exporting::readyLine(db_, l.seq);
        const db::Result receipts =
            db_.query(QStringLiteral("SELECT ID, Qty FROM WEForReportDiv WHERE ProductID = ? AND Flag = 0 "
                                     "AND WorkEffortID LIKE 'D%' AND TglMasuk < ? ORDER BY ID"),
                      {l.productId, QDateTime(day.addDays(1), QTime(0, 0))});
        for (int r = 0; line && line->remain > 0 && r < receipts.size(); ++r) {
            const auto proposal = exporting::proposeReady(line->perBox, receipts.at(r, 1).toDouble(),
                                                          line->remain, line->berat);
            // Only what is in stock and not promised to another ready row.
            const double free =
                db_.value(QStringLiteral("SELECT COALESCE(Quantity, 0) - (SELECT COALESCE(SUM(Quantity), "
                                         "0) FROM SOrderItemEXPReady WHERE ProductID = ?) FROM "
                                         "SProduct WHERE ProductID = ?"),
                          {l.productId, l.productId})
                    .toDouble();
            if (!(proposal.ready > 0) || proposal.ready > free) continue;
            exporting::makeReady(db_, kRunKey, {l.seq, receipts.at(r, 0).toLongLong(), proposal.ready, pack});
            ++made_.readyRows;
            line = exporting::readyLine(db_, l.seq);
        }
    }
    const db::Result ready = exporting::readyRows(db_);
    if (lastWeek) {
        made_.readyUnpacked = ready.size();
        return;
    }
    std::vector<qint64> ids;
    for (int r = 0; r < ready.size(); ++r)
        ids.push_back(ready.at(r, 0).toLongLong());
    if (!exporting::postPackingList(db_, ids, now).packPo.isEmpty()) ++made_.packingLists;
    // A line two weeks past its date is no longer waited for: it stays
    // outstanding, and the weeks after need not look at it again.
    std::erase_if(open_, [&](const OpenLine& l) {
        return l.due < day.addDays(-14) || !exporting::readyLine(db_, l.seq);
    });
}

ExportMade ExportYear::finish() {
    // The list was the generator's own run: nobody reads it again.
    db_.exec(QStringLiteral("DELETE FROM ShippTMPEXP WHERE RunKey = ?"), {kRunKey});
    return made_;
}

} // namespace datagen

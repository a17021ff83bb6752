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

struct Candidate {
    QString productId;
    double perBox = 0;
};

struct OpenLine {
    qint64 seq = 0;
    QString productId;
    QDate due;
};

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

ExportMade generateExportYear(db::Database& db, const Options& o) {
    ExportMade made;
    std::mt19937_64 rng(o.seed * 7919 + 20);
    const auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // The products the warehouse received.
    std::vector<Candidate> products;
    const db::Result p = db.query(QStringLiteral(
        "SELECT p.ProductID, p.QtyPerBoxB FROM SProduct p WHERE p.QtyPerBoxB > 0 AND EXISTS (SELECT 1 FROM "
        "WEForReportDiv r WHERE r.ProductID = p.ProductID AND r.WorkEffortID LIKE 'D%' AND r.Flag = 0) "
        "ORDER BY p.ProductID"));
    for (int i = 0; i < p.size(); ++i)
        products.push_back({p.at(i, 0).toString(), p.at(i, 1).toDouble()});
    if (products.empty()) return made;

    const int perMonth = std::max(1, int(std::lround(50 * o.scale)));
    const QString runKey = QStringLiteral("datagen");
    std::vector<OpenLine> open;
    int po = 0;
    for (QDate month(o.from.year(), o.from.month(), 1); month <= o.to; month = month.addMonths(1)) {
        db.transact(
            [&] {
                // The month's targets, in kg a week.
                const QString bulan = month.toString(QStringLiteral("yyMM"));
                if (!db.value(QStringLiteral("SELECT 1 FROM TargetEXP WHERE Bulan = ?"), {bulan}).isValid())
                    db.exec(QStringLiteral(
                                "INSERT INTO TargetEXP (Bulan, Mg1, Mg2, Mg3, Mg4) VALUES (?, ?, ?, ?, ?)"),
                            {bulan, 50.0 * between(8, 16) * o.scale, 50.0 * between(8, 16) * o.scale,
                             50.0 * between(8, 16) * o.scale, 50.0 * between(8, 16) * o.scale});
                // The month's orders.
                for (int k = 0; k < perMonth; ++k) {
                    const QDate day =
                        std::clamp(month.addDays(between(0, month.daysInMonth() - 1)), o.from, o.to);
                    const QDateTime when(day, QTime(between(8, 16), between(0, 59)));
                    exporting::HeaderInput h;
                    h.orderId = exporting::proposedExportOrderNumber(db, day);
                    h.proposal = true;
                    h.po = QStringLiteral("EXP-%1-%2")
                               .arg(day.toString(QStringLiteral("yy")))
                               .arg(++po, 5, 10, QLatin1Char('0'));
                    h.orderDate = when;
                    // The first buyer orders half of it.
                    const int buyer = between(0, 1) == 0 ? 0 : between(1, int(std::size(kBuyers)) - 1);
                    h.kdCust = QLatin1String(kBuyers[buyer].code);
                    h.divisi = QStringLiteral("EXPORT");
                    const auto saved = exporting::saveExportHeader(db, h, {QStringLiteral("DEWI"), when});
                    ++made.orders;
                    const int lines = between(1, 3);
                    std::vector<size_t> used;
                    for (int l = 0; l < lines; ++l) {
                        const size_t pi = size_t(between(0, int(products.size()) - 1));
                        if (std::find(used.begin(), used.end(), pi) != used.end()) continue;
                        used.push_back(pi);
                        exporting::LineInput in;
                        in.orderId = saved.orderId;
                        in.po = h.po;
                        in.productId = products[pi].productId;
                        in.quantity = products[pi].perBox * between(4, 30);
                        in.estDeliveryDate = day.addDays(between(10, 40));
                        const auto added = exporting::addExportLine(db, in);
                        open.push_back({added.orderItemSeqId, in.productId, in.estDeliveryDate});
                        ++made.lines;
                    }
                }
                // Each week: receipts made ready for the lines soon due, then the packing list.
                for (int week = 1; week <= 4; ++week) {
                    const QDate day = month.addDays(7 * week - 1);
                    if (day < o.from || day > o.to) continue;
                    const QDateTime now(day, QTime(15, 0));
                    const QString pack = exporting::packingListNumber(db, day);
                    // The range's last week makes ready what it can for the next shipment too;
                    // its packing list is not posted yet.
                    const bool lastWeek = day.addDays(7) > o.to;
                    // The clerk makes lines ready from the day's shipping list, which names their
                    // customer. It lists the lines still waited for (due on or after the earliest
                    // of them): the lines left behind below would otherwise fill every week's
                    // list, more of them each week.
                    QDate waitedFrom = day;
                    for (const OpenLine& l : open)
                        waitedFrom = std::min(waitedFrom, l.due);
                    exporting::fillExportShippingList(db, runKey, day, waitedFrom);
                    for (const OpenLine& l : open) {
                        if (l.due > day.addDays(10) && !lastWeek) continue;
                        auto line = exporting::readyLine(db, l.seq);
                        const db::Result receipts = db.query(
                            QStringLiteral(
                                "SELECT ID, Qty FROM WEForReportDiv WHERE ProductID = ? AND Flag = 0 "
                                "AND WorkEffortID LIKE 'D%' AND TglMasuk < ? ORDER BY ID"),
                            {l.productId, QDateTime(day.addDays(1), QTime(0, 0))});
                        for (int r = 0; line && line->remain > 0 && r < receipts.size(); ++r) {
                            const auto proposal = exporting::proposeReady(
                                line->perBox, receipts.at(r, 1).toDouble(), line->remain, line->berat);
                            // Only what is in stock and not promised to another ready row.
                            const double free =
                                db.value(QStringLiteral(
                                             "SELECT COALESCE(Quantity, 0) - (SELECT COALESCE(SUM(Quantity), "
                                             "0) FROM SOrderItemEXPReady WHERE ProductID = ?) FROM "
                                             "SProduct WHERE ProductID = ?"),
                                         {l.productId, l.productId})
                                    .toDouble();
                            if (!(proposal.ready > 0) || proposal.ready > free) continue;
                            try {
                                exporting::makeReady(
                                    db, runKey,
                                    {l.seq, receipts.at(r, 0).toLongLong(), proposal.ready, pack});
                                ++made.readyRows;
                            } catch (const exporting::ReadyRefused&) {
                            }
                            line = exporting::readyLine(db, l.seq);
                        }
                    }
                    std::vector<qint64> ids;
                    const db::Result ready = exporting::readyRows(db);
                    if (lastWeek) {
                        made.readyUnpacked = ready.size();
                        continue;
                    }
                    for (int r = 0; r < ready.size(); ++r)
                        ids.push_back(ready.at(r, 0).toLongLong());
                    if (!exporting::postPackingList(db, ids, now).packPo.isEmpty()) ++made.packingLists;
                    // A line two weeks past its date is no longer waited for: it stays
                    // outstanding, and the weeks after need not look at it again.
                    std::erase_if(open, [&](const OpenLine& l) {
                        return l.due < day.addDays(-14) || !exporting::readyLine(db, l.seq);
                    });
                }
            },
            1);
    }
    // The list was the generator's own run: nobody reads it again.
    db.exec(QStringLiteral("DELETE FROM ShippTMPEXP WHERE RunKey = ?"), {runKey});
    return made;
}

} // namespace datagen

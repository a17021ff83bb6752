#pragma once
// The export side of a generated year: export orders of a few overseas
// customers, warehouse receipts made ready for their lines in whole boxes each
// week, and the week's packing list posted (the range's last week's ready rows
// wait for the next), all through the export rules, each on its day.
#include "Options.h"
#include "db/Database.h"

#include <QDateTime>
#include <random>
#include <vector>

namespace datagen {

struct ExportMade {
    int orders = 0;
    int lines = 0;
    int readyRows = 0;
    int packingLists = 0;
    int readyUnpacked = 0; // ready rows of the range's last week, their packing list not posted yet
};

// The overseas buyers: customers of their own group (no tax number) and area,
// paying in US dollars. The first, KVM051, is the customer the export order
// window opens on, and buys most. A site's customer of the same code keeps its
// row. Part of the master data's transaction.
void writeExportBuyers(db::Database& db, const QString& area);

// The product a buyer may order: one the warehouse receives in the range, with
// the cones its big box holds.
struct ExportProduct {
    QString productId;
    double perBox = 0;
};

// The export year, posted day by day among the rest of the year's work: a
// month's orders (planned on its first day, with the month's targets in kg a
// week), and each week the warehouse receipts made ready for the lines soon
// due, then the week's packing list. A ready row is proposed only where its
// receipt, the line's remainder and the free stock allow it, so no posting is
// refused: a refusal stops the run, as any other posting's does.
class ExportYear {
public:
    ExportYear(db::Database& db, const Options& o, std::vector<ExportProduct> products);
    // The postings of `day`, inside the caller's transaction.
    void postDay(const QDate& day);
    // Called after the range's last day.
    ExportMade finish();

private:
    struct PlannedLine {
        int product = 0;
        double quantity = 0;
        QDate due;
    };
    struct PlannedOrder {
        QDateTime when;
        int buyer = 0;
        std::vector<PlannedLine> lines;
    };
    struct OpenLine {
        qint64 seq = 0;
        QString productId;
        QDate due;
    };
    void planMonth(const QDate& month);
    void postWeek(const QDate& day);

    db::Database& db_;
    Options o_;
    std::vector<ExportProduct> products_;
    std::mt19937_64 rng_;
    QDate planned_;                    // the first day of the last month planned
    std::vector<PlannedOrder> orders_; // the planned month's, in the order they were planned
    std::vector<OpenLine> open_;
    int po_ = 0;
    ExportMade made_;
};

} // namespace datagen

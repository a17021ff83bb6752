#pragma once
// The stock book: every step that moves a stock column of SProduct does it
// here, as one relative UPDATE inside the caller's posting, so two users moving
// the same product never lose each other's move. A product that does not exist
// is an error (ProductNotFound), never a silent no-op.
//
//   db.transact([&] {
//       ... write the order line ...
//       masterdata::StockBook(db).orderLineAdded(productId, qty);
//   });
#include "db/Database.h"

#include <initializer_list>
#include <vector>

namespace masterdata {

enum class StockColumn {
    Quantity,          // stock at the main site
    QuantityInOrder,   // on open order lines, not yet delivered
    QuantityInProduce, // planned in open work efforts (cones)
    StokAwal,          // stock at the start of the period
    Masuk,             // received in the period
    Keluar,            // delivered from the main site in the period
    Adjust,            // manual adjustments of the period
    StokSmg,           // stock at the second site
    StokSmg_Keluar,    // delivered from the second site
    QuantityTMP,       // stock free for export: Quantity less what ready rows hold
};

struct StockMove {
    StockColumn column;
    double delta; // added to the stored value (an empty value counts as 0)
};

class ProductNotFound : public db::Error {
public:
    explicit ProductNotFound(const QString& productId);
    const QString& productId() const { return productId_; }

private:
    QString productId_;
};

class StockBook {
public:
    explicit StockBook(db::Database& db) : db_(db) {}

    // The moves of one product in one statement. Throws ProductNotFound.
    // QuantityTMP follows every move of Quantity (the stock free for export is
    // the stock less what ready rows hold), unless the moves name it themselves.
    void move(const QString& productId, std::initializer_list<StockMove> moves);

    // Order lines (domestic and export).
    void orderLineAdded(const QString& productId, double qty);
    void orderLineChanged(const QString& oldProductId, double oldQty, const QString& newProductId,
                          double newQty);
    void orderLineRemoved(const QString& productId, double qty);

    // Work efforts, in cones.
    void workEffortPlanned(const QString& productId, double cones);
    void workEffortChanged(const QString& oldProductId, double oldCones, const QString& newProductId,
                           double newCones);
    void workEffortCancelled(const QString& productId, double plannedCones);
    // The warehouse books produced thread into stock; plannedCones leaves production
    // (0 when the work effort no longer counts as planned).
    void warehouseReceipt(const QString& productId, double producedCones, double plannedCones);
    // A receipt taken back (its work effort returned): the exact reverse. A return that
    // plans the work effort again books its cones through workEffortPlanned.
    void warehouseReceiptTakenBack(const QString& productId, double producedCones, double plannedCones);

    // Deliveries.
    void deliveredMainSite(const QString& productId, double qty);
    void deliveredSecondSite(const QString& productId, double qty);
    // Stock made ready for an export line is no longer free for export; given
    // back (the line removed or cancelled) it is free again.
    void exportReadyPacked(const QString& productId, double qty);
    void exportReadyGivenBack(const QString& productId, double qty);
    // A packing list ships ready stock: it left QuantityTMP when it was made ready.
    void exportPacked(const QString& productId, double qty);

    // A manual adjustment: the stock moves by the quantity in its direction,
    // Adjust grows by the quantity either way.
    void adjusted(const QString& productId, double qty, bool reduce);

    // Stock typed in a product master: Quantity := typed. The typed stock is the
    // counted stock of the period: StokAwal and QuantityTMP move by the same
    // difference, so the period's figures still add up to the stock and what
    // ready rows hold stays held.
    void setStock(const QString& productId, double qty);
    // Stock typed in the second site's master; false (nothing written) while the
    // product's stock is locked (PassKey 1).
    bool setSecondSiteStock(const QString& productId, double qty);

    // The colour stock recalculation: QuantityInOrder and QuantityInProduce of
    // each product given, counted anew from its open order lines and open work
    // efforts, in a few statements however many products there are.
    struct Recount {
        QString productId;
        double inOrder = 0;
        double inProduce = 0;
    };
    void recounted(const std::vector<Recount>& products);

private:
    void requirePosting() const;
    // The statement itself, exactly the moves given.
    void write(const QString& productId, const std::vector<StockMove>& moves);
    // A quantity moved from one line's product to its new product (or within one).
    void lineChanged(StockColumn column, const QString& oldProductId, double oldQty,
                     const QString& newProductId, double newQty);
    db::Database& db_;
};

const char* stockColumnName(StockColumn c);

} // namespace masterdata

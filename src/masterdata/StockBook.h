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
    QuantityTMP,       // export stock ready for packing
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
    // A return sends received thread back to production: the receipt's stock moves undone.
    void warehouseReceiptTakenBack(const QString& productId, double receivedCones);

    // Deliveries.
    void deliveredMainSite(const QString& productId, double qty); // also an export packing list
    void deliveredSecondSite(const QString& productId, double qty);
    void exportReadyPacked(const QString& productId, double qty); // QuantityTMP only decreases

    // A manual adjustment: the stock moves by the quantity in its direction,
    // Adjust grows by the quantity either way.
    void adjusted(const QString& productId, double qty, bool reduce);

    // Stock typed in the product master (Quantity := typed).
    void setStock(const QString& productId, double qty);
    // Stock typed in the second site's master; false (nothing written) while the
    // product's stock is locked (PassKey 1).
    bool setSecondSiteStock(const QString& productId, double qty);

private:
    void requirePosting() const;
    // A quantity moved from one line's product to its new product (or within one).
    void lineChanged(StockColumn column, const QString& oldProductId, double oldQty,
                     const QString& newProductId, double newQty);
    db::Database& db_;
};

const char* stockColumnName(StockColumn c);

} // namespace masterdata

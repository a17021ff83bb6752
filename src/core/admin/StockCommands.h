#pragma once
// Commands of the main window that change the product table on their own:
// the D.O protection, the beginning-stock reset and the colour stock
// recalculation. Each runs in one transaction: all rows change, or none.
#include "core/AppContext.h"

#include <QString>
#include <functional>

namespace core::admin {

// The main window's progress bar and its status label while a command runs.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Shows the bar at 0 of `max` rows; a non-empty label shows beside it.
    virtual void showProgress(qint64 max, const QString& label) = 0;
    virtual void setProgress(qint64 done) = 0;
    virtual void hideProgress() = 0;
};

// Called after each row with the rows done and the rows in all.
using Progress = std::function<void(qint64 done, qint64 total)>;

inline const QString kProtected = QStringLiteral("Not Reset");
inline const QString kUnprotected = QStringLiteral("Reset");

// The rules. Each returns the rows it changed.
qint64 countProducts(db::Database& db);
// Writes `note` into SProduct.Note of every product.
qint64 setDeliveryOrderAccess(db::Database& db, const QString& note, const Progress& progress = {});
// Thread products (Type 1): StokAwal = Quantity, Masuk, Keluar and Adjust 0, Note "Reset".
qint64 resetBeginningStock(db::Database& db, const Progress& progress = {});
// Products short by their stored figures get QuantityInOrder (open order lines,
// domestic and export: ordered less delivered) and QuantityInProduce (open work
// efforts, cones) anew, through the stock book.
qint64 recalcColourStock(db::Database& db);
// The shortage test of the recalculation and of its printed list.
inline const QString kShortageFormula = QStringLiteral(
    "({SProduct.Quantity}+{SProduct.QuantityInProduce})<({SProduct.QuantityInOrder}+{SProduct.SavetyStock})");

// The menu commands: boxes, progress and printing around the rules.
void protectDeliveryOrders(AppContext& ctx, ProgressView& view, bool protect); // MnuPrSJ, MnuUPrSJ
void resetBeginningStockCommand(AppContext& ctx, ProgressView& view);          // MnuRstStock
void colourStockControlCommand(AppContext& ctx, const QString& command = {});  // MnuColorStockControl

} // namespace core::admin

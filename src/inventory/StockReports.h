#pragma once
// The stock-taking prints and the failed-product list: which template each
// button prints with which selection, and the rejects of a period.
#include "db/Database.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace inventory {

// One print button of the stock-taking window.
struct StockTakingPrint {
    const char* button;  // Cmd_Vur ...
    const char* control; // the window's report control
    const char* templ;   // "\report\StockOpname.rpt" ...
    const char* formula; // "{SProduct.ConID}=": the colour number follows as a text; null: none
    bool specialColour;  // the colour-number box of the special colours
};
const std::vector<StockTakingPrint>& stockTakingPrints();
// The selection of a print for the colour number typed (empty when the print has none).
QString stockTakingFormula(const StockTakingPrint& p, const QString& conId);

// The divisions of the failed-product list and the prefix of their reject products.
struct RejectDivision {
    const char* name;   // "Dyeing" ... "ALL"
    const char* prefix; // "AR" ...; empty for "ALL"
};
const std::vector<RejectDivision>& rejectDivisions();
// The prefix of a division's entry; empty for "ALL" and for any other text.
QString rejectPrefix(const QString& division);

// The rejects recorded from the first day to the last day, both whole days,
// of one division's prefix (empty: all): PhysicalInventoryDate, ConID, Color,
// FromWE, Name, Description, Comment, ForProductID, Quantity.
db::Result failedProducts(db::Database& db, const QDate& from, const QDate& to, const QString& prefix);
// The selection of the failed-product list and recap for the same choice.
QString failedProductFormula(const QDate& from, const QDate& to, const QString& prefix);

inline const QString kProductFailedTemplate = QStringLiteral("\\report\\ProductFailed.rpt");
inline const QString kRekapProductFailedTemplate = QStringLiteral("\\report\\RekapProductFailed.rpt");

} // namespace inventory

/*
 * Holds the fixed tables behind the stock-taking prints and the failed-product list, and builds
 * the selections for both. The failed-product choice is expressed twice from the same dates and
 * prefix: as SQL in failedProducts and as a report formula in failedProductFormula. A condition
 * changed in one has to change in the other, or the list and its print show different rows.
 */
#include "inventory/StockReports.h"

#include "report/ReportService.h"
#include "util/DateKeys.h"

namespace inventory {

const std::vector<StockTakingPrint>& stockTakingPrints() {
    static const std::vector<StockTakingPrint> kPrints = {
        {"Cmd_Vur", "CrystalReport1", "\\report\\StockOpnameVUR.rpt", "{SProduct.ConID}=", false},
        {"CmdStockConID", "CrystalReport1", "\\report\\StockOpname.rpt", "{SProduct.ConID}=", false},
        {"CmdStock", "CrystalReport3", "\\report\\StockOpname.rpt", nullptr, false},
        {"Cmd_RekapSTD", "CrystalReport1", "\\report\\RekapStockOpnameVUR.rpt", nullptr, false},
        {"Cmd_stoksmr", "CrystalReport1", "\\report\\StockOpname_smr.rpt", "{SProduct.ConID}=", false},
        {"Cmd_RekapSMG", "CrystalReport1", "\\report\\RekapStockOpnameVUR_smr.rpt", nullptr, false},
        {"Cmd_Vur2", "CrystalReport3", "\\report\\StkOpnameSPCKBN.rpt", "{SProduct.ConID}=", true},
        {"CmdStockConIDSP", "CrystalReport1", "\\report\\StockOpnameSPColor.rpt", "{SProduct.ConID}= ", true},
        {"CmdStockSP", "CrystalReport3", "\\report\\StockOpnameSPColor.rpt", nullptr, true},
        {"Cmd_RekapSpc", "CrystalReport1", "\\report\\RkStkOpnSPCKBN.rpt", nullptr, true},
    };
    return kPrints;
}

// The stored formula is a left-hand side ending in the equals sign, and the typed number completes
// it. A print with a null formula ignores conId.
QString stockTakingFormula(const StockTakingPrint& p, const QString& conId) {
    if (!p.formula) return {};
    return QString::fromLatin1(p.formula) + report::FormulaText(conId);
}

const std::vector<RejectDivision>& rejectDivisions() {
    static const std::vector<RejectDivision> kDivisions = {
        {"Dyeing", "AR"}, {"Wending", "BR"}, {"Inspeksi", "CR"}, {"Warehouse", "DR"}, {"ALL", ""}};
    return kDivisions;
}

// The match is exact and case-sensitive: "Dyeing" gives AR, while "dyeing" gives the empty prefix,
// which failedProducts takes as no restriction.
QString rejectPrefix(const QString& division) {
    for (const auto& d : rejectDivisions())
        if (division == QLatin1String(d.name)) return QString::fromLatin1(d.prefix);
    return {};
}

// The upper bound is exclusive: for 1 to 3 May the rows run from the start of 1 May to just before
// 4 May, so a reject stamped 17:30 on 3 May is included.
db::Result failedProducts(db::Database& db, const QDate& from, const QDate& to, const QString& prefix) {
    QString sql = QStringLiteral(
        "SELECT SInventoryItemVariance.PhysicalInventoryDate, SProduct.ConID, SProduct.Color, "
        "SInventoryItemVariance.FromWE, SProduct.Name, SReason.Description, SInventoryItemVariance.Comment, "
        "SInventoryItemVariance.ForProductID, SInventoryItemVariance.Quantity "
        "FROM (SInventoryItemVariance INNER JOIN SProduct ON SInventoryItemVariance.ProductID = "
        "SProduct.ProductID) "
        "INNER JOIN SReason ON SInventoryItemVariance.ReasonID = SReason.ReasonID "
        "WHERE SInventoryItemVariance.PhysicalInventoryDate >= ? AND "
        "SInventoryItemVariance.PhysicalInventoryDate < ?");
    // The whole last day counts, as in the printed list.
    db::Params params{util::dayStart(from), util::dayAfter(to)};
    // The condition and its value are added together and after the two dates, because the
    // parameters bind by position.
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" AND SInventoryItemVariance.ForProductID LIKE ? ESCAPE '\\'");
        params.push_back(db::likePrefix(prefix));
    }
    sql += QStringLiteral(" ORDER BY SProduct.ConID, SProduct.Color, SInventoryItemVariance.FromWE");
    return db.query(sql, params);
}

QString failedProductFormula(const QDate& from, const QDate& to, const QString& prefix) {
    QString f = QStringLiteral("{SInventoryItemVariance.PhysicalInventoryDate} in Date(") +
                report::FormulaDate(from) + QStringLiteral(") to Date(") + report::FormulaDate(to) +
                QStringLiteral(")");
    // Without a prefix, the choice "ALL", only the dates limit the print.
    if (!prefix.isEmpty())
        f += QStringLiteral(" and {SInventoryItemVariance.ForProductID} Like ") +
             report::FormulaText(prefix + QLatin1Char('%'));
    return f;
}

} // namespace inventory

#include "mainwindow/private/Rights_p.h"

#include "util/Numbers.h"

#include <array>
#include <span>

namespace core::rights {

namespace {

enum class Prop { Shown, Enabled, Caption };

// Columns in the order the activation compares them; index 10 is "other".
constexpr std::array<const char*, 10> kLevels = {"0", "1", "2", "3", "4", "6", "5", "10", "11", "12"};
constexpr int kOther = 10;

int column(const QString& level) {
    for (size_t i = 0; i < kLevels.size(); ++i)
        if (level == QLatin1String(kLevels[i])) return int(i);
    return kOther;
}

struct BaseSwitch {
    const char* item;
    Prop prop;
};
// The 27 switches of MnuAwal.
constexpr BaseSwitch kBaseList[] = {
    {"MnuLogin", Prop::Enabled},
    {"MnuInvControl", Prop::Enabled},
    {"MnuProdPartBom", Prop::Enabled},
    {"MnuOrdering", Prop::Enabled},
    {"MnuProsesPlan", Prop::Enabled},
    {"MnuWarehouseOS", Prop::Enabled},
    {"MnuInspeksiHarian", Prop::Enabled},
    {"MnuProcReport", Prop::Shown},
    {"MnuCreatePart", Prop::Enabled},
    {"MnuPartBom", Prop::Enabled},
    {"MnuMasterProduct", Prop::Enabled},
    {"MnuProdRowMat", Prop::Enabled},
    {"MnuSupplierProduct", Prop::Enabled},
    {"MnuProdReport", Prop::Shown},
    {"MnuOrder", Prop::Enabled},
    {"MnuOrder", Prop::Shown},
    {"MnuMasterCust", Prop::Shown},
    {"MnuSalesOS", Prop::Enabled},
    {"MnuPurchase", Prop::Shown},
    {"MnuPurRep", Prop::Shown},
    {"MnuMasterSupp", Prop::Shown},
    {"MnuInvo", Prop::Shown},
    {"MnuSupCus", Prop::Shown},
    {"MnuMasterProduct", Prop::Shown},
    {"MnuProdRowMat", Prop::Shown},
    {"MnuSupplierProduct", Prop::Shown},
    {"MnuBrowsePO", Prop::Shown},
};

// One row of the level table: what each level sets on one switch. Cells in
// the column order of kLevels, then other: "" leaves the switch alone;
// "on"/"off" for enabled, "show"/"hide" for shown, a caption for captions.
struct LevelRow {
    const char* item;
    Prop prop;
    //                       0     1     2     3     4     6     5     10    11    12    other
    std::array<const char*, 11> cells;
};

// The five menu groups of EnableMenuGroups, switched by level "0" and other
// through that procedure, are rows of this table like any other.
constexpr LevelRow kLevelTable[] = {
    // item                 prop           0      1       2       3       4       6       5       10      11
    // 12      other
    {"MnuChgPwd", Prop::Enabled, {"", "on", "on", "on", "on", "", "on", "on", "on", "on", "off"}},
    {"MnuInvControl", Prop::Enabled, {"on", "", "off", "off", "off", "off", "", "", "", "", "off"}},
    {"MnuProdPartBom", Prop::Enabled, {"", "", "", "", "", "", "", "", "", "", "off"}},
    {"MnuMasterProduct", Prop::Shown, {"", "", "hide", "hide", "hide", "", "", "", "", "", ""}},
    {"MnuMasterProduct", Prop::Enabled, {"", "", "", "", "", "off", "", "off", "off", "", ""}},
    {"MnuMasterProductckr", Prop::Enabled, {"", "", "", "", "", "", "on", "", "", "", ""}},
    {"MnuMasterProductsmr",
     Prop::Enabled,
     {"", "off", "off", "off", "off", "", "off", "off", "off", "off", ""}},
    {"MnuProdRowMat", Prop::Shown, {"", "", "hide", "hide", "hide", "", "", "", "", "", ""}},
    {"MnuProdRowMat", Prop::Enabled, {"", "", "", "", "", "off", "", "off", "off", "", ""}},
    {"MnuSupplierProduct", Prop::Shown, {"", "", "hide", "hide", "hide", "", "", "", "", "", ""}},
    {"MnuSupplierProduct", Prop::Enabled, {"", "", "", "", "", "", "", "off", "off", "", ""}},
    {"MnuPartBom", Prop::Enabled, {"on", "", "", "", "", "off", "", "off", "off", "", "off"}},
    {"MnuCreatePart", Prop::Enabled, {"", "", "", "", "", "off", "", "off", "off", "", ""}},
    {"MnuOrderDel", Prop::Enabled, {"", "off", "", "", "", "", "", "", "", "", ""}},
    {"MnuProdReport", Prop::Shown, {"", "show", "hide", "hide", "hide", "", "", "hide", "hide", "", ""}},
    {"MnuProdReport", Prop::Enabled, {"", "", "", "", "", "off", "", "", "", "", ""}},
    {"MnuDailyOrderDelivery", Prop::Enabled, {"", "off", "", "", "", "", "", "", "", "", ""}},
    {"MnuOrderDelAll", Prop::Enabled, {"", "off", "", "", "", "", "", "", "", "", ""}},
    {"MnuTRansVUR", Prop::Enabled, {"", "off", "off", "off", "off", "", "", "off", "off", "off", ""}},
    {"MnuWarehouseOS", Prop::Enabled, {"", "", "off", "off", "off", "", "", "", "", "", ""}},
    {"MnuOrdering", Prop::Enabled, {"", "", "off", "off", "off", "off", "off", "", "", "", "off"}},
    {"MnuOrder", Prop::Shown, {"", "hide", "", "", "", "", "", "", "", "", ""}},
    {"MnuOrder", Prop::Enabled, {"on", "", "off", "off", "", "", "", "", "off", "", "off"}},
    {"MnuBrowsePO", Prop::Shown, {"", "hide", "", "", "", "", "", "", "", "", ""}},
    {"MnuSalesOS", Prop::Enabled, {"", "", "", "", "", "", "", "", "off", "", ""}},
    {"MnuPurchase", Prop::Shown, {"", "hide", "", "", "", "", "", "hide", "", "", ""}},
    {"MnuPurRep", Prop::Shown, {"", "", "", "", "", "", "", "hide", "", "", ""}},
    {"MnuInvo", Prop::Shown, {"", "hide", "hide", "hide", "hide", "", "hide", "", "hide", "hide", ""}},
    {"MnuSupCus", Prop::Shown, {"", "hide", "", "", "", "", "", "", "", "", ""}},
    {"MnuMasterSupp", Prop::Shown, {"", "", "", "", "", "", "", "hide", "", "", ""}},
    {"MnuMasterCust", Prop::Shown, {"", "", "", "", "", "", "", "", "hide", "", ""}},
    {"MnuExpMain", Prop::Enabled, {"", "on", "", "", "", "", "", "off", "", "", ""}},
    {"MnuProsesPlan", Prop::Enabled, {"on", "", "on", "on", "on", "", "", "", "off", "off", "off"}},
    {"MnusubWE", Prop::Enabled, {"", "", "", "", "", "off", "", "", "", "", ""}},
    {"MnuTra", Prop::Shown, {"", "", "hide", "hide", "hide", "", "hide", "hide", "hide", "", ""}},
    {"MnuCreateWE", Prop::Enabled, {"", "", "", "", "", "", "", "off", "", "", ""}},
    {"MnuCreateSubWE", Prop::Shown, {"", "", "hide", "hide", "hide", "", "hide", "hide", "hide", "hide", ""}},
    {"MnuDivisionOnDay", Prop::Enabled, {"", "", "", "", "", "", "", "off", "", "", ""}},
    {"MnuWELates", Prop::Enabled, {"", "", "", "", "", "", "", "off", "", "", ""}},
    {"MnuWEPONotFinish", Prop::Enabled, {"", "", "", "", "", "", "", "off", "", "", ""}},
    {"MnuDyeing", Prop::Shown, {"", "", "", "", "", "", "", "hide", "", "", ""}},
    {"MnuDyeingIns", Prop::Shown, {"", "hide", "", "hide", "hide", "", "hide", "hide", "hide", "hide", ""}},
    {"MnuDyeingIns", Prop::Enabled, {"", "", "", "", "", "off", "", "", "", "", ""}},
    {"MnuInspeksiHarian", Prop::Enabled, {"", "", "", "", "", "", "off", "", "", "", ""}},
    {"MnuCaseLbl", Prop::Shown, {"", "hide", "hide", "hide", "show", "", "hide", "hide", "hide", "hide", ""}},
    {"MnuReadyIns", Prop::Enabled, {"", "", "", "", "", "off", "", "", "", "", ""}},
    {"MnuProcReport", Prop::Shown, {"", "", "hide", "hide", "hide", "", "show", "", "hide", "hide", ""}},
    {"MnuProcReport", Prop::Enabled, {"", "", "", "", "", "off", "", "", "", "", ""}},
    {"MnuShippingList", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuRstStock",
     Prop::Shown,
     {"", "hide", "hide", "hide", "hide", "", "show", "hide", "hide", "hide", ""}},
    {"MnuDailyProd", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuDyeingDeailyList", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuDeliveryControl", Prop::Enabled, {"", "", "", "", "", "", "off", "", "", "", ""}},
    {"MnuMonthlyProd", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuOSProdControlEks", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuOSProdControlAll", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuOutstandingORDPC", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuTotalDailySales", Prop::Enabled, {"", "", "", "", "", "", "off", "", "", "", ""}},
    {"MnuSOLates", Prop::Enabled, {"", "", "", "", "", "", "off", "", "", "", ""}},
    {"MnuOrderMonthly", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuColorStockControl", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuPrintRecepy", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuProdAct", Prop::Enabled, {"on", "off", "off", "off", "off", "off", "", "off", "off", "off", "off"}},
    {"MnuCreateProdAct", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuUpdProdAct", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuCtrlGBJ", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuBckpStcAwal", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuProtect", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuProductTransfer", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuMtr_Trans", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuTransWE", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuAdjust", Prop::Enabled, {"", "", "", "", "", "", "on", "", "", "", ""}},
    {"MnuAdjust", Prop::Caption, {"", "", "", "", "", "", "Stok Exp Manual", "", "", "", ""}},
    {"MnuCompare", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
    {"MnuCmpr", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
};

// Entries created hidden whose windows' own rules say which levels open them
// there, and our entries for windows nothing else opens: each is shown to the
// division that does that work and to the administrator. Applied after the
// level table, so every other switch stays as that table leaves it.
constexpr LevelRow kOpenedAtTheirLevels[] = {
    // item                 prop           0      1       2       3       4       6       5       10      11
    // 12      other
    {"MnuMainMenu", Prop::Shown, {"show", "", "", "", "", "", "", "", "", "", ""}},
    {"MnuMasterProductsmr", Prop::Shown, {"show", "", "", "", "", "", "", "", "", "", ""}},
    {"MnuOrderDelSmr",
     Prop::Shown,
     {"show", "", "show", "show", "show", "show", "show", "show", "show", "show", ""}},
    {"MnuTRansVUR", Prop::Shown, {"show", "", "", "", "", "", "show", "", "", "", ""}},
    {"MnuExpMain", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuCtrWE", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuGariSEXP", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuShippExp", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuTra", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuCreateSubWE", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MNUWEKhusus", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuCekProduction", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"mnuOrdWEforAdmin", Prop::Shown, {"show", "", "", "", "", "", "", "", "", "", ""}},
    {"MnuPenForPC", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuGrafikWE", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWeTra", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuGarisWEType", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWEType", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWETypeUpd", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWEPartyAss", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWorkReq", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWorkReqUpd", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuWEStartToday", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuDyeingIns", Prop::Shown, {"show", "", "show", "", "", "", "", "", "", "", ""}},
    {"MnuPrsDy", Prop::Shown, {"show", "", "show", "", "", "", "", "", "", "", ""}},
    {"MnuCaseLbl", Prop::Shown, {"show", "", "", "", "", "", "", "", "", "", ""}},
    {"MnuOrdLtDayConID", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuOrderLatesConID", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuOrderMonthly", Prop::Shown, {"show", "show", "", "", "", "", "", "", "", "", ""}},
    {"MnuColorStockView", Prop::Enabled, {"", "", "", "", "", "", "off", "off", "", "", ""}},
    {"MnuProdAct", Prop::Shown, {"show", "", "", "", "", "", "show", "", "", "", ""}},
    {"MnuProdAct", Prop::Enabled, {"", "", "", "", "", "", "on", "", "", "", ""}},
    {"MnuProsesBckp", Prop::Shown, {"", "", "", "", "", "", "hide", "", "", "", ""}},
};

// The toolbar table: whether the level shows or hides the toolbar (or leaves
// it), and the positions it disables. A level whose divisions use a button
// (the dyeing division its material request and its fastness and oil
// requests) sees the toolbar.
enum class Bar { Unchanged, Hidden, Shown };
struct ToolbarRow {
    Bar bar;
    std::array<int, 11> disabled; // 0 ends the list
};
//                                        0, 1, 2, 3, 4, 6, 5, 10, 11, 12, other
constexpr std::array<ToolbarRow, 11> kToolbar = {{
    {Bar::Shown, {}},                                   // "0"
    {Bar::Shown, {1, 5, 8, 9}},                         // "1"
    {Bar::Shown, {3, 8, 9}},                            // "2"
    {Bar::Hidden, {8, 9}},                              // "3"
    {Bar::Hidden, {8, 9}},                              // "4"
    {Bar::Shown, {1, 3, 8, 9}},                         // "6"
    {Bar::Hidden, {8, 9}},                              // "5"
    {Bar::Hidden, {8, 9}},                              // "10"
    {Bar::Shown, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}}, // "11"
    {Bar::Shown, {8, 9}},                               // "12"
    {Bar::Unchanged, {}},                               // other
}};

void set(Target& t, const QString& item, Prop p, const char* cell) {
    const QLatin1String v(cell);
    switch (p) {
    case Prop::Shown:
        t.setShown(item, v == QLatin1String("show"));
        break;
    case Prop::Enabled:
        t.setEnabled(item, v == QLatin1String("on"));
        break;
    case Prop::Caption:
        t.setCaption(item, QString::fromLatin1(cell));
        break;
    }
}

} // namespace

bool isKnownLevel(const QString& level) {
    return column(level) != kOther;
}

void applyBaseList(Target& t, bool flag) {
    for (const auto& s : kBaseList) {
        const QString item = QLatin1String(s.item);
        if (s.prop == Prop::Shown)
            t.setShown(item, flag);
        else
            t.setEnabled(item, flag);
    }
}

void enableMenuGroups(Target& t, bool enabled) {
    for (const char* n : {"MnuInvControl", "MnuPartBom", "MnuOrder", "MnuProsesPlan", "MnuProdAct"})
        t.setEnabled(QLatin1String(n), enabled);
}

void applyRights(Target& t, const QString& level) {
    applyBaseList(t, true);
    const int col = column(level);
    for (std::span<const LevelRow> table :
         {std::span<const LevelRow>(kLevelTable), std::span<const LevelRow>(kOpenedAtTheirLevels)})
        for (const auto& row : table) {
            const char* cell = row.cells[size_t(col)];
            if (*cell) set(t, QLatin1String(row.item), row.prop, cell);
        }
    const ToolbarRow& tb = kToolbar[size_t(col)];
    if (tb.bar != Bar::Unchanged) t.setToolbarShown(tb.bar == Bar::Shown);
    for (int pos : tb.disabled)
        if (pos) t.disableToolbarButton(pos);
}

bool isProductionControlLevel(const QString& level) {
    return util::leadingNumber(level.trimmed()) == 1;
}

} // namespace core::rights

/*
 * Runs the main window's menu and toolbar commands and checks what they hand on: the window opened
 * with its caption, size, properties and control presets, or the reports sent to preview. One
 * table, commands(), describes the expected result of a command per row; the fixture registers a
 * plain recording window for the window names in it, and run() triggers the matching action.
 * Windows land in opened and reports in printed, and the tests compare those with the row. Both
 * lists keep growing within a test, so a test that runs several commands has to clear them or
 * count the total. Commands that ask questions or change data have separate tests below the table
 * loop, and a last fixture without the recording windows covers a window that is not registered.
 */
#include "AppTest.h"
#include "controls/XP_ProgressBar.h"
#include "mainwindow/FrmMain.h"
#include "mainwindow/MainCommands.h"

#include <QAction>
#include <QMenu>

using namespace testsupport;

namespace {

// Must name the same day the Commands constructor puts on the clock. The commands build their
// formulas from the clock while the table builds its own from this string, so changing one date
// without the other breaks the comparison for the dated reports.
const QString D = QStringLiteral("Date(2025,12,20)"); // today on the test clock

// An expected report. The list order in a row is the order in which the reports must be asked for,
// not the order of the control numbers: MnuDailyOrderDelivery expects 3, 2, 1 and MnuWDMonTLB
// expects 1, 2, 2, so one control may also print twice within a command.
struct Print {
    int control;
    // File name without its folder; the loop puts "report/" in front, so "WELates.rpt" is compared
    // as "report/WELates.rpt".
    const char* name;
    // Compared character by character with the request's selection formula, spaces included. A row
    // that gives {} here demands an empty formula, it does not mean "don't care".
    QString formula;
};
// A property the command must set on the window before it is shown. A string literal given as the
// value becomes a QString inside the QVariant. The order within a row is free, because both sides
// are compared as maps sorted by name.
struct Var {
    const char* name;
    QVariant value;
};
// A preset for a control inside the opened window. Unlike Var these are compared by position, so a
// row has to list them in the order in which the command sets them.
struct Ctl {
    const char* control;
    const char* property;
    QVariant value;
};
// One command: the window it opens with what it sets on it, or what it prints.
struct Cmd {
    const char* item = nullptr; // menu item, or toolbar key when toolbar is set
    bool toolbar = false;
    const char* window = nullptr;
    // Null is a demand too: the command must then leave the caption preset unset.
    // Frm_Compare_SJ_Inv shows both cases, opened with "Check Invoice ..." by MnuInvCek and with
    // no caption by MnuCompare.
    const char* caption = nullptr;
    // In twips, 1440 to the inch, as is the width. At 96 dots per inch that makes 15 twips a
    // pixel, so 2040 is 136 pixels. Zero means the command presets no height.
    int height = 0;
    int width = 0;
    std::vector<Var> vars = {};
    std::vector<Ctl> controls = {};
    std::vector<Print> prints = {};
    // Leaves the row out of EveryMenuAndToolbarCommand only. It still counts as covered in the
    // check for menu items without a row, and a window named in it is still registered by the
    // fixture, which InvoiceCekShowsTheInvoiceWhoseNumberIsTyped relies on for FrmInvoiceCek.
    bool external = false; // logic of its own, tested with it
};

// Builds the row for the many commands that open the same window, FrmOSGUdang, and differ mainly
// in the caption. launcher("MnuActDye", "ActDye") expects that window with caption "ActDye",
// height 2040 and no control presets. The toolbar flag comes last so that menu rows can leave it
// out; a toolbar row without presets has to pass {} first, as RpBrgMsk does.
Cmd launcher(const char* item, const char* key, std::vector<Ctl> controls = {}, bool toolbar = false) {
    // Designated initializers have to follow the order in which Cmd declares its fields, and the
    // ones left out keep their defaults. Moving a field in Cmd therefore means reordering it here
    // and in the table rows as well.
    return {.item = item,
            .toolbar = toolbar,
            .window = "FrmOSGUdang",
            .caption = key,
            .height = 2040,
            .controls = std::move(controls)};
}

// Hands out the one table that the fixture and the tests share. It is built on the first call and
// lives until the program ends, so references to its rows stay valid, and the names in them are
// string literals that need no owner.
const std::vector<Cmd>& commands() {
    // Selects work started more than six days before today. With today at 20 December, a start on
    // the 13th gives 7 and is selected, while the 14th gives 6 and is not. The trailing space is
    // part of the expected text.
    const QString monitorLate = D + " - {SWorkEffort.Startdate} > 6 ";
    // The limit includes today: an estimated delivery on 20 December already counts as late. The
    // missing space before "<=" and the one at the end belong to the formula and must match what
    // the command sends.
    const QString lateDay = "{SOrderItem.EstDeliveryDate}<= " + D + " ";
    const QString rekap = "{xvr_POnotDeliver.EstDeliveryDate}<= " + D + " ";
    const QString sj = "{SOrderDeliveryDetail.TglCetak}= " + D;
    // A row with neither window nor prints, such as MnuOrderReport or MtrOUT, expects the command
    // to do nothing visible: no window, no report, no message. The order of rows matters a little,
    // since the loop runs them on one main window: MnuWDMonAll, which expects empty formulas,
    // comes right after MnuWDMonTLB, which sets some. Two rows may look alike although their
    // commands differ, as for MnuPoDeliver and MnuPoNotDeliver, whose difference is a session flag
    // with a test of its own.
    static const std::vector<Cmd> all = {
        // Login
        {.item = "MnuMainMenu", .window = "FrmMainMenu"},
        // Inventory Control System
        {.item = "MnuNewInv", .window = "FrmInvent"},
        {.item = "MnuUpdInv", .window = "FrmUpdateInv"},
        {.item = "MnucheckInvStatus", .window = "FrmInvStatus"},
        {.item = "MnucheckInvConf", .window = "FrmSInvItemConf"},
        {.item = "MnuSupDeliv", .window = "FrmSupplierDeliv"},
        {.item = "mnuFixedAsset", .window = "FrmFixedAsset"},
        {.item = "MnuInvItem", .window = "FrmInvItem"},
        {.item = "MnuInvFacility", .window = "FrmMasterInvSFac"},
        {.item = "MnuInvLots", .window = "FrmMasterInvSLot"},
        {.item = "MnuInvContainer", .window = "FrmSContainer"},
        // Product /Part /Bom
        {.item = "MnuMasterProductckr", .window = "FrmSProduct"},
        {.item = "MnuMasterProductsmr", .window = "FrmSProduct_smr"},
        {.item = "MnuProdRowMat", .window = "FrmSProdRowMat"},
        {.item = "MnuProductFailed", .window = "FrmSProductFailed"},
        {.item = "MnuCheckProduct", .window = "FrmCheckSProduct2"},
        {.item = "MnuCheckProductPart", .window = "FrmCheckSProduct"},
        {.item = "MnuSupplierProduct", .window = "FrmSupplierProduct"},
        {.item = "MnuPartBom", .window = "FrmSPartBom"},
        {.item = "MnuCreatePart", .window = "FrmInvSPart"},
        {.item = "MnuOrderDelCkr", .window = "FrmSOrderDelivery"},
        {.item = "MnuOrderDelSmr", .window = "FrmSOrderDelivery_smr"},
        {.item = "MnuDailyOrderDelivery",
         .prints = {{3, "SuratJalanHarian.rpt", sj},
                    {2, "SJHarianRekap.rpt", sj},
                    {1, "SJHarianRekap2.rpt", sj}}},
        {.item = "MnuSort1", .window = "Frm_SjMonth", .caption = "Surat Jalan Bulanan"},
        {.item = "MnuSort2", .window = "Frm_SjMonth", .caption = "Surat Jalan Bulanan Sort Per Customer"},
        {.item = "MnuOrderDelAll", .window = "FrmSOrderDeliveryAll"},
        {.item = "MnuTRansVUR", .window = "FrmWWIPTransfer"},
        {.item = "MnuWOS", .prints = {{1, "GudangOSNotDeliver.rpt", {}}}},
        launcher("MnuWarehouseOS", "Warehouse"),
        {.item = "MnuOrderReport"},
        {.item = "MnuReportInventory"},
        // Ordering
        {.item = "MnuOrder", .window = "FrmSOrderItem", .vars = {{"Purchase", false}}},
        {.item = "MnuBrowsePO", .window = "FrmBrowsePO", .vars = {{"FormRequest", 4}}},
        {.item = "MnuPoDeliver", .window = "FrmBrowseStatusPO"},
        {.item = "MnuPoNotDeliver", .window = "FrmBrowseStatusPO"},
        {.item = "MnuPoOutstanding", .window = "FrmBrowseOutStandingPO"},
        {.item = "MnuInvCekView", .window = "FrmInvoiceCek", .external = true},
        {.item = "MnuCariSuratJln", .external = true},
        {.item = "MnuCariInvoice", .external = true},
        {.item = "MnuSalesOS", .window = "FrmSOrderSalesOS", .vars = {{"judul", "all"}}},
        {.item = "MnuBrowsePurchase", .window = "FrmBrowsePOPurchase"},
        {.item = "MnuPurchase", .window = "FrmPurchaseOrder"},
        {.item = "MnuPurRep", .window = "FrmPurchaseRekap", .caption = "Purchase Material Report"},
        {.item = "MnuCheckPurchaseOrder"},
        {.item = "MnuMatUpdate", .window = "FrmSMaterial"},
        {.item = "MnuInvoice", .window = "FrmInvPenjualan"},
        {.item = "MnuInvNotKurs", .prints = {{1, "SalesInvNotKurs.rpt", {}}}},
        {.item = "MnuOrderScreen2", .window = "FrmSOrderItemInvoice"},
        {.item = "MnuOrderDeliveryForInv", .window = "FrmSorderDeliveryInv"},
        {.item = "MnuInvCek",
         .window = "Frm_Compare_SJ_Inv",
         .caption = "Check Invoice ...",
         .controls = {{"TarveloButton3", "visible", false},
                      {"Combo1", "visible", false},
                      {"Label8", "visible", false},
                      {"TarveloButton1", "enabled", false},
                      {"TarveloButton2", "enabled", false}}},
        {.item = "MnuTransfer", .window = "Frm_TransAcc"},
        {.item = "MnuSolTra",
         .window = "FrmTransferToDy",
         .caption = "Transfer Invoice data to CSV",
         .vars = {{"StatusTrans", "InvTra"}}},
        {.item = "FrmRqColMatchForm", .window = "FrmReqMatching"},
        {.item = "MNURataKirim", .window = "Frm_Ratarata"},
        {.item = "MnuMasterSupp", .window = "FrmSSupplier"},
        {.item = "MnuMasterCust", .window = "FrmSCustomer"},
        {.item = "MnuMasterGroup", .window = "FrmMasterGroup"},
        {.item = "MnuMasterWilayah", .window = "FrmMasterWilayah"},
        {.item = "MnuOrderExp",
         .window = "FrmSOrderItem_Exp",
         .caption = "Form Order EXPORT",
         .vars = {{"Purchase", false}},
         .controls = {{"TxtSupplier", "text", "KVM051"}}},
        {.item = "MnuRptExp", .window = "FrmSOrderSalesOS", .vars = {{"judul", "Exp"}}},
        {.item = "MnuOSEXP", .prints = {{2, "OrderRekapEXP.rpt", {}}}},
        launcher("MnuOSPCEXPALL", "Sales OutStanding EXPORT"),
        {.item = "MnuCtrWE", .prints = {{1, "Control_We_Export.rpt", {}}}},
        {.item = "MnuShippExp", .window = "FrmShippExp"},
        // Production Activity Control
        {.item = "MnuCreateProdAct", .external = true},
        {.item = "MnuUpdProdAct", .window = "FrmProdctionActivUPdate"},
        {.item = "MnuCtrlGBJ", .window = "FrmLockStock"},
        {.item = "MnuBckpStcAwal", .window = "FrmCreatDbStokAwal"},
        {.item = "MnuProsesBckp", .window = "FrmProsesBckp"},
        {.item = "MnuPrSJ", .external = true},
        {.item = "MnuUPrSJ", .external = true},
        {.item = "MnuProductTransfer", .window = "FrmProductTransfer"},
        {.item = "MnuMtr_Trans", .external = true},
        {.item = "MnuTransWE", .window = "FrmSWorkEffort_02Trans"},
        {.item = "MnuAdjust", .window = "FrmAdjust"},
        {.item = "MnuCompare", .window = "Frm_Compare_SJ_Inv"},
        {.item = "MnuCmpr", .window = "Frm_Cmpr_SJ_InvForAdmin"},
        {.item = "MnuBTCtrl", .window = "FrmTargetControl"},
        {.item = "MnuCekPrdDouble", .window = "FrmCekDouble"},
        // Work Effort (level "0" here; level 1 has its own test)
        {.item = "MnuTra", .window = "OKA_TRA"},
        {.item = "MnuCreateWE", .window = "FrmProdctionActivUPdate"},
        {.item = "MnuGtCones", .window = "FrmProdctionActivUPdate"},
        {.item = "MnuGtLabel",
         .window = "FrmProdctionControlSub",
         .caption = "Creat SubWE - Ganti Label",
         .vars = {{"NewFinishDye", 2}},
         .controls = {{"Label34", "visible", true}}},
        {.item = "MNUWEKhusus", .window = "FrmProdctionActivUPdate"},
        {.item = "MnuUpdateWE", .window = "FrmProductionActivTrace"},
        launcher("MnuDivisionOnDay", "we"),
        {.item = "MnuWELates", .prints = {{1, "WELates.rpt", "{SWorkEffort.SchedCompDate} < " + D}}},
        {.item = "MnuCekProduction", .prints = {{1, "CekProduction.rpt", {}}}},
        {.item = "MnuPONotFinish", .prints = {{1, "POTraceNotFinish.rpt", {}}}},
        {.item = "mnuOrdWEforAdmin", .prints = {{1, "Cek_Order_WE_forAdmin.rpt", {}}}},
        launcher("MnuActDye", "ActDye"),
        launcher("MnuActWin", "ActWin"),
        launcher("MnuActIns", "ActIns"),
        launcher("MnuPenForPC", "PencForPC"),
        {.item = "MnuWeTra", .window = "FrmTransferToDy", .vars = {{"StatusTrans", "DyeingTra"}}},
        {.item = "MnuGrafikWE", .window = "Frm_Grafik"},
        {.item = "MnuWEType", .window = "FrmWorkEffortNew"},
        {.item = "MnuWETypeUpd", .window = "FrmWorkEffortUpdate"},
        {.item = "MnuWEPartyAss", .window = "FrmWorkEffortPartyAss"},
        {.item = "MnuWorkReq", .window = "FrmWorkRequirementNew"},
        {.item = "MnuWorkReqUpd", .window = "FrmWorkRequirementUpdate"},
        {.item = "MnuWEStartToday", .window = "CompareDataBase"},
        // Production Report
        launcher("MnuDYEINGDailyReport", "Dyeing"),
        launcher("MnuDYEINGReportFor", "Dyeing For"),
        {.item = "MnuDYMonTLB",
         .prints = {{1, "Dyeing_Monitor_LocTLB.rpt", {}},
                    {2, "DYEING_Monitor_ExTLB.rpt", {}},
                    {3, "DYEING_Monitor_RekTLB.rpt", {}}}},
        {.item = "MnuDyMonAll",
         .prints = {{1, "DYEING_Monitor.rpt", {}},
                    {2, "DYEING_Monitor_Export.rpt", {}},
                    {3, "DYEING_Monitor_Rekap.rpt", {}}}},
        {.item = "MnuDyeInsInput", .window = "FrmDyeingIns"},
        {.item = "MnuDescription", .window = "FrmDyeingIns_Masalah"},
        launcher("MnuDIM", "Dyeing Inspection Masuk",
                 {{"Cmd_sub", "text", "Dye Ins Actual"}, {"Command1", "enabled", false}}),
        launcher("MnuBClassD", "Dyeing Inspection BClass", {{"Cmd_sub", "text", "Dye Ins BClass"}}),
        {.item = "MnuStkDyIns", .prints = {{1, "DyeIns_OS.rpt", {}}}},
        {.item = "MnuPrsDy",
         .window = "FrmMaterial",
         .caption = "Dyeing Process",
         .controls = {{"Label8", "visible", false},
                      {"Image1", "visible", false},
                      {"Label9", "text", "Dyeing Process"}}},
        launcher("MnuWEmskDye", "WEmskDye"),
        launcher("MnuPencDye", "PencDye"),
        {.item = "MnuOSDye", .window = "Frm_OSDiv", .caption = "Outstanding Dyeing"},
        {.item = "MnuDyCtrl",
         .window = "FrmSOrderItem_02Trans",
         .caption = "Dyeing Control",
         .vars = {{"Title", "Dyeing Control"}},
         .controls = {{"Label1", "text", "Checking Table "}}},
        launcher("MnuWENDINGDailyReport", "Wending"),
        launcher("MnuWENDINGDailyReportFor", "Wending For"),
        {.item = "MnuWDMonTLB",
         .prints = {{1, "WINDING_Monitor_LocTLB.rpt", monitorLate},
                    {2, "WINDING_Monitor_ExpTLB.rpt", monitorLate},
                    {2, "WINDING_Monitor_RekTLB.rpt", monitorLate}}},
        {.item = "MnuWDMonAll",
         .prints = {{1, "WINDING_Monitor.rpt", {}},
                    {2, "WINDING_Monitor_Export.rpt", {}},
                    {3, "WINDING_Monitor_Rekap.rpt", {}}}},
        launcher("MnuWEMskWin", "WEmskWin"),
        launcher("MnuPencWin", "PencWin"),
        {.item = "MnuOSWin", .window = "Frm_OSDiv", .caption = "Outstanding Winding"},
        launcher("MnuInspeksiHarian", "Inspeksi"),
        launcher("MnuInspeksiHarianFor", "Inspeksi For"),
        {.item = "MnuInsMonTLB",
         .prints = {{1, "INSPEKSI_Monitor_LocTLB.rpt", {}},
                    {2, "INSPEKSI_Monitor_ExpTLB.rpt", {}},
                    {3, "INSPEKSI_Monitor_RekTLB.rpt", {}}}},
        {.item = "MnuInsMonAll",
         .prints = {{1, "INSPEKSI_Monitor.rpt", {}},
                    {2, "INSPEKSI_Monitor_Export.rpt", {}},
                    {3, "INSPEKSI_Monitor_Rekap.rpt", {}}}},
        {.item = "MnuCaseLbl", .window = "Frm_PswdInside_Label", .vars = {{"secure", "Inspeksi"}}},
        launcher("MnuWEmskInsLokal", "WEmskIns"),
        launcher("MnuWEmskInsExport", "WEmskInsExp"),
        launcher("MnuPenIns", "PencIns"),
        {.item = "MnuOSIns", .window = "Frm_OSDiv", .caption = "Outstanding Inspeksi"},
        {.item = "MnuReadyIns", .window = "FrmReady"},
        launcher("mnuLapBcL", "Laporan BClass Inspeksi"),
        launcher("MnuRekapBBermasalah", "Rekapan Benang Bermasalah Inspeksi"),
        launcher("MnuSerah", "Serah Terima BClass Inspeksi"),
        launcher("MnuLapRewndIns", "Laporan Rewind Inspeksi"),
        {.item = "RewOS", .prints = {{2, "INSPEKSI_Monitor_Rewind.rpt", {}}}},
        launcher("RewAll", "Rewind Inspeksi All by Date"),
        launcher("MnuLapWsteIns", "Laporan Waste Inspeksi"),
        // Process-plan reports
        {.item = "MnuShippingList", .window = "FrmShippingList"},
        {.item = "MnuRstStock", .external = true},
        {.item = "MnuAllStock", .window = "FrmStockOpname"},
        {.item = "MnuDailyProd",
         .window = "FrmPCColorControl",
         .caption = "Daily Stock",
         .height = 2175,
         .width = 2505},
        launcher("MnuDyeingDeailyList", "PC Mesin", {{"Cmd_sub", "text", "DDL Sub WE"}}),
        {.item = "MnuDeliveryControl", .window = "FrmSOrderDeliveryBack"},
        {.item = "MnuMonthlyProd", .prints = {{3, "PCHarian2.rpt", {}}}},
        {.item = "MnuOSProdControlEks", .prints = {{1, "SalesOrderOSForPCEksport.rpt", "{@kurang} <0"}}},
        {.item = "MnuOSProdControlAll",
         .prints = {{1, "SalesOrderOSForPCAll.rpt", "{SOrder.OrderDate} <" + D}}},
        {.item = "MnuOrdLtDayDate",
         .prints = {{1, "PCOSNotDeliver.rpt", lateDay}, {2, "OrderRekap.rpt", rekap}}},
        {.item = "MnuOrdLtDayConID",
         .prints = {{1, "PCOSNotDeliver.rpt", lateDay}, {2, "OrderRekap.rpt", rekap}}},
        launcher("MnuOrderLatesDate", "Order Lates Pertanggal"),
        launcher("MnuOrderLatesConID", "Order Lates PerConID"),
        {.item = "MnuPrintTotal", .prints = {{1, "OrderRekap2.rpt", {}}, {2, "OrderRekap.rpt", rekap}}},
        {.item = "MnuTotalDailySales", .window = "FrmSOrderSalesOS", .vars = {{"judul", "zizovudoPC"}}},
        {.item = "MnuSOLates", .window = "FrmSOrderSalesOS", .vars = {{"judul", "OrderLatesPC"}}},
        {.item = "MnuOrderMonthly", .window = "FrmInvLaporan", .vars = {{"Proses", "pcom"}}},
        {.item = "MnuColorStockControl", .external = true},
        {.item = "MnuColorStockView",
         .window = "FrmPCColorControl",
         .caption = "Stock Control & Color System"},
        {.item = "MnuPrintRecepy", .window = "FrmProductRecepy"},
        launcher("MnuPrintTambahstock", "WE Tambah Stock",
                 {{"Label1", "text", "SchedStart Date"},
                  {"Label2", "text", "SchedStart Date"},
                  {"Cmd_sub", "enabled", false}}),
        {.item = "MnuPrintWECancel",
         .window = "FrmSOrderSalesOS",
         .caption = "WE Cancel",
         .vars = {{"judul", "WE Cancel"}}},
        launcher("MnuMonitorWE", "Monitor WE"),
        {.item = "MnuTransOrd",
         .window = "FrmSOrderItem_02Trans",
         .vars = {{"Title", "Order Tidak Kirim Besok"}}},
        // Toolbar entries by key
        {.item = "InpMtr", .toolbar = true, .window = "Frm_PswdInside_Label", .vars = {{"secure", "Dyeing"}}},
        {.item = "PrMtr",
         .toolbar = true,
         .prints = {{2, "DyeingMaterial.rpt", "{DyeingMaterial.Tanggal} = " + D},
                    {3, "DyeingMaterial_Rkp.rpt", "{DyeingMaterial.Tanggal} = " + D}}},
        {.item = "OsMtrDy", .toolbar = true, .prints = {{2, "Outs_DyeingMaterial.rpt", {}}}},
        {.item = "MtrIN", .toolbar = true, .window = "FrmMaterialMSK"},
        {.item = "MtrOUT", .toolbar = true},
        {.item = "MtrRetSupp", .toolbar = true},
        {.item = "MtrRetWIP", .toolbar = true},
        {.item = "DivDeliverDye",
         .toolbar = true,
         .window = "FrmWIPOpt",
         .caption = "WIP [Kirim Dyeing]",
         .controls = {{"Combo1", "enabled", false}, {"Command2", "enabled", false}}},
        {.item = "DivDeliverWin",
         .toolbar = true,
         .window = "FrmWIPOpt",
         .caption = "WIP [Kirim Winding]",
         .controls = {{"Combo1", "enabled", false}, {"Command2", "enabled", false}}},
        {.item = "DivDeliverIns",
         .toolbar = true,
         .window = "FrmWIPOpt",
         .caption = "WIP [Kirim Inspeksi]",
         .controls = {{"Combo1", "enabled", false}, {"Command2", "enabled", false}}},
        {.item = "TransDye",
         .toolbar = true,
         .window = "FrmWIPOpt",
         .caption = "WIP [Transaksi Dyeing]",
         .controls = {{"Command1", "enabled", false}}},
        {.item = "TransWin",
         .toolbar = true,
         .window = "FrmWIPOpt",
         .caption = "WIP [Transaksi Winding]",
         .controls = {{"Command1", "enabled", false}}},
        {.item = "TransIns",
         .toolbar = true,
         .window = "FrmWIPOpt",
         .caption = "WIP [Transaksi Inspeksi]",
         .controls = {{"Command1", "enabled", false}}},
        launcher(
            "WIPBal", "WIP Balanced",
            {{"Label1", "text", "Comp Date"}, {"Label2", "text", "Comp Date"}, {"Cmd_sub", "enabled", false}},
            true),
        {.item = "MastrWrn", .toolbar = true, .window = "Frm_MasterCodeCol"},
        {.item = "MatLab",
         .toolbar = true,
         .window = "Frm_MasterWarna",
         .vars = {{"ReqMatchNum", QString("")}, {"Status", false}}},
        {.item = "OsMatch", .toolbar = true, .window = "FrmOSMatchLAB", .vars = {{"OSType", "Matching"}}},
        {.item = "ColMatch", .toolbar = true, .window = "FrmColNumber"},
        {.item = "PBM", .toolbar = true, .window = "FrmPurchaseMasuk"},
        {.item = "VBrgMsk",
         .toolbar = true,
         .window = "FrmBrowse",
         .vars = {{"StrTabel", "PurchaseMasuk"}, {"StrField", "Nomor,OrderID"}, {"FormRequest", 5}},
         .controls = {{"Label3", "visible", true}}},
        launcher("RpBrgMsk", "Report Barang Masuk", {}, true),
        {.item = "RpPPO",
         .toolbar = true,
         .window = "FrmPurchaseRekap",
         .caption = "Report Pencatatan PO",
         .height = 2040},
        {.item = "BC20", .toolbar = true, .window = "Frm_VUR", .caption = "Input BC20"},
        {.item = "BC23", .toolbar = true, .window = "Frm_VUR", .caption = "Input BC23"},
        {.item = "BC40", .toolbar = true, .window = "Frm_VUR", .caption = "Input BC40"},
        {.item = "GrafSO", .toolbar = true, .window = "FrmGrafik", .caption = "Grafik Sales Order"},
        {.item = "GrafPenj", .toolbar = true, .window = "FrmGrafik", .caption = "Grafik Penjualan"},
        {.item = "trans", .toolbar = true, .window = "FrmTrans_MySQL"},
        {.item = "ReconsKB", .toolbar = true, .window = "Frm_ReconsKB"},
        {.item = "RqFast", .toolbar = true, .window = "FrmCekFastness"},
        {.item = "RqOil", .toolbar = true, .window = "FrmCekOil"},
        {.item = "Fast", .toolbar = true, .window = "FrmOSMatchLAB", .vars = {{"OSType", "Fastness"}}},
        {.item = "Oil", .toolbar = true, .window = "FrmOSMatchLAB", .vars = {{"OSType", "OIL"}}},
    };
    return all;
}

// What an opened window was handed.
struct Opened {
    QString window;
    QString title;
    // Empty when the command set no caption, which is not the same as a caption without text. The
    // window title is kept next to it because a preset could be recorded and still not reach the
    // title.
    std::optional<QString> caption;
    std::optional<int> height, width;
    QVariantMap vars;
    std::vector<platform::Form::ControlPreset> controls;
};

// Gives a test a signed-in user, a fixed clock, the main window on screen and recorders for what
// its commands open and print. Google Test builds a new fixture for each test, so both recorders
// start out empty.
class Commands : public AppTest {
protected:
    Commands() {
        // Fixes the day the commands use as today. The tests that insert DyeingMaterial rows use
        // the same date, since the print command picks its rows by it.
        clock().setNow(QDateTime(QDate(2025, 12, 20), QTime(10, 30)));
        signInAs("admin", "admin", "0");
        // Every window a command opens, as a plain window that records what it was handed.
        for (const Cmd& c : commands())
            if (c.window) windows().registerForm(QLatin1String(c.window), [] { return new platform::Form; });
        // Called with a window opened as modal. It copies out what the tests need, so they compare
        // plain values afterwards and never have to reach back into the form.
        windows().onAnyModal = [this](platform::Form& f) {
            Opened o{f.formName(),          f.windowTitle(),      f.captionPreset(),
                     f.heightPresetTwips(), f.widthPresetTwips(), {},
                     f.controlPresets()};
            // The command's variables arrive as dynamic properties, which is how Qt stores a
            // property that the class itself does not declare. Names beginning with "_q_" are Qt's
            // own and would otherwise turn up as extra variables and fail the exact map
            // comparison.
            for (const QByteArray& n : f.dynamicPropertyNames())
                if (!n.startsWith("_q_")) o.vars.insert(QString::fromLatin1(n), f.property(n));
            opened.push_back(o);
        };
        // FrmMain is not named in the table, so the loop above puts no recording window in its
        // place and the commands run on the program's own main window. It is shown modeless, so
        // the modal recorder does not list it in opened.
        windows().showModeless(windows().form("FrmMain"));
        main = windows().existing<core::FrmMain>("FrmMain");
        // The rows use report controls 1 to 3. The request itself does not tell the tests which
        // control sent it, so the number is stored beside it; n is captured by value because the
        // signal arrives long after the loop has ended.
        for (int n = 1; n <= 3; ++n)
            QObject::connect(main->reportControl(n), &core::ReportControl::printed,
                             [this, n](const report::ReportRequest& r) {
                                 printed.push_back({n, r});
                             });
    }

    // Chooses a command as a user would, through its action. toolbar decides where the name is
    // looked up, so a toolbar row without the flag is searched for among the menu items and not
    // found. The assertions end only this helper on failure; the calling test goes on and reports
    // its own mismatches.
    void run(const Cmd& c) {
        QAction* a =
            c.toolbar ? main->toolbarEntry(QLatin1String(c.item)) : main->menuItem(QLatin1String(c.item));
        ASSERT_NE(a, nullptr) << c.item;
        // Items created hidden cannot be chosen; their commands are run all the same.
        const bool hidden = !a->isVisible();
        // Has to come before the enabled check and the trigger, because Qt treats an action that
        // is not visible as disabled.
        a->setVisible(true);
        ASSERT_TRUE(a->isEnabled()) << c.item;
        a->trigger();
        // Puts a hidden item back out of sight, so that later commands in the same test meet the
        // menu as the program set it up.
        a->setVisible(!hidden);
    }

    core::FrmMain* main = nullptr;
    std::vector<Opened> opened;
    std::vector<std::pair<int, report::ReportRequest>> printed;
};

// Runs the rows one after another on a single main window, clearing the recorders before each.
// What a command leaves behind on the main window stays, so a leftover formula or caption shows up
// as a mismatch in a later row.
TEST_F(Commands, EveryMenuAndToolbarCommand) {
    for (const Cmd& c : commands()) {
        if (c.external) continue;
        // Adds the item's name to failure messages from this pass; without it a mismatch would not
        // tell which of the rows it belongs to.
        SCOPED_TRACE(c.item);
        opened.clear();
        printed.clear();
        reports().requests.clear();
        ui().clearBoxes();
        run(c);
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty list. A command from the table is expected to finish without showing a message or
        // asking a question.
        EXPECT_TRUE(ui().boxes().empty()) << ui().boxes().front().text.toStdString();

        // An assertion rather than an expectation: front() below needs the one entry. It also
        // catches a command that opens a second window, or a print command that opens one at all.
        ASSERT_EQ(opened.size(), c.window ? 1u : 0u);
        if (c.window) {
            const Opened& o = opened.front();
            EXPECT_EQ(o.window, c.window);
            // Compares optionals, so "no caption set" and "caption set to nothing" count as
            // different results.
            EXPECT_EQ(o.caption, c.caption ? std::optional<QString>(QLatin1String(c.caption)) : std::nullopt);
            EXPECT_EQ(o.title, c.caption ? QLatin1String(c.caption) : QString())
                << "the caption wins over the load";
            // An unset size reads as 0, the default in Cmd, so rows that give no size need no
            // special case here.
            EXPECT_EQ(o.height.value_or(0), c.height);
            EXPECT_EQ(o.width.value_or(0), c.width);
            QVariantMap want;
            for (const Var& v : c.vars)
                want.insert(QLatin1String(v.name), v.value);
            EXPECT_EQ(o.vars, want);
            // The loop below indexes both lists with one counter, so their lengths have to agree
            // before it starts.
            ASSERT_EQ(o.controls.size(), c.controls.size());
            for (size_t i = 0; i < c.controls.size(); ++i) {
                EXPECT_EQ(o.controls[i].control, c.controls[i].control);
                EXPECT_EQ(o.controls[i].property, c.controls[i].property);
                EXPECT_EQ(o.controls[i].value, c.controls[i].value) << c.controls[i].control;
            }
        }

        // A printed report is seen twice: as the signal of the control that sent it and as a
        // request at the report service. Both counts must match the row, and the loop then takes
        // the control number from the first list and the contents from the second, by the same
        // index.
        ASSERT_EQ(printed.size(), c.prints.size());
        ASSERT_EQ(reports().requests.size(), c.prints.size());
        for (size_t i = 0; i < c.prints.size(); ++i) {
            EXPECT_EQ(printed[i].first, c.prints[i].control) << c.prints[i].name;
            const report::ReportRequest& r = reports().requests[i];
            EXPECT_EQ(r.templatePath, QStringLiteral("report/") + c.prints[i].name);
            EXPECT_EQ(r.selectionFormula, c.prints[i].formula) << c.prints[i].name;
            // Commands in the table send their reports to the preview with one copy, so these two
            // values are fixed here and are not fields of Print.
            EXPECT_EQ(r.destination, report::Destination::Preview);
            EXPECT_EQ(r.copies, 1);
        }
    }
}

// Every command item of the menus has a row above, so none goes untested.
TEST_F(Commands, EveryMenuItemWithoutChildrenHasACommand) {
    QStringList covered;
    for (const Cmd& c : commands())
        if (!c.toolbar) covered << c.item;
    // The login items that the table leaves out on purpose. A new menu item belongs in the table,
    // not here, unless running it in the loop makes no sense.
    const QStringList login = {"MnuChgPwd", "MnuLogof", "MnuExit"};
    for (QAction* a : main->findChildren<QAction*>()) {
        const QString n = a->objectName();
        // Passes over actions that are not commands of a menu: unnamed ones, separators, and those
        // that only open a submenu. Toolbar entries are skipped as well, so a toolbar command
        // without a row is not noticed by this test.
        if (n.isEmpty() || a->isSeparator() || a->menu() || login.contains(n) || main->toolbarEntry(n))
            continue;
        EXPECT_TRUE(covered.contains(n)) << n.toStdString();
    }
}

// The commands with logic of their own start with their own question or work.
TEST_F(Commands, CommandsWithLogicOfTheirOwn) {
    // Replies are lined up before the command that asks for them. With nullopt the input box
    // returns no value, and the command has to stop there; the checks further down confirm that it
    // opened no window and printed nothing.
    ui().expectInput(std::nullopt);
    run({.item = "MnuCariSuratJln"});
    ui().expectInput(std::nullopt);
    run({.item = "MnuCariInvoice"});
    ui().expectMessage(platform::Answer::No);
    run({.item = "MnuPrSJ"});
    ui().expectMessage(platform::Answer::No);
    run({.item = "MnuUPrSJ"});
    // One box for each of the four commands, in the order they were run; the indexes below depend
    // on it. A command that asked twice or went on after a refusal would change the count.
    ASSERT_EQ(ui().boxes().size(), 4u);
    EXPECT_TRUE(ui().boxes()[0].isInput && ui().boxes()[1].isInput);
    EXPECT_EQ(ui().boxes()[2].text, "You sure will lock access D.O ...? ");
    EXPECT_EQ(ui().boxes()[3].text, "You sure will open access D.O ...? ");
    EXPECT_TRUE(main->progressBar()->isHidden()) << "the bar goes when the command ends";
    run({.item = "MnuRstStock"});
    EXPECT_EQ(lastBox().text, "Finish");
    run({.item = "MnuColorStockControl"});
    // Counts the reports of the whole test so far, so it says two things: MnuColorStockControl
    // printed one, and none of the commands before it printed any.
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_TRUE(opened.empty());
    // Two items have no window in this program at all.
    ui().clearBoxes();
    run({.item = "MnuCreateProdAct"});
    run({.item = "MnuMtr_Trans"});
    EXPECT_EQ(messages(),
              (QStringList{
                  "The command \"Create Production Activity\" is not available in this version of the "
                  "program.",
                  "The command \"Mtr Tranfer\" is not available in this version of the program.",
              }));
}

// The command prints today's requests and then sets their Status to 1. Of the four rows, A00001
// and A00004 are of today with status 0 and change to 1; A00002 is already 1 and stays so; A00003
// is a day older and keeps its 0.
TEST_F(Commands, PrintDyeMarksOnlyTodaysUnprintedRequests) {
    const QDate today(2025, 12, 20);
    const struct {
        const char* we;
        QDate day;
        int status;
    } rows[] = {
        {"A00001", today, 0}, {"A00002", today, 1}, {"A00003", today.addDays(-1), 0}, {"A00004", today, 0}};
    for (const auto& r : rows)
        db().exec("INSERT INTO DyeingMaterial (WorkEffortID, Tanggal, Status) VALUES (?, ?, ?)",
                  {QLatin1String(r.we), r.day, r.status});
    run({.item = "PrMtr", .toolbar = true});
    const auto status = [&](const char* we) {
        return db()
            .value("SELECT Status FROM DyeingMaterial WHERE WorkEffortID = ?", {QLatin1String(we)})
            .toInt();
    };
    EXPECT_EQ(status("A00001"), 1);
    EXPECT_EQ(status("A00002"), 1);
    EXPECT_EQ(status("A00003"), 0) << "not printed on its own day: a later day does not select it";
    EXPECT_EQ(status("A00004"), 1);
    // The two lists of the PrMtr row, printed once per command however many requests are waiting.
    EXPECT_EQ(reports().requests.size(), 2u);
}

// A list that did not go out (a missing template) leaves the day's requests
// unprinted, and the next list is not asked for.
TEST_F(Commands, PrintDyeMarksNothingWhenAListDidNotGoOut) {
    db().exec("INSERT INTO DyeingMaterial (WorkEffortID, Tanggal, Status) VALUES ('A00001', ?, 0)",
              {QDate(2025, 12, 20)});
    for (const char* failing : {"report/DyeingMaterial.rpt", "report/DyeingMaterial_Rkp.rpt"}) {
        SCOPED_TRACE(failing);
        reports().requests.clear();
        reports().failed.clear();
        // Takes the pointer by value, because the hook stays in place after the loop variable is
        // gone. A failing request goes to failed and not to requests.
        reports().failWhen = [failing](const report::ReportRequest& r) {
            return r.templatePath == QLatin1String(failing);
        };
        run({.item = "PrMtr", .toolbar = true});
        EXPECT_EQ(db().value("SELECT Status FROM DyeingMaterial WHERE WorkEffortID = 'A00001'").toInt(), 0);
        ASSERT_EQ(reports().failed.size(), 1u);
        EXPECT_EQ(reports().failed[0].command, "Print (Dye)") << "the message names the command";
    }
    EXPECT_EQ(reports().requests.size(), 1u) << "the first list went out before the second failed";
}

// Every report a command asks for carries the command's caption without its
// "&"; a report that fails ends the command.
TEST_F(Commands, ReportsCarryTheirCommandAndAFailureEndsTheCommand) {
    run({.item = "MnuDailyOrderDelivery"});
    ASSERT_EQ(reports().requests.size(), 3u);
    for (const auto& r : reports().requests)
        EXPECT_EQ(r.command, "Daily Order Delivery");
    run({.item = "OsMtrDy", .toolbar = true});
    EXPECT_EQ(reports().requests.back().command, "Outstanding Mtr Dyeing");
    run({.item = "MnuColorStockControl"});
    EXPECT_EQ(reports().requests.back().command, "Color Stock Control System");

    reports().requests.clear();
    // From here on no report goes out. The four commands below ask for 3, 2, 2 and 3 reports when
    // things go well, so a single entry in failed for each shows that the command stopped at its
    // first failure.
    reports().failWhen = [](const report::ReportRequest&) { return true; };
    for (const char* item : {"MnuDailyOrderDelivery", "MnuOrdLtDayDate", "MnuPrintTotal", "MnuDyMonAll"}) {
        SCOPED_TRACE(item);
        reports().failed.clear();
        run({.item = item});
        EXPECT_EQ(reports().failed.size(), 1u);
    }
    EXPECT_TRUE(reports().requests.empty());
    // "&&" is a shown "&".
    EXPECT_EQ(core::plainCaption("&Daily && Monthly"), "Daily & Monthly");
}

// ShippTMP is shared between runs of the program, and RunKey tells their rows apart. P1 carries
// this run's key and must go; P2 carries another key and must survive, which leaves a count of 1.
// A delete without the key would leave 0 and empty a list someone else is working on.
TEST_F(Commands, ExportShippingListEmptiesOnlyThisRunsScratchRows) {
    db().exec("INSERT INTO ShippTMP (ProductID, RunKey) VALUES ('P1', ?)", {ctx().runKey});
    db().exec("INSERT INTO ShippTMP (ProductID, RunKey) VALUES ('P2', 'another workstation')");
    run({.item = "MnuShippExp"});
    EXPECT_EQ(db().value("SELECT count(*) FROM ShippTMP WHERE RunKey = ?", {ctx().runKey}).toInt(), 0);
    EXPECT_EQ(db().value("SELECT count(*) FROM ShippTMP").toInt(), 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].window, "FrmShippExp");
}

// No value in the input box means no window. A typed number is trimmed before it is handed on, so
// " 000123/INV " arrives as "000123/INV"; it stays text, which keeps the leading zeros. The map
// comparison is exact, so the window gets these two variables and no others.
TEST_F(Commands, InvoiceCekShowsTheInvoiceWhoseNumberIsTyped) {
    ui().expectInput(std::nullopt);
    run({.item = "MnuInvCekView"});
    EXPECT_TRUE(opened.empty());
    ui().expectInput(QStringLiteral(" 000123/INV "));
    run({.item = "MnuInvCekView"});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].window, "FrmInvoiceCek");
    EXPECT_EQ(opened[0].vars, (QVariantMap{{"Aksi", "ed"}, {"NoFak", "000123/INV"}}));
}

// MnuPoDeliver and MnuPoNotDeliver open the same window, and only this session flag tells it which
// list to show. The command in between must leave the flag alone, so it changes only when the
// other of the two is chosen.
TEST_F(Commands, PoModeKeepsItsValueUntilTheOtherIsUsed) {
    run({.item = "MnuPoNotDeliver"});
    EXPECT_TRUE(ctx().session.PONotDeliverMode);
    run({.item = "MnuSalesOS"});
    EXPECT_TRUE(ctx().session.PONotDeliverMode);
    run({.item = "MnuPoDeliver"});
    EXPECT_FALSE(ctx().session.PONotDeliverMode);
}

TEST_F(Commands, AFormulaNeverCarriesOverToTheNextCommand) {
    run({.item = "MnuWDMonTLB"}); // leaves a formula on CrystalReport1 and 2
    run({.item = "MnuDyMonAll"});
    run({.item = "OsMtrDy", .toolbar = true});
    ASSERT_EQ(reports().requests.size(), 7u);
    // The first command accounts for requests 0 to 2, which carry formulas. Requests 3 to 5 come
    // from MnuDyMonAll and 6 from OsMtrDy; they reuse controls 1 and 2 and must arrive with the
    // formula empty.
    for (size_t i = 3; i < 7; ++i)
        EXPECT_TRUE(reports().requests[i].selectionFormula.isEmpty())
            << reports().requests[i].templatePath.toStdString();
}

// A window no part of the program has registered yet: the message names the
// command the user chose (its caption without the access key), not the
// window's class, and the main window stays as it was.
class CommandsAlone : public AppTest {};

TEST_F(CommandsAlone, AWindowNotBuiltYetAnswersWithTheCommandsName) {
    auto& t = *this;
    t.signInAs("admin", "admin", "0");
    QString missing;
    // Takes menu rows without variables only, which keeps the case down to a command that does
    // nothing but open its window.
    for (const Cmd& c : commands())
        if (c.window && !c.toolbar && c.vars.empty() && !t.windows().isRegistered(QLatin1String(c.window))) {
            missing = QLatin1String(c.item);
            break;
        }
    if (missing.isEmpty()) GTEST_SKIP() << "every window is built";
    t.windows().showModeless(t.windows().form("FrmMain"));
    auto* main = t.windows().existing<core::FrmMain>("FrmMain");
    // The item may be one that is created hidden, and a hidden action would not react to the
    // trigger.
    main->menuItem(missing)->setVisible(true);
    main->menuItem(missing)->trigger();
    ASSERT_EQ(t.ui().boxes().size(), 1u);
    const QString caption = main->menuItem(missing)->text().remove(QLatin1Char('&'));
    EXPECT_EQ(
        t.ui().boxes()[0].text,
        QStringLiteral("The command \"%1\" is not available in this version of the program.").arg(caption));
    // Window class names in the table mostly start with "Frm", so finding that text would mean the
    // internal name had leaked into the message.
    EXPECT_FALSE(t.ui().boxes()[0].text.contains(QLatin1String("Frm")));
    EXPECT_EQ(t.windows().shownForms().size(), 1u) << "only the main window";
}

} // namespace

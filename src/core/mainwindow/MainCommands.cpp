/*
 * Binds every menu item name and toolbar key it handles to a command, and runs that command when
 * the item is chosen. The constructor creates three report controls and fills two tables of
 * closures. runMenuItem and runToolbarEntry look a closure up and pass it to run, which publishes
 * the caption in command_ and in the report controls for as long as the closure executes. A
 * closure that opens a window goes through prepare, sets its presets and ends in show, in that
 * order. One that prints goes through printAll, which picks its rows from the list built by
 * commandPrints.
 */
#include "mainwindow/MainCommands.h"

#include "admin/FindCommands.h"
#include "admin/ProgramControl.h"
#include "admin/StockCommands.h"
#include "mainwindow/FrmMain.h"
#include "mainwindow/private/Rights_p.h"
#include "util/DateKeys.h"

#include <QAction>

namespace core {

namespace {
// The one window behind every mode command. launcher hands it a different caption each time, and
// that caption is what tells the modes apart.
const char* const kLauncher = "FrmOSGUdang";
} // namespace

// The parent goes to QObject, so the control is deleted together with the window that was passed
// in.
ReportControl::ReportControl(report::ReportService& service, const QString& name, QObject* parent)
    : QObject(parent), service_(service) {
    // The three controls share one parent and one class, so the object name is what distinguishes
    // them.
    setObjectName(name);
}

// Builds one request from the template, the formula and the current command name, and runs it at
// once. The printed signal goes out whatever runReport returned, so a listener must not take it as
// proof of success; the outcome is only in the return value.
bool ReportControl::print(const QString& templateName, const QString& formula) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/") + templateName;
    r.selectionFormula = formula;
    // Filled in by MainCommands::nameCommand before the command starts and emptied after it ends,
    // so the request carries the caption of the command that asked for it.
    r.command = command_;
    const bool done = service_.runReport(r);
    emit printed(r);
    return done;
}

// Turns a Qt menu caption into text for messages. A single ampersand marks the shortcut letter and
// is dropped, while a doubled one stands for a real ampersand: "Pro&cess PLan" gives "Process
// PLan", and "A && B" gives "A & B". A lone ampersand at the end is dropped too.
QString plainCaption(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // The increment consumes the second half of the pair, so it is not taken for a new
            // shortcut mark. With "&&&A" the first two give "&", the third is dropped, and the
            // result is "&A".
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += caption[++i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

// Lists the report runs of the menu and toolbar commands. Rows of one key are printed in the order
// they stand here, so the order of the add calls and of the pairs inside them matters. The day is
// a parameter, so all formulas in one list refer to the same date.
std::vector<CommandPrint> commandPrints(const QDate& today) {
    const QString day = util::formulaDate(today);
    std::vector<CommandPrint> out;
    // Adds menu rows only, as it sets the toolbar flag to false; toolbar rows are pushed directly
    // further down. The formula applies to each run of the call, so a command whose reports need
    // different formulas takes several calls with the same key.
    auto add = [&](const char* key, std::vector<std::pair<int, const char*>> runs,
                   const QString& formula = {}) {
        // The first number of a pair is the report control, not the position in the sequence:
        // MnuDailyOrderDelivery prints on control 3 first, then 2, then 1.
        for (const auto& [control, name] : runs)
            out.push_back({QLatin1String(key), false, control, QLatin1String(name), formula});
    };
    // "&Product /Part /Bom"
    add("MnuDailyOrderDelivery",
        {{3, "SuratJalanHarian.rpt"}, {2, "SJHarianRekap.rpt"}, {1, "SJHarianRekap2.rpt"}},
        QStringLiteral("{SOrderDeliveryDetail.TglCetak}= ") + day);
    add("MnuWOS", {{1, "GudangOSNotDeliver.rpt"}});
    add("MnuInvNotKurs", {{1, "SalesInvNotKurs.rpt"}});
    add("MnuOSEXP", {{2, "OrderRekapEXP.rpt"}});
    add("MnuCtrWE", {{1, "Control_We_Export.rpt"}});
    // "Pro&cess PLan"
    add("MnuWELates", {{1, "WELates.rpt"}}, QStringLiteral("{SWorkEffort.SchedCompDate} < ") + day);
    add("MnuCekProduction", {{1, "CekProduction.rpt"}});
    add("MnuPONotFinish", {{1, "POTraceNotFinish.rpt"}});
    add("mnuOrdWEforAdmin", {{1, "Cek_Order_WE_forAdmin.rpt"}});
    add("MnuDYMonTLB", {{1, "Dyeing_Monitor_LocTLB.rpt"},
                        {2, "DYEING_Monitor_ExTLB.rpt"},
                        {3, "DYEING_Monitor_RekTLB.rpt"}});
    add("MnuDyMonAll",
        {{1, "DYEING_Monitor.rpt"}, {2, "DYEING_Monitor_Export.rpt"}, {3, "DYEING_Monitor_Rekap.rpt"}});
    add("MnuStkDyIns", {{1, "DyeIns_OS.rpt"}});
    add("MnuWDMonTLB",
        {{1, "WINDING_Monitor_LocTLB.rpt"},
         {2, "WINDING_Monitor_ExpTLB.rpt"},
         {2, "WINDING_Monitor_RekTLB.rpt"}},
        day + QStringLiteral(" - {SWorkEffort.Startdate} > 6 "));
    add("MnuWDMonAll",
        {{1, "WINDING_Monitor.rpt"}, {2, "WINDING_Monitor_Export.rpt"}, {3, "WINDING_Monitor_Rekap.rpt"}});
    add("MnuInsMonTLB", {{1, "INSPEKSI_Monitor_LocTLB.rpt"},
                         {2, "INSPEKSI_Monitor_ExpTLB.rpt"},
                         {3, "INSPEKSI_Monitor_RekTLB.rpt"}});
    add("MnuInsMonAll",
        {{1, "INSPEKSI_Monitor.rpt"}, {2, "INSPEKSI_Monitor_Export.rpt"}, {3, "INSPEKSI_Monitor_Rekap.rpt"}});
    add("RewOS", {{2, "INSPEKSI_Monitor_Rewind.rpt"}});
    add("MnuMonthlyProd", {{3, "PCHarian2.rpt"}});
    add("MnuOSProdControlEks", {{1, "SalesOrderOSForPCEksport.rpt"}}, QStringLiteral("{@kurang} <0"));
    add("MnuOSProdControlAll", {{1, "SalesOrderOSForPCAll.rpt"}},
        QStringLiteral("{SOrder.OrderDate} <") + day);
    // Shared by the second report of three commands: the two in the loop below and MnuPrintTotal.
    const QString notDelivered =
        QStringLiteral("{xvr_POnotDeliver.EstDeliveryDate}<= ") + day + QLatin1Char(' ');
    // Both items print the same two reports. They need two add calls each because the first report
    // filters on SOrderItem and the second on xvr_POnotDeliver.
    for (const char* key : {"MnuOrdLtDayDate", "MnuOrdLtDayConID"}) {
        add(key, {{1, "PCOSNotDeliver.rpt"}},
            QStringLiteral("{SOrderItem.EstDeliveryDate}<= ") + day + QLatin1Char(' '));
        add(key, {{2, "OrderRekap.rpt"}}, notDelivered);
    }
    // The first report goes out without a formula and the second with one, hence two calls for one
    // key.
    add("MnuPrintTotal", {{1, "OrderRekap2.rpt"}});
    add("MnuPrintTotal", {{2, "OrderRekap.rpt"}}, notDelivered);
    // The toolbar.
    out.push_back({QStringLiteral("OsMtrDy"), true, 2, QStringLiteral("Outs_DyeingMaterial.rpt"), {}});
    // One formula for both material lists, so they cover the same day. printDyeingMaterial relies
    // on these two rows before it marks the requests.
    const QString material = QStringLiteral("{DyeingMaterial.Tanggal} = ") + day;
    out.push_back({QStringLiteral("PrMtr"), true, 2, QStringLiteral("DyeingMaterial.rpt"), material});
    out.push_back({QStringLiteral("PrMtr"), true, 3, QStringLiteral("DyeingMaterial_Rkp.rpt"), material});
    return out;
}

// The closures stored by the two build methods capture this, so the object must stay at its
// address for as long as the tables are used.
MainCommands::MainCommands(AppContext& ctx, FrmMain& main) : ctx_(ctx), main_(main) {
    // Indexes 0 to 2 become CrystalReport1 to CrystalReport3, the numbering that CommandPrint rows
    // use. The controls are children of the main window, which deletes them; this class must not.
    for (int i = 0; i < 3; ++i)
        reports_[size_t(i)] =
            new ReportControl(ctx.reports, QStringLiteral("CrystalReport%1").arg(i + 1), &main);
    buildMenuCommands();
    buildToolbarCommands();
}

// False means only that the name has no command, so the caller can deal with it. True means a
// command was started, even if the user then cancelled it, a gate refused it or a report failed.
bool MainCommands::runMenuItem(const QString& itemName, const QString& caption) {
    const auto it = menu_.constFind(itemName);
    if (it == menu_.constEnd()) return false;
    run(*it, caption);
    return true;
}

// Unlike runMenuItem, a key without a command is passed over silently, as there is no result to
// report it with.
void MainCommands::runToolbarEntry(const QString& key, const QString& caption) {
    const auto it = toolbar_.constFind(key);
    if (it != toolbar_.constEnd()) run(*it, caption);
}

// The report controls name the command while it runs, and no other.
void MainCommands::run(const Command& command, const QString& caption) {
    // Must come before the command is called, since prepare and the report controls read the name
    // while it runs.
    nameCommand(plainCaption(caption));
    // Clearing the name in a destructor covers every way out, including an exception thrown by the
    // command. Otherwise a later report or message could carry the caption of a command that has
    // already ended.
    struct Unname {
        MainCommands& c;
        ~Unname() { c.nameCommand({}); }
    } unname{*this};
    command();
}

// Keeps two places in step: command_, read by prepare and by the colour stock command, and the
// copy handed to each report control. An empty caption means that no command is running.
void MainCommands::nameCommand(const QString& caption) {
    command_ = caption;
    for (ReportControl* r : reports_)
        r->setCommand(caption);
}

// Returns the form unshown, so that the caller can set presets before show. The result is nullptr
// when the window is not registered and a command is running; the user has then been told already,
// and the caller just stops. Callers must test the pointer before presetting anything.
platform::Form* MainCommands::prepare(const QString& window) {
    // The user knows the command, not the window class behind it.
    if (!ctx_.windows.isRegistered(window) && !command_.isEmpty()) {
        notAvailable(command_);
        return nullptr;
    }
    // An unregistered name also gets here when no command is running, because there is then no
    // caption to put in the message.
    return ctx_.windows.form(window);
}

// Accepts nullptr, so the result of prepare or launcher can be passed straight in without a test
// when there is nothing to preset.
void MainCommands::show(platform::Form* f) {
    if (f) ctx_.windows.showModal(f);
}

// The short form for windows that need no presets.
void MainCommands::open(const QString& window) {
    show(prepare(window));
}

// Commands ask this before prepare, so a refusal ends them before the window is touched.
bool MainCommands::gate(const QString& formName) {
    return admin::passWindowGate(ctx_.db, ctx_.ui, formName);
}

// Prepares the shared launcher window for one mode but does not show it. Commands such as MnuDIM
// or WIPBal add their own presets to the result, and the mode helper shows it as it is.
platform::Form* MainCommands::launcher(const QString& modeKey) {
    platform::Form* f = prepare(QLatin1String(kLauncher));
    if (f) {
        f->presetHeight(2040);
        // The mode reaches the window only as its caption, so these strings act as keys: "Dyeing"
        // and "Dyeing For" are two modes. Rewording one changes more than the title.
        f->presetCaption(modeKey);
    }
    return f;
}

// Strips the shortcut marks itself, so a caption may be passed as it stands in the menu: "&Create
// Production Activity" is shown as "Create Production Activity".
void MainCommands::notAvailable(const QString& caption) {
    ctx_.ui.message(QStringLiteral("The command \"%1\" is not available in this version of the program.")
                        .arg(plainCaption(caption)),
                    {}, platform::Icon::Exclamation);
}

// Prints the rows whose key and toolbar flag both match, in list order. The first report that
// fails ends the loop with false, and the remaining ones are not attempted. A key without rows
// returns true, because nothing failed.
bool MainCommands::printAll(const QString& key, bool toolbar) {
    // The list is built anew on each call with the current date, so a program left running past
    // midnight does not print with yesterday's formulas.
    for (const CommandPrint& p : commandPrints(ctx_.clock.today()))
        if (p.key == key && p.toolbar == toolbar && !report(p.control).print(p.templateName, p.formula))
            return false;
    return true;
}

// Decided by the session's division ID and read at the moment of the call. The tables are filled
// only once, so testing it inside the commands is what lets them follow a later sign-in.
bool MainCommands::levelOne() const {
    return rights::isProductionControlLevel(ctx_.session.CurrentDivisionID);
}

// Fills the menu table, keyed by the item names that runMenuItem receives. The helpers below each
// return a closure and do no work themselves. They keep the char pointers they are given, which is
// sound for string literals; text from a temporary would be gone by the time the command runs.
void MainCommands::buildMenuCommands() {
    auto& m = menu_;
    auto opens = [this](const char* window) { return [this, window] { open(QLatin1String(window)); }; };
    // The same name serves as the gate's form name and as the window to open. Commands that also
    // need presets call gate themselves, as MnuOrder does.
    auto gated = [this](const char* window) {
        return [this, window] {
            if (gate(QLatin1String(window))) open(QLatin1String(window));
        };
    };
    auto mode = [this](const char* key) { return [this, key] { show(launcher(QLatin1String(key))); }; };
    // Gives an item an entry that does nothing, so runMenuItem still returns true for it instead
    // of reporting an unknown name.
    auto nothing = [] {};
    // A report that did not go out ends the command: the next ones are not asked for.
    auto prints = [this](const char* key) {
        return [this, key] { (void)printAll(QLatin1String(key), false); };
    };
    // For items that have no window at all. The message uses the caption given here, not the one
    // the item was chosen with.
    auto none = [this](const char* caption) {
        return [this, caption] { notAvailable(QLatin1String(caption)); };
    };
    // The value is held as a QVariant copy inside the closure, so one helper serves numbers and
    // strings alike. The preset has to precede show, or the window would open without it.
    auto withVariable = [this](const char* window, const char* name, QVariant value) {
        return [this, window, name, value] {
            if (platform::Form* f = prepare(QLatin1String(window))) {
                f->presetVariable(name, value);
                show(f);
            }
        };
    };
    // Used where several items share a window and differ by caption, such as the three Frm_OSDiv
    // items for dyeing, winding and inspection.
    auto withCaption = [this](const char* window, const char* caption) {
        return [this, window, caption] {
            if (platform::Form* f = prepare(QLatin1String(window))) {
                f->presetCaption(QLatin1String(caption));
                show(f);
            }
        };
    };

    // "&Login"
    m["MnuMainMenu"] = opens("FrmMainMenu");

    // "&Inventory Control System"
    m["MnuNewInv"] = gated("FrmInvent");
    m["MnuUpdInv"] = gated("FrmUpdateInv");
    m["MnucheckInvStatus"] = opens("FrmInvStatus");
    m["MnucheckInvConf"] = opens("FrmSInvItemConf");
    m["MnuSupDeliv"] = opens("FrmSupplierDeliv");
    m["mnuFixedAsset"] = opens("FrmFixedAsset");
    m["MnuInvItem"] = opens("FrmInvItem");
    m["MnuInvFacility"] = opens("FrmMasterInvSFac");
    m["MnuInvLots"] = opens("FrmMasterInvSLot");
    m["MnuInvContainer"] = opens("FrmSContainer");

    // "&Product /Part /Bom"
    m["MnuMasterProductckr"] = gated("FrmSProduct");
    m["MnuMasterProductsmr"] = opens("FrmSProduct_smr");
    m["MnuProdRowMat"] = opens("FrmSProdRowMat");
    m["MnuProductFailed"] = opens("FrmSProductFailed");
    m["MnuCheckProduct"] = opens("FrmCheckSProduct2");
    m["MnuCheckProductPart"] = opens("FrmCheckSProduct");
    m["MnuSupplierProduct"] = opens("FrmSupplierProduct");
    m["MnuPartBom"] = opens("FrmSPartBom");
    m["MnuCreatePart"] = opens("FrmInvSPart");
    m["MnuOrderDelCkr"] = gated("FrmSOrderDelivery");
    m["MnuOrderDelSmr"] = opens("FrmSOrderDelivery_smr");
    m["MnuDailyOrderDelivery"] = prints("MnuDailyOrderDelivery");
    m["MnuSort1"] = withCaption("Frm_SjMonth", "Surat Jalan Bulanan");
    m["MnuSort2"] = withCaption("Frm_SjMonth", "Surat Jalan Bulanan Sort Per Customer");
    m["MnuOrderDelAll"] = opens("FrmSOrderDeliveryAll");
    m["MnuTRansVUR"] = opens("FrmWWIPTransfer");
    m["MnuWOS"] = prints("MnuWOS");
    m["MnuWarehouseOS"] = mode("Warehouse");
    m["MnuOrderReport"] = nothing;
    m["MnuReportInventory"] = nothing;

    // "&Ordering"
    m["MnuOrder"] = [this] {
        // The gate comes first, so a refusal leaves the order window unprepared and its Purchase
        // preset unset.
        if (!gate(QStringLiteral("FrmSOrderItem"))) return;
        if (platform::Form* f = prepare(QStringLiteral("FrmSOrderItem"))) {
            f->presetVariable("Purchase", false);
            show(f);
        }
    };
    m["MnuBrowsePO"] = withVariable("FrmBrowsePO", "FormRequest", 4);
    m["MnuPoDeliver"] = [this] {
        // MnuPoDeliver and MnuPoNotDeliver open the same window and tell it which list is wanted
        // through the session. The flag outlives the command, so each item must set it explicitly;
        // otherwise the previous choice would carry over.
        ctx_.session.PONotDeliverMode = false;
        open(QStringLiteral("FrmBrowseStatusPO"));
    };
    m["MnuPoNotDeliver"] = [this] {
        ctx_.session.PONotDeliverMode = true;
        open(QStringLiteral("FrmBrowseStatusPO"));
    };
    m["MnuPoOutstanding"] = opens("FrmBrowseOutStandingPO");
    m["MnuCariSuratJln"] = [this] { admin::findDeliveryOrderCommand(ctx_); };
    m["MnuCariInvoice"] = [this] { admin::findInvoiceCommand(ctx_); };
    // FrmSOrderSalesOS serves five menu items, told apart by the judul variable: "all", "Exp",
    // "zizovudoPC", "OrderLatesPC" and "WE Cancel".
    m["MnuSalesOS"] = withVariable("FrmSOrderSalesOS", "judul", QStringLiteral("all"));
    m["MnuBrowsePurchase"] = opens("FrmBrowsePOPurchase");
    m["MnuPurchase"] = opens("FrmPurchaseOrder");
    m["MnuPurRep"] = withCaption("FrmPurchaseRekap", "Purchase Material Report");
    m["MnuCheckPurchaseOrder"] = nothing;
    m["MnuMatUpdate"] = opens("FrmSMaterial");
    m["MnuInvoice"] = opens("FrmInvPenjualan");
    m["MnuInvNotKurs"] = prints("MnuInvNotKurs");
    m["MnuOrderScreen2"] = opens("FrmSOrderItemInvoice");
    m["MnuOrderDeliveryForInv"] = opens("FrmSorderDeliveryInv");
    // Opens the same window as MnuCompare, but with some controls hidden and others disabled for
    // checking invoices.
    m["MnuInvCek"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("Frm_Compare_SJ_Inv"))) {
            f->presetCaption(QStringLiteral("Check Invoice ..."));
            for (const char* c : {"TarveloButton3", "Combo1", "Label8"})
                f->presetControl(QLatin1String(c), "visible", false);
            for (const char* c : {"TarveloButton1", "TarveloButton2"})
                f->presetControl(QLatin1String(c), "enabled", false);
            show(f);
        }
    };
    // The invoice as it is stored, read-only, by its number.
    m["MnuInvCekView"] = [this] {
        const auto number = ctx_.ui.input(QStringLiteral("Invoice No :"), QStringLiteral("Invoice CEK"), {});
        // No answer, or one made of spaces only, ends the command before the window is prepared.
        // Otherwise the number is passed on trimmed, so " 120 " is looked up as "120".
        if (!number || number->trimmed().isEmpty()) return;
        if (platform::Form* f = prepare(QStringLiteral("FrmInvoiceCek"))) {
            f->presetVariable("Aksi", QStringLiteral("ed"));
            f->presetVariable("NoFak", number->trimmed());
            show(f);
        }
    };
    m["MnuTransfer"] = opens("Frm_TransAcc");
    m["MnuSolTra"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmTransferToDy"))) {
            // MnuWeTra opens this window too, with "DyeingTra" as the value; StatusTrans is what
            // separates the two uses.
            f->presetVariable("StatusTrans", QStringLiteral("InvTra"));
            f->presetCaption(QStringLiteral("Transfer Invoice data to CSV"));
            show(f);
        }
    };
    m["FrmRqColMatchForm"] = opens("FrmReqMatching");
    m["MNURataKirim"] = opens("Frm_Ratarata");
    m["MnuMasterSupp"] = opens("FrmSSupplier");
    m["MnuMasterCust"] = opens("FrmSCustomer");
    m["MnuMasterGroup"] = opens("FrmMasterGroup");
    m["MnuMasterWilayah"] = opens("FrmMasterWilayah");
    m["MnuOrderExp"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmSOrderItem_Exp"))) {
            f->presetVariable("Purchase", false);
            f->presetCaption(QStringLiteral("Form Order EXPORT"));
            f->presetControl(QStringLiteral("TxtSupplier"), "text", QStringLiteral("KVM051"));
            show(f);
        }
    };
    m["MnuRptExp"] = withVariable("FrmSOrderSalesOS", "judul", QStringLiteral("Exp"));
    m["MnuOSEXP"] = prints("MnuOSEXP");
    m["MnuOSPCEXPALL"] = mode("Sales OutStanding EXPORT");
    m["MnuCtrWE"] = prints("MnuCtrWE");
    m["MnuShippExp"] = [this] {
        // Has to run before the window opens, so that rows left from an earlier use in the same
        // run do not appear in the new list.
        emptyShippingScratch();
        open(QStringLiteral("FrmShippExp"));
    };

    // "Production &Activity Control"
    m["MnuCreateProdAct"] = none("&Create Production Activity");
    m["MnuUpdProdAct"] = opens("FrmProdctionActivUPdate");
    m["MnuCtrlGBJ"] = opens("FrmLockStock");
    m["MnuBckpStcAwal"] = opens("FrmCreatDbStokAwal");
    m["MnuProsesBckp"] = opens("FrmProsesBckp");
    // This item and the next call one function and differ only in its last argument. The progress
    // view belongs to the main window and is fetched when the command runs.
    m["MnuPrSJ"] = [this] { admin::protectDeliveryOrders(ctx_, main_.progressView(), true); };
    m["MnuUPrSJ"] = [this] { admin::protectDeliveryOrders(ctx_, main_.progressView(), false); };
    m["MnuProductTransfer"] = opens("FrmProductTransfer");
    m["MnuMtr_Trans"] = none("Mtr Tranfer");
    m["MnuTransWE"] = opens("FrmSWorkEffort_02Trans");
    m["MnuAdjust"] = opens("FrmAdjust");
    m["MnuCompare"] = opens("Frm_Compare_SJ_Inv");
    m["MnuCmpr"] = opens("Frm_Cmpr_SJ_InvForAdmin");
    m["MnuBTCtrl"] = opens("FrmTargetControl");
    m["MnuCekPrdDouble"] = opens("FrmCekDouble");

    // "Pro&cess PLan" > "&Work Effort"
    m["MnuTra"] = opens("OKA_TRA");
    m["MnuCreateWE"] = [this] {
        // Level one goes straight to the control window. Everyone else gets the activity update
        // window, and only after its gate has let them through.
        if (levelOne()) {
            open(QStringLiteral("FrmProdctionControl"));
            return;
        }
        if (gate(QStringLiteral("FrmProdctionActivUPdate"))) open(QStringLiteral("FrmProdctionActivUPdate"));
    };
    m["MnuGtCones"] = [this] {
        if (!levelOne()) {
            open(QStringLiteral("FrmProdctionActivUPdate"));
            return;
        }
        // Asked before the window is touched.
        const bool fromDyeing =
            ctx_.ui.message(QStringLiteral("Sub Workeffort From Dyeing ....?"),
                            QStringLiteral("Kestrova Consulting"), platform::Icon::Question,
                            platform::Buttons::YesNo) == platform::Answer::Yes;
        if (platform::Form* f = prepare(QStringLiteral("FrmProdctionControlSub"))) {
            // The question has two outcomes: Yes gives 0, and any other answer gives 1. MnuGtLabel
            // opens the same window with 2, so the three values must stay distinct.
            f->presetVariable("NewFinishDye", fromDyeing ? 0 : 1);
            f->presetCaption(fromDyeing ? QStringLiteral("Creat SubWE - From Dyeing")
                                        : QStringLiteral("Creat SubWE - From WareHouse"));
            show(f);
        }
    };
    m["MnuGtLabel"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmProdctionControlSub"))) {
            f->presetVariable("NewFinishDye", 2);
            f->presetControl(QStringLiteral("Label34"), "visible", true);
            f->presetCaption(QStringLiteral("Creat SubWE - Ganti Label"));
            show(f);
        }
    };
    m["MNUWEKhusus"] = [this] {
        // The level is tested when the item is chosen, not when the table is built.
        open(levelOne() ? QStringLiteral("FrmWEKhusus") : QStringLiteral("FrmProdctionActivUPdate"));
    };
    m["MnuUpdateWE"] = opens("FrmProductionActivTrace");
    m["MnuDivisionOnDay"] = mode("we");
    m["MnuWELates"] = prints("MnuWELates");
    m["MnuCekProduction"] = prints("MnuCekProduction");
    m["MnuPONotFinish"] = prints("MnuPONotFinish");
    m["mnuOrdWEforAdmin"] = prints("mnuOrdWEforAdmin");
    m["MnuActDye"] = mode("ActDye");
    m["MnuActWin"] = mode("ActWin");
    m["MnuActIns"] = mode("ActIns");
    m["MnuPenForPC"] = mode("PencForPC");
    m["MnuGrafikWE"] = opens("Frm_Grafik");
    m["MnuWeTra"] = withVariable("FrmTransferToDy", "StatusTrans", QStringLiteral("DyeingTra"));
    m["MnuWEType"] = opens("FrmWorkEffortNew");
    m["MnuWETypeUpd"] = opens("FrmWorkEffortUpdate");
    m["MnuWEPartyAss"] = opens("FrmWorkEffortPartyAss");
    m["MnuWorkReq"] = opens("FrmWorkRequirementNew");
    m["MnuWorkReqUpd"] = opens("FrmWorkRequirementUpdate");
    m["MnuWEStartToday"] = opens("CompareDataBase");

    // "Pro&cess PLan" > "&Production Report"
    m["MnuDYEINGDailyReport"] = mode("Dyeing");
    m["MnuDYEINGReportFor"] = mode("Dyeing For");
    m["MnuDYMonTLB"] = prints("MnuDYMonTLB");
    m["MnuDyMonAll"] = prints("MnuDyMonAll");
    m["MnuDyeInsInput"] = opens("FrmDyeingIns");
    m["MnuDescription"] = gated("FrmDyeingIns_Masalah");
    m["MnuDIM"] = [this] {
        if (platform::Form* f = launcher(QStringLiteral("Dyeing Inspection Masuk"))) {
            f->presetControl(QStringLiteral("Cmd_sub"), "text", QStringLiteral("Dye Ins Actual"));
            f->presetControl(QStringLiteral("Command1"), "enabled", false);
            show(f);
        }
    };
    m["MnuBClassD"] = [this] {
        if (platform::Form* f = launcher(QStringLiteral("Dyeing Inspection BClass"))) {
            f->presetControl(QStringLiteral("Cmd_sub"), "text", QStringLiteral("Dye Ins BClass"));
            show(f);
        }
    };
    m["MnuStkDyIns"] = prints("MnuStkDyIns");
    m["MnuPrsDy"] = [this] {
        // Written out instead of using gated, because the window needs presets between the gate
        // and show.
        if (!gate(QStringLiteral("FrmMaterial"))) return;
        if (platform::Form* f = prepare(QStringLiteral("FrmMaterial"))) {
            f->presetCaption(QStringLiteral("Dyeing Process"));
            f->presetControl(QStringLiteral("Label8"), "visible", false);
            f->presetControl(QStringLiteral("Image1"), "visible", false);
            f->presetControl(QStringLiteral("Label9"), "text", QStringLiteral("Dyeing Process"));
            show(f);
        }
    };
    m["MnuWEmskDye"] = mode("WEmskDye");
    m["MnuPencDye"] = mode("PencDye");
    m["MnuOSDye"] = withCaption("Frm_OSDiv", "Outstanding Dyeing");
    m["MnuDyCtrl"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmSOrderItem_02Trans"))) {
            f->presetVariable("Title", QStringLiteral("Dyeing Control"));
            f->presetCaption(QStringLiteral("Dyeing Control"));
            f->presetControl(QStringLiteral("Label1"), "text", QStringLiteral("Checking Table "));
            show(f);
        }
    };
    m["MnuWENDINGDailyReport"] = mode("Wending");
    m["MnuWENDINGDailyReportFor"] = mode("Wending For");
    m["MnuWDMonTLB"] = prints("MnuWDMonTLB");
    m["MnuWDMonAll"] = prints("MnuWDMonAll");
    m["MnuWEMskWin"] = mode("WEmskWin");
    m["MnuPencWin"] = mode("PencWin");
    m["MnuOSWin"] = withCaption("Frm_OSDiv", "Outstanding Winding");
    m["MnuInspeksiHarian"] = mode("Inspeksi");
    m["MnuInspeksiHarianFor"] = mode("Inspeksi For");
    m["MnuInsMonTLB"] = prints("MnuInsMonTLB");
    m["MnuInsMonAll"] = prints("MnuInsMonAll");
    // The toolbar's InpMtr opens the same window with "Dyeing"; the secure variable carries the
    // department.
    m["MnuCaseLbl"] = withVariable("Frm_PswdInside_Label", "secure", QStringLiteral("Inspeksi"));
    m["MnuWEmskInsLokal"] = mode("WEmskIns");
    m["MnuWEmskInsExport"] = mode("WEmskInsExp");
    m["MnuPenIns"] = mode("PencIns");
    m["MnuOSIns"] = withCaption("Frm_OSDiv", "Outstanding Inspeksi");
    m["MnuReadyIns"] = opens("FrmReady");
    m["mnuLapBcL"] = mode("Laporan BClass Inspeksi");
    m["MnuRekapBBermasalah"] = mode("Rekapan Benang Bermasalah Inspeksi");
    m["MnuSerah"] = mode("Serah Terima BClass Inspeksi");
    m["MnuLapRewndIns"] = mode("Laporan Rewind Inspeksi");
    m["RewOS"] = prints("RewOS");
    m["RewAll"] = mode("Rewind Inspeksi All by Date");
    m["MnuLapWsteIns"] = mode("Laporan Waste Inspeksi");

    // "Pro&cess PLan" > "&Report"
    m["MnuShippingList"] = opens("FrmShippingList");
    m["MnuRstStock"] = [this] { admin::resetBeginningStockCommand(ctx_, main_.progressView()); };
    m["MnuAllStock"] = opens("FrmStockOpname");
    // Shares its window with MnuColorStockView, which leaves the size alone; only the daily stock
    // view presets a size.
    m["MnuDailyProd"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmPCColorControl"))) {
            f->presetCaption(QStringLiteral("Daily Stock"));
            f->presetSize(2505, 2175);
            show(f);
        }
    };
    m["MnuDyeingDeailyList"] = [this] {
        if (platform::Form* f = launcher(QStringLiteral("PC Mesin"))) {
            f->presetControl(QStringLiteral("Cmd_sub"), "text", QStringLiteral("DDL Sub WE"));
            show(f);
        }
    };
    m["MnuDeliveryControl"] = opens("FrmSOrderDeliveryBack");
    m["MnuMonthlyProd"] = prints("MnuMonthlyProd");
    m["MnuOSProdControlEks"] = prints("MnuOSProdControlEks");
    m["MnuOSProdControlAll"] = prints("MnuOSProdControlAll");
    m["MnuOrdLtDayDate"] = prints("MnuOrdLtDayDate");
    m["MnuOrdLtDayConID"] = prints("MnuOrdLtDayConID");
    m["MnuOrderLatesDate"] = mode("Order Lates Pertanggal");
    m["MnuOrderLatesConID"] = mode("Order Lates PerConID");
    m["MnuPrintTotal"] = prints("MnuPrintTotal");
    m["MnuTotalDailySales"] = withVariable("FrmSOrderSalesOS", "judul", QStringLiteral("zizovudoPC"));
    m["MnuSOLates"] = withVariable("FrmSOrderSalesOS", "judul", QStringLiteral("OrderLatesPC"));
    m["MnuOrderMonthly"] = withVariable("FrmInvLaporan", "Proses", QStringLiteral("pcom"));
    // command_ is read when the closure runs, so the function receives the caption of this very
    // command without its shortcut marks.
    m["MnuColorStockControl"] = [this] { admin::colourStockControlCommand(ctx_, command_); };
    m["MnuColorStockView"] = withCaption("FrmPCColorControl", "Stock Control & Color System");
    m["MnuPrintRecepy"] = opens("FrmProductRecepy");
    m["MnuPrintTambahstock"] = [this] {
        if (platform::Form* f = launcher(QStringLiteral("WE Tambah Stock"))) {
            f->presetControl(QStringLiteral("Label1"), "text", QStringLiteral("SchedStart Date"));
            f->presetControl(QStringLiteral("Label2"), "text", QStringLiteral("SchedStart Date"));
            f->presetControl(QStringLiteral("Cmd_sub"), "enabled", false);
            show(f);
        }
    };
    // Needs both a variable and a caption, and the helpers above preset only one of the two.
    m["MnuPrintWECancel"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmSOrderSalesOS"))) {
            f->presetVariable("judul", QStringLiteral("WE Cancel"));
            f->presetCaption(QStringLiteral("WE Cancel"));
            show(f);
        }
    };
    m["MnuMonitorWE"] = mode("Monitor WE");
    m["MnuTransOrd"] =
        withVariable("FrmSOrderItem_02Trans", "Title", QStringLiteral("Order Tidak Kirim Besok"));
}

// Fills the toolbar table, which is separate from the menu's, so a key may occur in both without
// conflict. The rules for the menu helpers hold here too: literals only, and presets before show.
void MainCommands::buildToolbarCommands() {
    auto& t = toolbar_;
    auto opens = [this](const char* window) { return [this, window] { open(QLatin1String(window)); }; };
    auto wip = [this](const char* caption, std::initializer_list<const char*> disabled) {
        // The array behind an initializer_list ends with the call that passed it, while the
        // closure runs much later. The names are therefore copied into a vector that the closure
        // owns.
        std::vector<const char*> off(disabled);
        return [this, caption, off] {
            if (platform::Form* f = prepare(QStringLiteral("FrmWIPOpt"))) {
                f->presetCaption(QLatin1String(caption));
                for (const char* c : off)
                    f->presetControl(QLatin1String(c), "enabled", false);
                show(f);
            }
        };
    };
    auto captioned = [this](const char* window, const char* caption) {
        return [this, window, caption] {
            if (platform::Form* f = prepare(QLatin1String(window))) {
                f->presetCaption(QLatin1String(caption));
                show(f);
            }
        };
    };

    t["InpMtr"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("Frm_PswdInside_Label"))) {
            f->presetVariable("secure", QStringLiteral("Dyeing"));
            show(f);
        }
    };
    // Has a method of its own because it writes to the database after printing, which the plain
    // print commands do not.
    t["PrMtr"] = [this] { printDyeingMaterial(); };
    // The whole command: nothing follows a failure but its box.
    t["OsMtrDy"] = [this] { (void)printAll(QStringLiteral("OsMtrDy"), true); };
    t["MtrIN"] = opens("FrmMaterialMSK");
    // Six entries share FrmWIPOpt. The three delivery ones disable Combo1 and Command2, the three
    // transaction ones disable Command1, and the caption names the department.
    t["DivDeliverDye"] = wip("WIP [Kirim Dyeing]", {"Combo1", "Command2"});
    t["DivDeliverWin"] = wip("WIP [Kirim Winding]", {"Combo1", "Command2"});
    t["DivDeliverIns"] = wip("WIP [Kirim Inspeksi]", {"Combo1", "Command2"});
    t["TransDye"] = wip("WIP [Transaksi Dyeing]", {"Command1"});
    t["TransWin"] = wip("WIP [Transaksi Winding]", {"Command1"});
    t["TransIns"] = wip("WIP [Transaksi Inspeksi]", {"Command1"});
    t["WIPBal"] = [this] {
        if (platform::Form* f = launcher(QStringLiteral("WIP Balanced"))) {
            f->presetControl(QStringLiteral("Label1"), "text", QStringLiteral("Comp Date"));
            f->presetControl(QStringLiteral("Label2"), "text", QStringLiteral("Comp Date"));
            f->presetControl(QStringLiteral("Cmd_sub"), "enabled", false);
            show(f);
        }
    };
    t["MastrWrn"] = opens("Frm_MasterCodeCol");
    t["MatLab"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("Frm_MasterWarna"))) {
            f->presetVariable("ReqMatchNum", QString(""));
            f->presetVariable("Status", false);
            show(f);
        }
    };
    t["OsMatch"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmOSMatchLAB"))) {
            f->presetVariable("OSType", QStringLiteral("Matching"));
            show(f);
        }
    };
    t["ColMatch"] = opens("FrmColNumber");
    t["RqFast"] = opens("FrmCekFastness");
    t["RqOil"] = opens("FrmCekOil");
    // Adds two entries that differ only in the OSType they preset: Fast sends "Fastness" and Oil
    // sends "OIL", next to the "Matching" sent by OsMatch. Each closure holds its own copy of the
    // kind pointer, so it does not depend on the loop's list.
    for (const auto& [key, kind] : {std::pair{"Fast", "Fastness"}, std::pair{"Oil", "OIL"}})
        t[key] = [this, kind] {
            if (platform::Form* f = prepare(QStringLiteral("FrmOSMatchLAB"))) {
                f->presetVariable("OSType", QString::fromLatin1(kind));
                show(f);
            }
        };
    t["PBM"] = opens("FrmPurchaseMasuk");
    t["VBrgMsk"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmBrowse"))) {
            // The browse window is general: the table name and the comma-separated field list are
            // handed to it as variables, so both must match the database.
            f->presetVariable("StrTabel", QStringLiteral("PurchaseMasuk"));
            f->presetVariable("StrField", QStringLiteral("Nomor,OrderID"));
            f->presetVariable("FormRequest", 5);
            f->presetControl(QStringLiteral("Label3"), "visible", true);
            show(f);
        }
    };
    t["RpBrgMsk"] = [this] { show(launcher(QStringLiteral("Report Barang Masuk"))); };
    t["RpPPO"] = [this] {
        if (platform::Form* f = prepare(QStringLiteral("FrmPurchaseRekap"))) {
            // Sets the height as well as the caption, unlike MnuPurRep, which opens the same
            // window with a caption only.
            f->presetHeight(2040);
            f->presetCaption(QStringLiteral("Report Pencatatan PO"));
            show(f);
        }
    };
    t["BC20"] = captioned("Frm_VUR", "Input BC20");
    t["BC23"] = captioned("Frm_VUR", "Input BC23");
    t["BC40"] = captioned("Frm_VUR", "Input BC40");
    t["GrafSO"] = captioned("FrmGrafik", "Grafik Sales Order");
    t["GrafPenj"] = captioned("FrmGrafik", "Grafik Penjualan");
    t["trans"] = opens("FrmTrans_MySQL");
    t["ReconsKB"] = opens("Frm_ReconsKB");
}

// The day's material lists, then the day's requests marked printed. The
// marking is one statement: a request is marked by one run only, and a
// failure leaves none of them marked. Requests are marked only when both
// lists went out.
void MainCommands::printDyeingMaterial() {
    // A failed list returns here, before the update, so the day's requests keep Status 0 and stay
    // eligible for a later run.
    if (!printAll(QStringLiteral("PrMtr"), true)) return;
    const QDate day = ctx_.clock.today();
    // The lower bound is included and the upper one excluded, so a Tanggal with a time part still
    // counts: for 5 March, 23:59 on the 5th is marked and midnight of the 6th is not. The Status
    // test leaves rows already marked untouched, so repeating the command does no harm.
    ctx_.db.exec(
        QStringLiteral(
            "UPDATE DyeingMaterial SET Status = 1 WHERE Tanggal >= ? AND Tanggal < ? AND Status = 0"),
        {util::dayStart(day), util::dayAfter(day)});
}

// Only this run's rows: another workstation may be building its own list.
void MainCommands::emptyShippingScratch() {
    // The run key is bound as a parameter and limits the delete to rows written under it. With no
    // such rows the statement simply removes nothing.
    ctx_.db.exec(QStringLiteral("DELETE FROM ShippTMP WHERE RunKey = ?"), {ctx_.runKey});
}

} // namespace core

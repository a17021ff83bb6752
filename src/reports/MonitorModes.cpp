/*
 * Holds the tables that map a mode key to its reports, and the database work that registers
 * finished production once it has been reported. Each report is stored as a template name and
 * three pieces of formula text, and the two dates are set between the pieces when it is run. The
 * lookup functions return pointers into tables built on first use and kept until the program ends,
 * so callers may hold them but never free them. The register functions add only what is not yet
 * there, which lets the same range be reported again without double rows.
 */
#include "reports/MonitorModes.h"

namespace reports {

namespace {

// The tables copy this text while they are built. They are built inside functions on first use, so
// a call made once the program is running finds it ready; a table at namespace scope in another
// file might not.
const QString kTo = QStringLiteral(") To Date(");

// Pane number 0 marks a run that goes to a preview window through the named control. The text
// before has to end in "Date(" and the text after has to begin with ")", because the dates are
// inserted bare.
MonitorRun preview(const char* control, const char* name, const char* before, const char* after) {
    return {QLatin1String(control), 0, QLatin1String(name), QLatin1String(before), kTo, QLatin1String(after)};
}

// A run into a pane of the window: the number is 1 to 3 and the control name stays empty. The
// middle text is a parameter here because these formulas differ in writing "to" or "To".
MonitorRun pane(int n, const char* name, const char* before, const char* middle, const char* after) {
    return {{}, n, QLatin1String(name), QLatin1String(before), QLatin1String(middle), QLatin1String(after)};
}

// For modes that only print: no notices and nothing registered.
MonitorMode prints(const char* key, std::vector<MonitorRun> runs) {
    return {QLatin1String(key), false, false, FinishRegister::None, std::move(runs)};
}

// The formulas are kept exactly as the templates have always been given them:
// their blanks and spellings are part of them.
std::vector<MonitorMode> makePrintModes() {
    // tgl and TGL differ only in letter case, as do sched and schedAct. They are separate
    // constants so that each template keeps its own spelling; merging them would change the
    // formula text.
    const char* tgl = "{WEForReportDiv.TglMasuk} In Date(";
    const char* TGL = "{WEForReportDiv.TGLMasuk} In Date(";
    const char* sched = "{SWorkEffort.SchedStartDate} In Date(";
    const char* schedAct = "{SWorkEffort.SchedStartdate} In Date(";
    const char* start = "{SWorkEffort.Startdate} In Date(";
    // Two reports over the same range and field. c1 belongs to the first report and c2 to the
    // second, and the first runs first: "Dyeing" sends DYEING_Harian.rpt to CrystalReport2, then
    // DYEING_TotalHarian.rpt to CrystalReport1.
    auto two = [](const char* key, const char* first, const char* second, const char* c1, const char* c2,
                  const char* before, const char* after) {
        return prints(key, {preview(c1, first, before, after), preview(c2, second, before, after)});
    };
    const char* cr1 = "CrystalReport1";
    const char* cr2 = "CrystalReport2";
    const char* cr3 = "CrystalReport3";
    // Conditions beyond the dates sit in the last piece. "Rewind Inspeksi All by Date" closes the
    // range and goes on with " And {SWorkEffort.SubWE} = 1", so the extra test is joined to the
    // whole range.
    return {
        prints("Warehouse",
               {preview(cr2, "OSGudang.rpt", "{WEforReportDiv.TGLMasuk} In Date(", ")"),
                preview(cr1, "OSGudang_TotalHarian.rpt", "{WEforReportDiv.TGLMasuk}  In Date(", ")")}),
        two("Inspeksi", "Inspeksi_Harian2.rpt", "Inspeksi_TotalHarian2.rpt", cr2, cr1, tgl, ")"),
        two("Dyeing", "DYEING_Harian.rpt", "DYEING_TotalHarian.rpt", cr2, cr1, sched, ")"),
        two("Wending", "WENDING_Harian.rpt", "WENDING_TotalHarian.rpt", cr2, cr1, sched, ")"),
        prints("we", {preview(cr1, "WEDivisionDay.rpt", sched, ")")}),
        two("ActDye", "PencAct_DYEING_Monitor.rpt", "Pencrkp_DYEING_Monitor.rpt", cr1, cr1, schedAct, ") "),
        two("ActWin", "PencAct_WINDING_Monitor.rpt", "Pencrkp_WINDING_Monitor.rpt", cr1, cr1, schedAct, ") "),
        two("ActIns", "PencAct_INSPEKSI_Monitor.rpt", "Pencrkp_INSPEKSI_Monitor.rpt", cr1, cr1, schedAct,
            ") "),
        prints("PencDye", {preview(cr1, "Penc_DYEING_Monitor.rpt", start, ")")}),
        prints("PencWin", {preview(cr1, "Penc_WINDING_Monitor.rpt", start, ")")}),
        prints("PencIns", {preview(cr1, "Penc_INSPEKSI_Monitor.rpt", start, ")")}),
        two("WEmskDye", "WEmasuk_DYEING_Monitor.rpt", "WEmskrkp_DYEING_Monitor.rpt", cr1, cr1, sched, ") "),
        two("WEmskWin", "WEmasuk_WINDING_Monitor.rpt", "WEmskrkp_WINDING_Monitor.rpt", cr1, cr1, sched, ") "),
        two("WEmskIns", "WEmasuk_INSPEKSI_Monitor.rpt", "WEmskrkp_INSPEKSI_Monitor.rpt", cr1, cr1, sched,
            ") "),
        two("WEmskInsExp", "WEmasuk_INSPEKSI_MonitorExp.rpt", "WEmskrkp_INSPEKSI_MonitorExp.rpt", cr1, cr1,
            sched, ") "),
        prints("Laporan BClass Inspeksi", {preview(cr1, "BClass.rpt", TGL, ") ")}),
        prints("Rekapan Benang Bermasalah Inspeksi", {preview(cr1, "BClass01.rpt", tgl, ") ")}),
        prints("Serah Terima BClass Inspeksi", {preview(cr1, "Serah_BMasalah_Ins.rpt", tgl, ") ")}),
        prints("Monitor WE", {preview(cr1, "WEMonitoring.rpt", sched, ") ")}),
        two("Laporan Rewind Inspeksi", "Rewind_Ins.rpt", "Rewind_Ins_Dtl.rpt", cr1, cr2, TGL, ") "),
        prints("Laporan Waste Inspeksi", {preview(cr3, "Waste_Ins.rpt", TGL, ") ")}),
        prints("Rewind Inspeksi All by Date",
               {preview(cr3, "MesinDyeingRewind_ins.rpt", sched, ") And {SWorkEffort.SubWE} = 1")}),
        prints("WIP Balanced",
               {preview(cr3, "WETrace_Balaced.rpt", "{SWorkEffort.SchedCompDate} In Date(", ")")}),
        prints("WE Tambah Stock", {preview(cr3, "WETambah_Stock.rpt", sched, ")")}),
        prints("Report Barang Masuk",
               {preview(cr3, "PurchaseBarangMasuk.rpt", "{PurchaseMasuk.Tanggal} In Date(", ")")}),
        prints("Sales OutStanding EXPORT", {preview(cr1, "SalesOrderEXPForPCAll.rpt",
                                                    "{SOrder.OrderDate} In Date(", ")  And {@kurang} <0")}),
    };
}

// Named members rather than a list searched by key, because the key alone does not choose between
// them: two pairs share a key and differ by division, and others are picked by the caption of the
// second button.
struct PaneModes {
    MonitorMode dyeingForPC, dyeingFor, wendingForPC, wendingFor, inspeksiFor, pcMesin, pcMesinSub, latesDate,
        latesConId, dyeInsActual, dyeInsBClass;
};

PaneModes makePaneModes() {
    const char* weFor = "{xvr_WEFor.FinishDate} in Date(";
    const char* to = ") to Date(";
    // Builds a mode whose reports go to the window's panes, with its notices and its register
    // stated for each one.
    auto panes = [](const char* key, bool notices, FinishRegister r, std::vector<MonitorRun> runs) {
        return MonitorMode{QLatin1String(key), true, notices, r, std::move(runs)};
    };
    PaneModes m;
    // The variant for division PC uses the _Admin template and registers nothing. The one after it
    // has the same key and range but marks the dyeing stages as reported.
    m.dyeingForPC = panes("Dyeing For", true, FinishRegister::None,
                          {pane(1, "DYEING_HarianFor_Admin.rpt", weFor, to, ")")});
    m.dyeingFor = panes("Dyeing For", true, FinishRegister::DyeingStages,
                        {pane(1, "DYEING_HarianFor.rpt", weFor, to, ")")});
    m.wendingForPC = panes("Wending For", true, FinishRegister::None,
                           {pane(1, "WENDING_HarianFor_Admin.rpt", weFor, to, ")")});
    // This mode fills pane 2 as well, which is why the window keeps its "Rekap" viewer in sight
    // although notices are on.
    m.wendingFor = panes("Wending For", true, FinishRegister::WindingStages,
                         {pane(1, "WENDING_HarianFor.rpt", weFor, to, ")"),
                          pane(2, "WENDING_RekapHarianFor.rpt", weFor, to, ")")});
    m.inspeksiFor = panes("Inspeksi For", false, FinishRegister::None,
                          {pane(1, "Inspeksi_HarianFor.rpt", "{xvr_WEForInspeksi.Kirim} in Date(", to, ")")});
    const char* input = "{SWorkEffort.InputDate} in Date(";
    // Pane 1 is limited to rows with SubWE = 0, while the recap in pane 2 has no such limit. The
    // second button's mode below asks for SubWE = 1 in both panes.
    m.pcMesin = panes("PC Mesin", false, FinishRegister::None,
                      {pane(1, "MesinDyeing.rpt", input, to, ")And {SWorkEffort.SubWE} = 0"),
                       pane(2, "MesinRekap.rpt", input, to, ")")});
    const char* ddl = "{xvr_DYEINGDAILY.SchedStartDate} In Date(";
    const char* sub = ") And {xvr_DYEINGDAILY.SubWE} = 1";
    m.pcMesinSub = panes("DDL Sub WE", false, FinishRegister::None,
                         {pane(1, "MesinDyeing.rpt", ddl, ") To Date(", sub),
                          pane(2, "MesinRekap.rpt", ddl, ") To Date(", sub)});
    const char* notDeliver = "{xvr_POnotDeliver.EstDeliveryDate}In Date(";
    // The two late-order modes use the same templates and the same recap formula. They differ in
    // pane 1, which filters on {SOrderItem.EstDeliveryDate} here and on
    // {xvr_POnotDeliver.EstDeliveryDate} in the next one.
    m.latesDate =
        panes("Order Lates Pertanggal", false, FinishRegister::None,
              {pane(1, "PCOSNotDeliver.rpt", "{SOrderItem.EstDeliveryDate}In Date(", ") To Date(", ") "),
               pane(2, "OrderRekap.rpt", notDeliver, ") To Date(", ") ")});
    m.latesConId = panes("Order Lates PerConID", false, FinishRegister::None,
                         {pane(1, "PCOSNotDeliver.rpt", notDeliver, ") To Date(", ") "),
                          pane(2, "OrderRekap.rpt", notDeliver, ") To Date(", ") ")});
    // Written out in full because it combines what the helpers keep apart: a preview, as prints()
    // makes, followed by a register step.
    m.dyeInsActual = MonitorMode{
        QStringLiteral("Dye Ins Actual"),
        false,
        false,
        FinishRegister::Intakes,
        {preview("CrystalReport1", "DYEING_Harian_MasukInspDy.rpt", "{LapInsDye.TglMasuk} In Date(", ")")}};
    m.dyeInsBClass =
        prints("Dye Ins BClass",
               {preview("CrystalReport1", "DyeInsMasalah.rpt", "{DyeInsMasalah.Tanggal} In Date(", ")")});
    return m;
}

// Built once, on the first call. The lookups hand out addresses of its members, so it must stay a
// static and must not be changed afterwards.
const PaneModes& paneModes() {
    static const PaneModes m = makePaneModes();
    return m;
}

// Two users registering the same range at once: the second waits for the first,
// then finds its rows already there.
void lockRegister(db::Database& db, const QString& table) {
    // The lock lasts until the transaction ends, so this has to be called inside transact() and
    // before the query that looks for missing rows. Taken after that query, it would let two users
    // find the same rows missing. The outer SELECT 1 gives the call a plain value to return, as
    // the lock function itself returns none. On other engines nothing is locked here.
    if (db.isPostgreSQL())
        db.value(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?))) AS l"), {table});
}

} // namespace

// For "WIP Balanced" and December 2013 the pieces join to "{SWorkEffort.SchedCompDate} In
// Date(2013,12,01) To Date(2013,12,31)". Nothing is added between them, so a blank that is needed
// must be in the pieces.
QString MonitorRun::formula(const QDate& from, const QDate& to) const {
    return before + report::FormulaDate(from) + middle + report::FormulaDate(to) + after;
}

// The control name is empty for a run into a pane, where the caller names the pane widget instead.
report::ReportRequest MonitorRun::request(const QDate& from, const QDate& to) const {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\") + templateName;
    r.selectionFormula = formula(from, to);
    r.control = control;
    return r;
}

const std::vector<MonitorMode>& printModes() {
    static const std::vector<MonitorMode> modes = makePrintModes();
    return modes;
}

// Keys are compared exactly, letter case included, and the pane modes are tried before the print
// table. The division matters only for "Dyeing For" and "Wending For". Null means that "Print" has
// nothing for the key, and the window disables the button on that answer.
const MonitorMode* printModeFor(const QString& key, const QString& division) {
    const PaneModes& p = paneModes();
    // Production control sees the admin reports and registers nothing.
    const bool pc = division == QLatin1String("PC");
    if (key == QLatin1String("Dyeing For")) return pc ? &p.dyeingForPC : &p.dyeingFor;
    if (key == QLatin1String("Wending For")) return pc ? &p.wendingForPC : &p.wendingFor;
    if (key == QLatin1String("Inspeksi For")) return &p.inspeksiFor;
    if (key == QLatin1String("PC Mesin")) return &p.pcMesin;
    if (key == QLatin1String("Order Lates Pertanggal")) return &p.latesDate;
    if (key == QLatin1String("Order Lates PerConID")) return &p.latesConId;
    for (const MonitorMode& m : printModes())
        if (m.key == key) return &m;
    return nullptr;
}

// A table of its own, since "Warehouse", "Inspeksi", "Dyeing" and "Wending" are print keys too but
// stand for monthly totals here. "Order Lates" is a key only in this table.
const MonitorMode* monthlyModeFor(const QString& key) {
    static const std::vector<MonitorMode> modes = [] {
        const char* sched = "{SWorkEffort.SchedStartDate} In Date(";
        const char* lates = "{SOrderItem.EstDeliveryDate}In Date(";
        return std::vector<MonitorMode>{
            prints("Warehouse", {preview("CrystalReport2", "OSGudang_TotalBulanan.rpt", sched, ")")}),
            prints("Inspeksi", {preview("CrystalReport2", "Inspeksi_TotalBulanan.rpt", sched, ")")}),
            prints("Dyeing", {preview("CrystalReport2", "DYEING_TotalBulanan.rpt", sched, ")")}),
            prints("Wending", {preview("CrystalReport2", "WENDING_TotalBulanan.rpt", sched, ")")}),
            prints("Order Lates", {preview("CrystalReport1", "SalesOrderOSLatesDeliver.rpt", lates, ") "),
                                   preview("CrystalReport2", "SalesOrderOSLatesDeliver2.rpt", lates, ") ")}),
        };
    }();
    for (const MonitorMode& m : modes)
        if (m.key == key) return &m;
    return nullptr;
}

// The button's caption is tried first, so "Dye Ins Actual" wins even when the window's key is "PC
// Mesin". Null makes the window show its refusal message.
const MonitorMode* secondButtonMode(const QString& buttonCaption, const QString& key) {
    const PaneModes& p = paneModes();
    if (buttonCaption == QLatin1String("Dye Ins Actual")) return &p.dyeInsActual;
    if (buttonCaption == QLatin1String("Dye Ins BClass")) return &p.dyeInsBClass;
    if (key == QLatin1String("PC Mesin")) return &p.pcMesinSub;
    return nullptr;
}

// Adds a row for each finished work effort of one stage that the register lacks and returns how
// many were added. The stage is the first letter of the trimmed ID. A second run over the same
// range finds the rows in place and returns 0; a range whose From lies after its To selects
// nothing.
int registerFinishedStages(db::Database& db, QChar stage, const QDate& from, const QDate& to,
                           const QDate& finishDate) {
    return db.transact([&] {
        lockRegister(db, QStringLiteral("SWorkEffortFinish"));
        // Whole days: the To day counts to its end.
        const QString id = db.caseBlind(QStringLiteral("TRIM(w.WorkEffortID)"));
        // The upper bound is the day after To, exclusive: for a To of 31 December the test is
        // before 1 January, so a finish at 23:50 on the 31st still counts. IDs are trimmed and
        // compared without regard to case on both sides, so padding or case alone does not make a
        // registered ID look new.
        const db::Result ids =
            db.query(QStringLiteral("SELECT DISTINCT TRIM(w.WorkEffortID) FROM SWorkEffort w "
                                    "WHERE w.FinishDate >= ? AND w.FinishDate < ? AND w.Finish = 1 "
                                    "AND %1 LIKE ? "
                                    "AND NOT EXISTS (SELECT 1 FROM SWorkEffortFinish f "
                                    "WHERE %2 = %1) "
                                    "ORDER BY 1")
                         .arg(id, db.caseBlind(QStringLiteral("TRIM(f.WorkEffortID)"))),
                     {from, to.addDays(1), QString(stage) + QLatin1Char('%')});
        int added = 0;
        for (int i = 0; i < ids.size(); ++i) {
            db.exec(QStringLiteral("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES (?, ?)"),
                    {ids.at(i, 0).toString(), finishDate});
            ++added;
        }
        return added;
    });
}

// The counterpart for intakes: it selects by TglMasuk, has no stage letter, and identifies a row
// by PartOfWorkEffort. The lock, the whole-day range and the test for rows already present work as
// in registerFinishedStages().
int registerIntakes(db::Database& db, const QDate& from, const QDate& to, const QDate& today) {
    return db.transact([&] {
        lockRegister(db, QStringLiteral("LapinsdyeFinish"));
        // Intakes with a blank PartOfWorkEffort are left out, as they name no work effort to
        // register. DISTINCT reduces several intakes of one work effort to a single row.
        const db::Result ids =
            db.query(QStringLiteral("SELECT DISTINCT TRIM(l.PartOfWorkEffort) FROM Lapinsdye l "
                                    "WHERE l.TglMasuk >= ? AND l.TglMasuk < ? "
                                    "AND TRIM(l.PartOfWorkEffort) <> '' "
                                    "AND NOT EXISTS (SELECT 1 FROM LapinsdyeFinish f "
                                    "WHERE %1 = %2) "
                                    "ORDER BY 1")
                         .arg(db.caseBlind(QStringLiteral("TRIM(f.PartOfWorkEffort)")),
                              db.caseBlind(QStringLiteral("TRIM(l.PartOfWorkEffort)"))),
                     {from, to.addDays(1)});
        int added = 0;
        for (int i = 0; i < ids.size(); ++i) {
            db.exec(
                QStringLiteral("INSERT INTO LapinsdyeFinish (PartOfWorkEffort, FinishDate) VALUES (?, ?)"),
                {ids.at(i, 0).toString(), today});
            ++added;
        }
        return added;
    });
}

// Picks the register step and the date it stamps, and returns the number of rows added, which is 0
// for None.
int runFinishRegister(db::Database& db, FinishRegister which, const QDate& from, const QDate& to,
                      const QDate& today) {
    switch (which) {
    case FinishRegister::DyeingStages:
        return registerFinishedStages(db, QLatin1Char('A'), from, to, today);
    case FinishRegister::WindingStages:
        // Winding is stamped with the To date, not with today as the other two are. A range ending
        // 31 December and run on 5 January is registered under 31 December, while dyeing stages
        // would get 5 January.
        return registerFinishedStages(db, QLatin1Char('B'), from, to, to);
    case FinishRegister::Intakes:
        return registerIntakes(db, from, to, today);
    case FinishRegister::None:
        break;
    }
    return 0;
}

} // namespace reports

/*
 * Checks which menu entries and toolbar buttons the main window shows and enables for a user of a
 * given level. Text tables hold the wanted switches, and Model replays them from the design state
 * into the State that one sign-in should leave. The fixture signs users in through the login
 * window and compares the live menu with that State, so a switch left over from an earlier user
 * shows as a difference. A second test repeats the main results from a hand-written table that
 * bypasses Model. The tables are read by position, so level columns, cells and toolbar rules must
 * keep one order.
 */
#include "AppTest.h"
#include "mainwindow/FrmMain.h"
#include "util/Numbers.h"

#include <QMap>
#include <QMenuBar>

using namespace testsupport;
using platform::Answer;

namespace {

// The level table: item | property | what levels 0, 1, 2, 3, 4, 5, 6, 10, 11, 12 and
// any other level set on it (an empty cell leaves the switch alone).
const char* const kLevelTable = R"(
MnuChgPwd|enabled||on|on|on|on|on||on|on|on|off
MnuInvControl|enabled|on||off|off|off||off||||off
MnuProdPartBom|enabled|||||||||||off
MnuMasterProduct|shown|||hide|hide|hide||||||
MnuMasterProduct|enabled|||||||off|off|off||
MnuMasterProductckr|enabled||||||on|||||
MnuMasterProductsmr|enabled||off|off|off|off|off||off|off|off|
MnuProdRowMat|shown|||hide|hide|hide||||||
MnuProdRowMat|enabled|||||||off|off|off||
MnuSupplierProduct|shown|||hide|hide|hide||||||
MnuSupplierProduct|enabled||||||||off|off||
MnuPartBom|enabled|on||||||off|off|off||off
MnuCreatePart|enabled|||||||off|off|off||
MnuOrderDel|enabled||off|||||||||
MnuProdReport|shown||show|hide|hide|hide|||hide|hide||
MnuProdReport|enabled|||||||off||||
MnuDailyOrderDelivery|enabled||off|||||||||
MnuOrderDelAll|enabled||off|||||||||
MnuTRansVUR|enabled||off|off|off|off|||off|off|off|
MnuWarehouseOS|enabled|||off|off|off||||||
MnuOrdering|enabled|||off|off|off|off|off||||off
MnuOrder|shown||hide|||||||||
MnuOrder|enabled|on||off|off|||||off||off
MnuBrowsePO|shown||hide|||||||||
MnuSalesOS|enabled|||||||||off||
MnuPurchase|shown||hide||||||hide|||
MnuPurRep|shown||||||||hide|||
MnuInvo|shown||hide|hide|hide|hide|hide|||hide|hide|
MnuSupCus|shown||hide|||||||||
MnuMasterSupp|shown||||||||hide|||
MnuMasterCust|shown|||||||||hide||
MnuExpMain|enabled||on||||||off|||
MnuProsesPlan|enabled|on||on|on|on||||off|off|off
MnusubWE|enabled|||||||off||||
MnuTra|shown|||hide|hide|hide|hide||hide|hide||
MnuCreateWE|enabled||||||||off|||
MnuCreateSubWE|shown|||hide|hide|hide|hide||hide|hide|hide|
MnuDivisionOnDay|enabled||||||||off|||
MnuWELates|enabled||||||||off|||
MnuWEPONotFinish|enabled||||||||off|||
MnuDyeing|shown||||||||hide|||
MnuDyeingIns|shown||hide||hide|hide|hide||hide|hide|hide|
MnuDyeingIns|enabled|||||||off||||
MnuInspeksiHarian|enabled||||||off|||||
MnuCaseLbl|shown||hide|hide|hide|show|hide||hide|hide|hide|
MnuReadyIns|enabled|||||||off||||
MnuProcReport|shown|||hide|hide|hide|show|||hide|hide|
MnuProcReport|enabled|||||||off||||
MnuShippingList|enabled||||||off||off|||
MnuRstStock|shown||hide|hide|hide|hide|show||hide|hide|hide|
MnuDailyProd|enabled||||||off||off|||
MnuDyeingDeailyList|enabled||||||off||off|||
MnuDeliveryControl|enabled||||||off|||||
MnuMonthlyProd|enabled||||||off||off|||
MnuOSProdControlEks|enabled||||||off||off|||
MnuOSProdControlAll|enabled||||||off||off|||
MnuOutstandingORDPC|enabled||||||off||off|||
MnuTotalDailySales|enabled||||||off|||||
MnuSOLates|enabled||||||off|||||
MnuOrderMonthly|enabled||||||off||off|||
MnuColorStockControl|enabled||||||off||off|||
MnuPrintRecepy|enabled||||||off||off|||
MnuProdAct|enabled|on|off|off|off|off||off|off|off|off|off
MnuCreateProdAct|shown||||||hide|||||
MnuUpdProdAct|shown||||||hide|||||
MnuCtrlGBJ|shown||||||hide|||||
MnuBckpStcAwal|shown||||||hide|||||
MnuProtect|shown||||||hide|||||
MnuProductTransfer|shown||||||hide|||||
MnuMtr_Trans|shown||||||hide|||||
MnuTransWE|shown||||||hide|||||
MnuAdjust|enabled||||||on|||||
MnuAdjust|caption||||||"Stok Exp Manual"|||||
MnuCompare|shown||||||hide|||||
MnuCmpr|shown||||||hide|||||
)";
// Shown after the level table: the entries the windows' own rules open at
// these levels, and the entries of windows nothing else opened.
const char* const kOpenedAtTheirLevels = R"(
MnuMainMenu|shown|show||||||||||
MnuMasterProductsmr|shown|show||||||||||
MnuOrderDelSmr|shown|show||show|show|show|show|show|show|show|show|
MnuTRansVUR|shown|show|||||show|||||
MnuExpMain|shown|show|show|||||||||
MnuCtrWE|shown|show|show|||||||||
MnuGariSEXP|shown|show|show|||||||||
MnuShippExp|shown|show|show|||||||||
MnuTra|shown|show|show|||||||||
MnuCreateSubWE|shown|show|show|||||||||
MNUWEKhusus|shown|show|show|||||||||
MnuCekProduction|shown|show|show|||||||||
mnuOrdWEforAdmin|shown|show||||||||||
MnuPenForPC|shown|show|show|||||||||
MnuGrafikWE|shown|show|show|||||||||
MnuWeTra|shown|show|show|||||||||
MnuGarisWEType|shown|show|show|||||||||
MnuWEType|shown|show|show|||||||||
MnuWETypeUpd|shown|show|show|||||||||
MnuWEPartyAss|shown|show|show|||||||||
MnuWorkReq|shown|show|show|||||||||
MnuWorkReqUpd|shown|show|show|||||||||
MnuWEStartToday|shown|show|show|||||||||
MnuDyeingIns|shown|show||show||||||||
MnuPrsDy|shown|show||show||||||||
MnuCaseLbl|shown|show||||||||||
MnuOrdLtDayConID|shown|show|show|||||||||
MnuOrderLatesConID|shown|show|show|||||||||
MnuOrderMonthly|shown|show|show|||||||||
MnuColorStockView|enabled||||||off||off|||
MnuProdAct|shown|show|||||show|||||
MnuProdAct|enabled||||||on|||||
MnuProsesBckp|shown||||||hide|||||
)";
// The index here is both the table column and the index into kToolbar. Level "10" is column 7, so
// its cell is field 9 of a split row, after the entry name and the property. A text missing from
// this list, such as "01" or the empty level, falls to column 10, the last cell.
const char* const kLevelColumns[] = {"0", "1", "2", "3", "4", "5", "6", "10", "11", "12"};

// Switched on at every activation before the level's own column.
const char* const kBaseEnabled[] = {
    "MnuLogin",       "MnuInvControl",      "MnuProdPartBom", "MnuOrdering", "MnuProsesPlan",
    "MnuWarehouseOS", "MnuInspeksiHarian",  "MnuCreatePart",  "MnuPartBom",  "MnuMasterProduct",
    "MnuProdRowMat",  "MnuSupplierProduct", "MnuOrder",       "MnuSalesOS"};
// Shown again at each activation ahead of the table rows, so a "hide" cell wins over this list.
// MnuOrder is in it and still ends hidden at level 1, while its blank cell at level 2 leaves it
// shown.
const char* const kBaseShown[] = {"MnuProcReport", "MnuProdReport",    "MnuOrder",      "MnuMasterCust",
                                  "MnuPurchase",   "MnuPurRep",        "MnuMasterSupp", "MnuInvo",
                                  "MnuSupCus",     "MnuMasterProduct", "MnuProdRowMat", "MnuSupplierProduct",
                                  "MnuBrowsePO"};

// Created hidden.
const char* const kCreatedHidden[] = {
    "MnuMasterProductsmr", "MnuOrderDelSmr", "MnuTRansVUR", "mnuGarisPuschase", "MnuReportPurchase",
    "MnuExpMain", "MnuCtrWE", "MnuGariSEXP", "MnuShippExp", "MnuTra", "MnuCreateSubWE", "MNUWEKhusus",
    "MnuCekProduction", "mnuOrdWEforAdmin", "MnuPenForPC", "MnuWeTra", "MnuDyeingIns", "MnuPrsDy",
    "MnuCaseLbl", "MnuOrdLtDayConID", "MnuOrderLatesConID", "MnuOrderMonthly", "MnuProdAct",
    // entries of windows nothing else opened, shown by level
    "MnuGrafikWE", "MnuGarisWEType", "MnuWEType", "MnuWETypeUpd", "MnuWEPartyAss", "MnuWorkReq",
    "MnuWorkReqUpd", "MnuWEStartToday", "MnuMainMenu"};

// The toolbar by level: "shown", "hidden" or "" (unchanged), and the positions disabled.
struct ToolbarRule {
    // A label for the reader: activate() picks a rule by its position in kToolbar, so a new rule
    // has to sit at the same place as its level in kLevelColumns.
    const char* level;
    const char* toolbar;
    // Positions count from 1. A rule can switch buttons off but not on, so level 11 names eleven
    // positions and leaves button 6 alone.
    std::vector<int> disabled;
};
const ToolbarRule kToolbar[] = {
    {"0", "shown", {}},
    {"1", "shown", {1, 5, 8, 9}},
    {"2", "shown", {3, 8, 9}},
    {"3", "hidden", {8, 9}},
    {"4", "hidden", {8, 9}},
    {"5", "hidden", {8, 9}},
    {"6", "shown", {1, 3, 8, 9}},
    {"10", "hidden", {8, 9}},
    {"11", "shown", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}},
    {"12", "shown", {8, 9}},
};

// The defaults describe an entry that no table mentions. An empty caption means the design text is
// expected.
struct Switch {
    bool shown = true;
    bool enabled = true;
    QString caption;
};
struct State {
    QMap<QString, Switch> items;
    bool toolbarShown = false;
    std::array<bool, 12> buttons{};
};

// What one user sees after signing in when the run starts from the design
// state: the empty level's rights at the first activation, the sign-in's own
// level step, then the rights of the user's level.
class Model {
public:
    // Starting from the names in the real menu means entries that no rule touches are checked too.
    // A listed name the menu lacks is added by operator[], and expectState() then fails on it, so
    // a misspelt row does not pass unseen.
    explicit Model(const QStringList& itemNames) {
        for (const QString& n : itemNames)
            design_.items[n] = {};
        for (const char* n : kCreatedHidden)
            design_.items[QLatin1String(n)].shown = false;
        design_.buttons.fill(true);
        // Empty lines are dropped here, but the split by '|' keeps empty cells, which must hold
        // their place for r[2 + col] to reach the right level. A row therefore needs 13 fields
        // even when it ends in blanks.
        for (const char* table : {kLevelTable, kOpenedAtTheirLevels})
            for (const QString& line : QString::fromLatin1(table).split('\n', Qt::SkipEmptyParts))
                rows_.push_back(line.split('|'));
    }

    State afterSignIn(const QString& level) const {
        State s = design_;
        // This first pass leaves traces in the result. MnuChgPwd is created enabled, the last
        // column switches it off here, and its level 0 cell is blank, so a level 0 user ends with
        // it off.
        activate(s, QString());
        // The sign-in: the five groups on, then its own step by the level as a number.
        groups(s, true);
        // The level is compared as a number here but as text in activate(), so a user can match a
        // branch in this step and still find no column of his own afterwards.
        const double v = util::leadingNumber(level.trimmed());
        if (v == 0)
            groups(s, true);
        else if (v == 1 || v == 2 || v == 3)
            s.items["MnuOrder"].enabled = false;
        else if (v == 10)
            s.items["MnuProsesPlan"].enabled = s.items["MnuProdAct"].enabled = false;
        else if (v != 11)
            groups(s, false);
        // Must come last, because it overrules the sign-in step. At level 10 that step switches
        // MnuProsesPlan off, then kBaseEnabled switches it on again and the blank cell leaves it
        // on.
        activate(s, level);
        return s;
    }

private:
    static void groups(State& s, bool on) {
        for (const char* n : {"MnuInvControl", "MnuPartBom", "MnuOrder", "MnuProsesPlan", "MnuProdAct"})
            s.items[n].enabled = on;
    }
    // The base lists go first and the level's cells after them. The other way round, MnuInvControl
    // would come out enabled at level 2 in spite of its "off" cell.
    void activate(State& s, const QString& level) const {
        for (const char* n : kBaseEnabled)
            s.items[n].enabled = true;
        for (const char* n : kBaseShown)
            s.items[n].shown = true;
        int col = 10;
        for (int i = 0; i < 10; ++i)
            if (level == QLatin1String(kLevelColumns[i])) col = i;
        // Rows apply in table order, so if both tables filled the same cell of an entry, the one
        // in kOpenedAtTheirLevels would win.
        for (const QStringList& r : rows_) {
            const QString cell = r[2 + col];
            if (cell.isEmpty()) continue;
            Switch& sw = s.items[r[0]];
            if (r[1] == "shown")
                sw.shown = cell == "show";
            else if (r[1] == "enabled")
                sw.enabled = cell == "on";
            else
                sw.caption = QString(cell).remove('"');
        }
        // A level outside the list has no toolbar rule, and kToolbar[10] would lie past the end.
        // The toolbar keeps its design state: hidden, with all twelve buttons enabled.
        if (col == 10) return;
        const ToolbarRule& t = kToolbar[col];
        if (*t.toolbar) s.toolbarShown = QLatin1String(t.toolbar) == QLatin1String("shown");
        for (int p : t.disabled)
            s.buttons[size_t(p - 1)] = false;
    }
    State design_;
    std::vector<QStringList> rows_;
};

// Keeps one main window open through a whole test, so that users of different levels follow each
// other on it without a restart.
class Rights : public AppTest {
protected:
    Rights() {
        // The user rows below hold a division and no level. This row ties the division 'odd' to
        // PartyID '01', a level that looks like 1 but matches no column text.
        db().exec("INSERT INTO SParty (PartyID, Description) VALUES ('01', 'odd')");
        const std::pair<const char*, const char*> users[] = {
            {"0", "admin"},       {"1", "PC"},        {"2", "dyeing"}, {"3", "wending"},
            {"4", "inspection"},  {"5", "warehouse"}, {"6", "lab"},    {"10", "accounting"},
            {"11", "purchasing"}, {"12", "sales"},    {"01", "odd"}};
        // A level used in a test needs a user here: signIn("10") types "u10" and the shared
        // password "p".
        for (const auto& [level, division] : users)
            db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, 'p', ?, '1')",
                      {QStringLiteral("u%1").arg(level), QString::fromLatin1(division)});
        // The window has to be open before existing() can find it. The main pointer does not own
        // it.
        windows().showModeless(windows().form("FrmMain"));
        main = windows().existing<core::FrmMain>("FrmMain");
    }

    // The handler that fills in the login window is registered first, because the window comes up
    // during the click or the showModal() call below. With a user signed in, the road goes through
    // MnuLogof and its question, whose answer must also be queued before the click.
    void signIn(const QString& level) {
        windows().onShow("FrmLogin", [&](platform::Form& f) {
            type(&f, "TxtUser", "u" + level);
            type(&f, "TxtPass", "p");
            click(&f, "Command1");
        });
        if (!ctx().session.CurrentUserID.isEmpty()) {
            ui().expectMessage(Answer::Yes);
            click(main, "MnuLogof");
        } else {
            windows().showModal(QStringLiteral("FrmLogin"));
        }
        // A failure here leaves signIn() only; the calling test carries on with its own checks.
        ASSERT_EQ(ctx().session.CurrentUserID, "u" + level);
    }

    // Searches the menu bar at any depth. Unnamed actions are left out because the model and the
    // lookups work by object name.
    QStringList itemNames() const {
        QStringList out;
        for (QAction* a : main->findChild<QMenuBar*>()->findChildren<QAction*>())
            if (!a->objectName().isEmpty()) out << a->objectName();
        out.removeDuplicates();
        return out;
    }

    // A missing entry ends the comparison at once, while a wrong switch is reported and the
    // remaining entries are still checked.
    void expectState(const State& want, const QString& level) {
        for (auto it = want.items.begin(); it != want.items.end(); ++it) {
            ASSERT_NE(main->menuItem(it.key()), nullptr) << it.key().toStdString();
            EXPECT_EQ(main->itemShown(it.key()), it->shown)
                << "shown " << it.key().toStdString() << " at " << level.toStdString();
            EXPECT_EQ(main->itemEnabled(it.key()), it->enabled)
                << "enabled " << it.key().toStdString() << " at " << level.toStdString();
        }
        // Only the level 5 column sets a caption, "Stok Exp Manual". After any other sign-in the
        // design text must be back, also when a level 5 user came before.
        EXPECT_EQ(main->menuItem("MnuAdjust")->text(), want.items["MnuAdjust"].caption.isEmpty()
                                                           ? "Adjustment Stock"
                                                           : want.items["MnuAdjust"].caption);
        EXPECT_EQ(main->toolbarShown(), want.toolbarShown) << level.toStdString();
        for (int p = 1; p <= 12; ++p)
            EXPECT_EQ(main->toolbarButton(p)->isEnabled(), want.buttons[size_t(p - 1)])
                << "button " << p << " at " << level.toStdString();
    }

    core::FrmMain* main = nullptr;
};

// The wanted state is worked out afresh for each level and knows nothing of earlier users. The
// rising, falling and mixed orders put different users before the same level, with level 0 coming
// back several times in the third.
TEST_F(Rights, EveryLevelGetsItsFirstSignInStateWhoeverCameBefore) {
    const Model model(itemNames());
    const QStringList orders[] = {
        {"0", "1", "2", "3", "4", "5", "6", "10", "11", "12", "01"},
        {"01", "12", "11", "10", "6", "5", "4", "3", "2", "1", "0"},
        {"1", "0", "11", "0", "4", "6", "2", "0", "5", "12", "01", "10", "3", "6"},
    };
    for (const QStringList& order : orders)
        for (const QString& level : order) {
            signIn(level);
            expectState(model.afterSignIn(level), level);
            // Activations later in the session change nothing.
            main->activate();
            expectState(model.afterSignIn(level), level);
        }
}

// A digit belongs to the entry at the same index in the array of names below the rows: "11110" at
// level 0 means all but MnuChgPwd are enabled.
TEST_F(Rights, SummaryOfTheMenuGroupsAndToolbarByLevel) {
    // Inventory, Product, Ordering, Process plan, Change password (1 enabled), toolbar shown, buttons
    // enabled.
    struct Row {
        const char* level;
        const char* groups;
        bool toolbar;
        std::vector<int> enabled; // empty: all twelve
    } rows[] = {
        {"0", "11110", true, {}},
        {"1", "11111", true, {2, 3, 4, 6, 7, 10, 11, 12}},
        {"2", "01011", true, {1, 2, 4, 5, 6, 7, 10, 11, 12}},
        {"3", "01011", false, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
        {"4", "01011", false, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
        {"5", "11011", false, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
        {"6", "01010", true, {2, 4, 5, 6, 7, 10, 11, 12}},
        {"10", "11111", false, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
        {"11", "11101", true, {6}},
        {"12", "11101", true, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
        {"01", "00000", false, {}},
    };
    // MnuProdPartBom and MnuOrdering are not the MnuPartBom and MnuOrder that Model::groups()
    // switches; the names are easily mixed up.
    const char* groups[] = {"MnuInvControl", "MnuProdPartBom", "MnuOrdering", "MnuProsesPlan", "MnuChgPwd"};
    // A level 11 user first, so the toolbar and its buttons would leak to everyone after.
    signIn("11");
    for (const Row& r : rows) {
        signIn(r.level);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(main->itemEnabled(groups[i]), r.groups[i] == '1') << groups[i] << " at " << r.level;
        // No table names these two entries, so they must stay usable even for "01", where all five
        // groups are off.
        EXPECT_TRUE(main->itemEnabled("MnuLogof") && main->itemShown("MnuLogof"));
        EXPECT_TRUE(main->itemEnabled("MnuExit") && main->itemShown("MnuExit"));
        const QLatin1String level(r.level);
        EXPECT_EQ(main->itemShown("MnuProdAct"), level == QLatin1String("0") || level == QLatin1String("5"))
            << r.level;
        EXPECT_EQ(main->itemShown("MnuCaseLbl"), level == QLatin1String("0") || level == QLatin1String("4"));
        EXPECT_EQ(main->toolbarShown(), r.toolbar) << r.level;
        for (int p = 1; p <= 12; ++p) {
            // Level 0 and "01" both have an empty list for different reasons: the rule of level 0
            // disables nothing, and "01" gets no rule.
            const bool on = r.enabled.empty() || std::count(r.enabled.begin(), r.enabled.end(), p) > 0;
            EXPECT_EQ(main->toolbarButton(p)->isEnabled(), on) << "button " << p << " at " << r.level;
        }
    }
}

// The main window has already been activated with the empty level. The base list enables these
// four groups, and the "any other level" column then closes them again.
TEST_F(Rights, BeforeTheFirstSignInOnlyLoginCanBeUsed) {
    for (const char* group : {"MnuInvControl", "MnuProdPartBom", "MnuOrdering", "MnuProsesPlan"})
        EXPECT_FALSE(main->itemEnabled(group)) << group;
    EXPECT_FALSE(main->itemShown("MnuProdAct"));
    // MnuLogin is in kBaseEnabled and has no table row, so no level can switch it off.
    EXPECT_TRUE(main->itemEnabled("MnuLogin"));
    EXPECT_FALSE(main->itemEnabled("MnuChgPwd"));
    EXPECT_FALSE(main->toolbarShown());
    EXPECT_EQ(main->statusPanelText(2), ":  Div :");
}

} // namespace

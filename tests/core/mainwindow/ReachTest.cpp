// Every window can be opened by someone: the main window is built for each
// rights level and for each demo clerk, and everything it offers is pressed:
// its menus, its toolbar's drop-downs, its labels, then the buttons, menus
// and first grid line of every window that opens, and so on. What opens is
// read from the window host's record of shown windows, never by name.
#include "AppTest.h"
#include "Generator.h"
#include "Records.h"
#include "TabWalk.h"
#include "WindowChecks.h"
#include "admin/Users.h"
#include "desktop/ColorModule.h"
#include "exchange/Shell.h"
#include "mainwindow/FrmMain.h"
#include "signin/SignIn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>
#include <map>
#include <set>

using namespace testsupport;

namespace {

using Names = std::set<QString>;

// Windows the walk does not open, and why: the start-up windows (no opener),
// and windows whose opener's step needs what a fresh database lacks (a saved
// order, a line to double-click, a typed id, a Yes); these reach the levels
// of their opener, which must be open to someone.
struct NotWalked {
    const char* window;
    const char* opener; // nullptr: start-up
    const char* why;
};
const NotWalked kNotWalked[] = {
    {"frmSplash", nullptr, "start-up: shown before anyone signs in"},
    {"FrmLogin", nullptr, "start-up: the sign-in, again after Login > Log Off"},
    {"FrmMain", nullptr, "start-up: the main window itself"},
    {"FrmCreatDbStokAwal", "FrmProsesBckp",
     "\"1\" (and Backup Beginning Stock), on Yes to starting the backup"},
    {"FrmStokAwalBckp", "FrmCreatDbStokAwal", "OK, after the backup's first step ran"},
    {"FrmCopyDbStokAwal", "FrmStokAwalBckp", "the next step, after a backup ran"},
    {"FrmSOrderItemDetails", "FrmSOrderItem", "&ADD and &EDIT of a saved order"},
    {"FrmSOrderItemDetailsEXP", "FrmSOrderItem_Exp", "&ADD and &EDIT of a saved export order"},
    {"FrmSOrderItemDetailsInv", "FrmSOrderItemInvoice", "&ADD and &EDIT of a saved order"},
    {"FrmSOrderItem_Print", "FrmSOrderSalesOS", "the print of a listed order"},
    {"FrmInvoice", "FrmInvPenjualan", "Add for a D.O to invoice, Edit of an invoice"},
    {"FrmSOrderItemDetails2", "FrmInvoice", "a double click on an invoice line"},
    {"FrmSOrdDelBox", "FrmSOrderDeliveryAll", "a double click on a D.O line"},
    {"FrmCheckSpartBom", "FrmSPartBom", "the list of a chosen part"},
    {"FrmSProductFeature", "FrmSProduct", "the feature editor of a found product"},
    {"FrmSProductFeatureList", "FrmSProduct", "F5 in the product windows and the order window"},
    {"FrmSInvItemVar", "FrmUpdateInv", "the reject recorder of a found item"},
    {"FrmMaterialDetail", "FrmMaterialMSK", "a double click on an order line of the receipt"},
    {"FrmPurchaseMasukDetail", "FrmPurchaseMasuk", "&EDIT of a receipt line"},
    {"FrmSupplierDelivDetail", "FrmSupplierDeliv", "&Update of a delivery line"},
    {"FrmShippEXPReady", "FrmShippExp", "a double click on a listed line"},
    {"FrmWorkFixedAssetStandard", "FrmWorkEffortNew", "for the type in its id box"},
    {"FrmWorkPartStandard", "FrmWorkEffortNew", "for the type in its id box"},
    {"FrmWorkSkillStandard", "FrmWorkEffortNew", "for the type in its id box"},
    {"Frm_PrintingLabel2", "Frm_InputLbl", "the Save of a found label, by its stock"},
    {"Frm_PrintingLabel_W", "Frm_InputLbl", "the Save of a found label, by its stock"},
    {"Frm_PrintingLabel_R", "Frm_InputLbl", "the Save of a found label, by its stock"},
    {"Frm_PrintingLabel_B", "Frm_InputLbl", "the Save of a found label, by its stock"},
    {"Frm_PrintingLabel_Case", "Frm_InputLblCase", "the Save of a found case label"},
};

const NotWalked* notWalked(const QString& w) {
    for (const NotWalked& n : kNotWalked)
        if (w == QLatin1String(n.window)) return &n;
    return nullptr;
}

// The windows of each demo clerk's work.
struct ClerkWork {
    const char* user;
    std::vector<const char*> windows;
};
const ClerkWork kClerkWork[] = {
    {"ANTON", {"FrmSOrderItem", "FrmSOrderSalesOS", "FrmSCustomer"}},
    {"DEWI", {"FrmSOrderItem"}},
    {"RINA", {"FrmSOrderItem"}},
    {"FINANCE", {"FrmInvPenjualan", "FrmSorderDeliveryInv", "FrmInvLaporan"}},
    {"BUDI", {"FrmProdctionControl", "FrmProdctionControlSub", "FrmWEKhusus", "OKA_TRA"}},
    {"SITI", {"FrmProdctionControl"}},
    {"EKO", {"FrmSOrderItem_Exp", "FrmShippExp"}},
    {"YANTO",
     {"FrmProdctionActivUPdate", "FrmDyeingIns", "FrmDyeingIns_Masalah", "FrmMaterial", "FrmCekFastness",
      "FrmCekOil"}},
    {"WATI", {"FrmProdctionActivUPdate"}},
    {"IWAN", {"FrmProdctionActivUPdate", "Inside_Label_Option", "Frm_InputLbl"}},
    {"GUNAWAN", {"FrmProdctionActivUPdate", "FrmSOrderDelivery", "FrmSOrderDelivery_smr", "FrmAdjust"}},
    {"LESTARI", {"FrmOSMatchLAB", "Frm_MasterWarna", "FrmCekFastness", "FrmCekOil", "FrmColNumber"}},
    {"PURWANTO", {"FrmPurchaseOrder", "FrmPurchaseMasuk", "FrmBrowsePOPurchase"}},
};

// A site's first clerks on a new database: one of each division the database
// starts with, added as the user editor adds them (with the capability code
// a site sets, where the work asks one), reaches the work of the demo's
// clerks of that division.
struct NewSiteClerk {
    const char* division;
    const char* status; // "": as the user editor leaves it
    std::vector<const char*> likeClerks;
};
const NewSiteClerk kNewSiteClerks[] = {
    {"sales", "", {"ANTON"}},       {"accounting", "", {"FINANCE"}}, {"PC", "", {"BUDI", "EKO"}},
    {"dyeing", "3", {"YANTO"}},     {"wending", "", {"WATI"}},       {"inspection", "1", {"IWAN"}},
    {"warehouse", "", {"GUNAWAN"}}, {"lab", "", {"LESTARI"}},        {"purchasing", "", {"PURWANTO"}},
};

// The levels as the doc lists them; 7, 8 and 9 are "other" to the rights.
const QStringList kLevels = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "other"};

void sendEnter(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}
void sendClick(QWidget* w) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

bool isStartUp(const QString& w) {
    const NotWalked* n = notWalked(w);
    return n && !n->opener;
}

class Walker {
public:
    Walker(platform::ScriptedWindows& w, platform::ScriptedUi& ui) : windows_(w), ui_(ui) {
        windows_.onAnyModal = [this](platform::Form& f) { shown(f); };
    }

    // Everything the main window offers the signed-in user, and what that opens.
    Names walkMain(core::FrmMain& main) {
        seen_.clear();
        if (auto* bar = main.findChild<QMenuBar*>())
            for (QAction* a : bar->actions())
                visitMenu(a);
        auto* toolbar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        if (toolbar && !toolbar->isHidden())
            for (int p = 1; p <= 12; ++p)
                if (QAction* b = main.toolbarButton(p); b && b->isVisible() && b->isEnabled() && b->menu())
                    for (QAction* e : b->menu()->actions())
                        if (!e->isSeparator() && e->isVisible() && e->isEnabled())
                            press([e] { e->trigger(); });
        // The administrator's links: a label of the pair shows where the mouse leaves the other.
        if (auto* l = main.findChild<QLabel*>(QStringLiteral("Lbl_FrmControl")); l && seenIn(l, &main))
            press([l] { sendClick(l); });
        for (const auto& [top, below] :
             {std::pair{"LblUserMan1", "LblUserman2"}, {"LblDataAdmin1", "LblDataAdmin2"}}) {
            auto* over = main.findChild<QLabel*>(QLatin1String(top));
            auto* under = main.findChild<QLabel*>(QLatin1String(below));
            sendEnter(over);
            if (over->isHidden()) press([under] { sendClick(under); });
        }
        Names all = seen_;
        for (bool grew = true; grew;) {
            grew = false;
            for (const QString& n : Names(all))
                for (const QString& c : edges_[n])
                    grew |= all.insert(c).second;
        }
        return all;
    }

    const std::map<QString, Names>& edges() const { return edges_; }
    // What the windows opened showed wrongly (see windowFaults).
    const Names& faults() const { return faults_; }
    // Told of every window each time it is shown, before its controls are pressed.
    std::function<void(platform::Form&)> onWindow;
    // The year's database: each window is also looked at on its records.
    db::Database* year = nullptr;
    // The windows, each as its opener sets it up (its caption), whose date boxes
    // are typed into (typedDateFaults); none given: every one.
    std::function<bool(const platform::Form& window)> typesDatesIn;
    // Runs the windows' timers for the given milliseconds (shapeFaults).
    std::function<void(int)> runTimers;

private:
    void visitMenu(QAction* a) {
        if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) return;
        if (a->menu()) {
            for (QAction* c : a->menu()->actions())
                visitMenu(c);
            return;
        }
        // Leaving the program is no way to a window.
        if (a->objectName() == QLatin1String("MnuExit") || a->objectName() == QLatin1String("MnuLogof"))
            return;
        press([a] { a->trigger(); });
    }

    // Every question is answered No (a notice takes its answer too and ignores
    // it): nothing a press asks about is deleted or posted.
    void answerNo(size_t answers = 20) {
        while (ui_.pendingAnswers() < answers) {
            ui_.expectMessage(platform::Answer::No);
            ui_.expectInput(QStringLiteral("1")); // a number asked for: the first of its series
        }
    }

    // The Tab walk and the shape check; a box may answer each key with a
    // message, and leaving a box runs its checks, which may ask too.
    QStringList typing(platform::Form& f) {
        answerNo(60);
        QStringList found;
        if (!typesDatesIn || typesDatesIn(f)) found = typedDateFaults(f);
        if (f.isUnloaded()) return found;
        found << tabFaults(f);
        if (f.isUnloaded()) return found;
        answerNo(6 * kLongTyping.size());
        return found << shapeFaults(f, runTimers);
    }

    // Runs one user action; a window it leaves open (shown modeless) is walked and closed.
    void press(const std::function<void()>& act) {
        answerNo();
        const qsizetype before = windows_.shownLog().size();
        act();
        const QStringList log = windows_.shownLog();
        for (qsizetype i = before; i < log.size(); ++i) {
            platform::Form* f = windows_.existing(log[i]);
            if (!f || f->isUnloaded() || isStartUp(log[i]) || open_.count(log[i])) continue;
            shown(*f);
            f->forceUnload();
        }
    }

    // The window shown just under `f`, unless that is a start-up window.
    QString shownUnder(platform::Form& f) const {
        const std::vector<platform::Form*> shown = windows_.shownForms();
        const auto it = std::find(shown.begin(), shown.end(), &f);
        if (it == shown.begin() || it == shown.end() || isStartUp((*std::prev(it))->formName())) return {};
        return (*std::prev(it))->formName();
    }

    // Opened by the window being walked, or else by the one it shows over (a
    // window that opens the next as it becomes the active window again).
    void note(platform::Form& f) {
        const QString name = f.formName();
        seen_.insert(name);
        const QString opener = stack_.empty() ? shownUnder(f) : stack_.back();
        if (!opener.isEmpty() && !kAskEveryTime.count(opener)) edges_[opener].insert(name);
    }

    void shown(platform::Form& f) {
        const QString name = f.formName();
        if (onWindow) onWindow(f);
        note(f);
        if (isStartUp(name) || open_.count(name)) return;
        // Each window as each opener sets it up (the caption says which) is looked at once.
        if (checked_.insert(name + QChar(0) + f.windowTitle()).second) {
            f.show();
            QCoreApplication::processEvents();
            QStringList found = windowFaults(f);
            found << typing(f); // after the look: typing moves the focus
            for (const QString& fault : found)
                faults_.insert(fault);
            if (year && !f.isUnloaded()) {
                const WindowShape opened = shapeOf(f, runTimers);
                openOnRecords(f, *year, [&](const QString& record) {
                    QStringList onRecord =
                        shapeChangedBy(QStringLiteral("moving to ") + record, opened, f, runTimers);
                    onRecord << windowFaults(f);
                    onRecord << typing(f);
                    for (const QString& fault : onRecord)
                        faults_.insert(fault + QStringLiteral(" (on ") + record + QLatin1Char(')'));
                });
            }
        }
        if (f.isUnloaded()) return; // its own timer closed it
        if (!kAskEveryTime.count(name) && !walked_.insert(name).second) return;
        open_.insert(name);
        stack_.push_back(name);
        walkForm(f);
        stack_.pop_back();
        open_.erase(name);
    }

    void walkForm(platform::Form& f) {
        // Pressed as a clerk presses: in the window shown.
        if (f.isHidden()) {
            f.show();
            QCoreApplication::processEvents();
        }
        // The access dialog: a user of the division types their own password.
        if (f.formName() == QLatin1String("Frm_PswdInside_Label")) {
            const QString secure = f.property("secure").toString();
            const QString user =
                secure == QLatin1String("Dyeing") ? QStringLiteral("YANTO") : QStringLiteral("IWAN");
            if (auto* u = f.findChild<QLineEdit*>(QStringLiteral("Txt_User"))) u->setText(user);
            if (auto* p = f.findChild<QLineEdit*>(QStringLiteral("Txt_Pass"))) p->setText(user.toLower());
        }
        QList<QPointer<QAction>> actions;
        for (QAction* a : f.findChildren<QAction*>())
            for (QObject* o : a->associatedObjects())
                if (qobject_cast<QMenu*>(o) && !a->menu() && !a->isSeparator()) {
                    actions << a;
                    break;
                }
        for (const auto& a : actions)
            if (a && a->isEnabled() && a->isVisible())
                press([a] {
                    if (a) a->trigger();
                });
        QList<QPointer<QAbstractItemView>> views;
        for (auto* v : f.findChildren<QAbstractItemView*>())
            views << v;
        for (const auto& v : views)
            if (v && v->model() && v->model()->rowCount() > 0 && seenIn(v, &f))
                press([v] {
                    if (!v || !v->model() || v->model()->rowCount() == 0) return;
                    const QModelIndex first = v->model()->index(0, 0);
                    v->setCurrentIndex(first);
                    emit v->doubleClicked(first);
                });
        if (f.isUnloaded() || f.isHidden()) return;
        // Each button (a tick or an option changes no window), the window's
        // shape compared after each press.
        for (const QString& fault : pressFaults(
                 f, [this](const std::function<void()>& act) { press(act); }, runTimers))
            faults_.insert(fault);
    }

    // Windows whose way on depends on who uses them: walked every time, their ways on not kept.
    const Names kAskEveryTime = {"Frm_PswdInside_Label"};

    platform::ScriptedWindows& windows_;
    platform::ScriptedUi& ui_;
    std::map<QString, Names> edges_; // a window and the windows its controls opened
    Names walked_;
    Names open_;
    Names seen_;
    Names checked_;
    Names faults_;
    std::vector<QString> stack_;
};

QString levelList(const std::vector<QString>& levels) {
    return levels.empty() ? QStringLiteral("none") : QStringList(levels.begin(), levels.end()).join(", ");
}

// The table of docs/WINDOWS.md: each class of a row and its levels cell.
std::map<QString, QString> documentedLevels(QStringList* problems) {
    QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/docs/WINDOWS.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    std::map<QString, QString> out;
    bool inTable = false;
    const QRegularExpression cls(QStringLiteral("`([A-Za-z_0-9]+)`"));
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("| class | caption | how a user reaches it | levels |"))) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (!line.startsWith(QLatin1Char('|'))) break;
        if (line.startsWith(QLatin1String("|---"))) continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 6) {
            *problems << QStringLiteral("a row without its cells: ") + line;
            continue;
        }
        for (auto it = cls.globalMatch(cells[1]); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (out.count(name)) *problems << QStringLiteral("listed twice: ") + name;
            out[name] = cells[4].trimmed();
        }
    }
    return out;
}

// Nothing a press starts may wait for a person or leave the program.
class NoColour : public desktop::ColourChooser {
public:
    std::optional<QColor> choose(std::array<QColor, 16>&) override { return std::nullopt; }
};

// The walks take minutes, a good part of them typing dates into every date box
// of every window they open: each run of a walk types into the date boxes of a
// part of the windows (each as its opener sets it up), the parts together every
// one, so each run finishes well within a test's time. Everything else is
// checked in every run.
constexpr int kDateParts = 4;

class Reach : public AppTest {
protected:
    ~Reach() override {
        desktop::setColourChooser(nullptr);
        exchange::setShellOpen({});
    }
    Reach() {
        desktop::setColourChooser(&noColour_);
        exchange::setShellOpen([](const QString&) { return true; });
        clock().setNow(QDateTime(QDate(2025, 12, 20), QTime(10, 30)));
        datagen::writeDemoUsers(db());
        ui().onUnexpected = nullptr;
        walker_ = std::make_unique<Walker>(windows(), ui());
        // The timers run, the walk's day stays.
        walker_->runTimers = [this](int ms) {
            const QDateTime now = clock().now();
            clock().advance(ms);
            clock().setNow(now);
        };
        windows().showModeless(windows().form(QStringLiteral("FrmMain")));
        main_ = windows().existing<core::FrmMain>(QStringLiteral("FrmMain"));
    }

    // The main window as a user of the level finds it after signing in.
    void signInLevel(const QString& level) {
        main_->beginSignIn();
        signInAs(QStringLiteral("WALKER"),
                 level == QLatin1String("0") ? QStringLiteral("admin") : QStringLiteral("walk"),
                 level == QLatin1String("other") ? QString() : level);
        core::signin::applySignInMenus(*main_, ctx().session.CurrentDivisionID);
        main_->activate();
    }
    Names walkLevel(const QString& level) {
        signInLevel(level);
        return walker_->walkMain(*main_);
    }

    Names walkClerk(const QString& user) {
        windows().onShow(QStringLiteral("FrmLogin"), [user](platform::Form& f) {
            type(&f, "TxtUser", user);
            type(&f, "TxtPass", user.toLower());
            click(&f, "Command1");
        });
        windows().showModal(QStringLiteral("FrmLogin"));
        EXPECT_EQ(ctx().session.CurrentUserID, user) << "sign-in of " << user.toStdString();
        return walker_->walkMain(*main_);
    }

    // Types dates into the date boxes of the windows of the part only.
    void typeDatesInPart(int part) {
        walker_->typesDatesIn = [part](const platform::Form& f) {
            return int(qHash(f.formName() + f.windowTitle(), 0) % kDateParts) == part;
        };
    }

    NoColour noColour_;
    std::unique_ptr<Walker> walker_;
    core::FrmMain* main_ = nullptr;
};

class ReachInParts : public Reach, public ::testing::WithParamInterface<int> {};

TEST_P(ReachInParts, EveryWindowOpensForSomeoneAndTheClerksReachTheirWork) {
    typeDatesInPart(GetParam());
    std::map<QString, std::vector<QString>> levelsOf; // window -> levels that reach it
    for (const QString& level : kLevels)
        for (const QString& w : walkLevel(level))
            levelsOf[w].push_back(level);
    // 7, 8 and 9 are no levels the rights know: they see what other sees.
    for (auto& [w, levels] : levelsOf) {
        const bool other = std::count(levels.begin(), levels.end(), QStringLiteral("other"));
        for (const char* l : {"7", "8", "9"})
            EXPECT_EQ(other, bool(std::count(levels.begin(), levels.end(), QLatin1String(l))))
                << w.toStdString() << " at level " << l;
        std::erase_if(levels, [](const QString& l) { return l == "7" || l == "8" || l == "9"; });
    }

    if (qEnvironmentVariableIsSet("REACH_DEBUG")) {
        for (const auto& [w, levels] : levelsOf)
            qInfo("LEVELS %s: %s", qPrintable(w), qPrintable(levelList(levels)));
        for (const auto& [w, to] : walker_->edges())
            qInfo("EDGE %s -> %s", qPrintable(w), qPrintable(QStringList(to.begin(), to.end()).join(' ')));
    }
    Names byClerks;
    for (const ClerkWork& c : kClerkWork) {
        const Names reached = walkClerk(QLatin1String(c.user));
        byClerks.insert(reached.begin(), reached.end());
        for (const char* w : c.windows)
            EXPECT_TRUE(reached.count(QLatin1String(w))) << c.user << " cannot open " << w;
    }
    ASSERT_FALSE(windows().programEnded());

    // Every window and every box on the way fits and reads right.
    QStringList faults(walker_->faults().begin(), walker_->faults().end());
    faults << boxFaults(ui().boxes());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    const QStringList registered = windows().registeredNames();
    for (const NotWalked& n : kNotWalked) {
        const QString w = QLatin1String(n.window);
        EXPECT_TRUE(registered.contains(w)) << n.window << " is no window of the program";
        EXPECT_FALSE(levelsOf.count(w) || byClerks.count(w))
            << n.window << " opens in the walk: off the table";
        if (!n.opener) continue;
        EXPECT_TRUE(levelsOf.count(QLatin1String(n.opener))) << n.opener << ", the opener of " << n.window;
        levelsOf[w] = levelsOf[QLatin1String(n.opener)];
    }
    for (const QString& w : registered) {
        if (!notWalked(w)) {
            EXPECT_TRUE(levelsOf.count(w) || byClerks.count(w)) << w.toStdString() << " opens from no level";
        }
    }

    // The document says the same.
    QStringList problems;
    const auto documented = documentedLevels(&problems);
    for (const QString& w : registered) {
        const auto it = documented.find(w);
        if (it == documented.end()) {
            problems << QStringLiteral("not listed: ") + w;
            continue;
        }
        const QString want = isStartUp(w) ? QStringLiteral("outside") : levelList(levelsOf[w]);
        if (it->second != want)
            problems << QStringLiteral("%1: the document says \"%2\", the program \"%3\"")
                            .arg(w, it->second, want);
    }
    for (const auto& [w, levels] : documented)
        if (!registered.contains(w)) problems << QStringLiteral("no window of the program: ") + w;
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(DatesTyped, ReachInParts, ::testing::Range(0, kDateParts));

TEST_F(Reach, OnANewDatabaseAClerkOfEachDivisionReachesTheirWork) {
    for (const NewSiteClerk& c : kNewSiteClerks) {
        const QString user = QStringLiteral("NEW") + QString::fromLatin1(c.division).toUpper();
        SCOPED_TRACE(user.toStdString());
        ASSERT_EQ(core::admin::addUser(db(), user, user.toLower(), user.toLower(), QLatin1String(c.division)),
                  core::admin::UserSave::Saved);
        if (*c.status)
            db().exec("UPDATE TblUser SET Status = ? WHERE UserID = ?", {QLatin1String(c.status), user});
        const Names reached = walkClerk(user);
        for (const char* like : c.likeClerks) {
            const auto* work = std::find_if(std::begin(kClerkWork), std::end(kClerkWork),
                                            [&](const ClerkWork& w) { return !qstrcmp(w.user, like); });
            ASSERT_NE(work, std::end(kClerkWork)) << like;
            for (const char* window : work->windows) {
                EXPECT_TRUE(reached.count(QLatin1String(window))) << "cannot open " << window;
            }
        }
    }
    ASSERT_FALSE(windows().programEnded());
}

TEST_F(Reach, TheMigrationButtonIsTheAdministrators) {
    signInLevel(QStringLiteral("0"));
    auto* migration = control<QPushButton>(main_, "CmdMigration");
    EXPECT_TRUE(seenIn(migration, main_));
    // Without the order database the click says why, and the program goes on.
    ui().clearBoxes();
    migration->click();
    ASSERT_EQ(ui().boxes().size(), 1u);
    EXPECT_TRUE(ui().boxes().front().text.contains("OrderDatabase"))
        << ui().boxes().front().text.toStdString();
    signInLevel(QStringLiteral("1"));
    EXPECT_FALSE(seenIn(control<QPushButton>(main_, "CmdMigration"), main_));
}

} // namespace

namespace {

// The nine report entries of the invoice register, each opening the invoice
// report window in its own mode; only the USD one prints by period and customer.
TEST_F(Reach, EachInvoiceReportEntryOpensItsOwnMode) {
    const struct {
        const char* entry;
        const char* proses;
        bool periodAndCustomer;
    } rows[] = {
        {"MnuInvHarRup", "HarianRp", false},
        {"MnuInvHarRpSaja", "HarianRpSaja", false},
        {"MnuInvoiceBulananRp", "BulananRp", false},
        {"MnuInvoiceBulananRpSaja", "BulananRpSaja", false},
        {"MnuInvUSDHarianBulanan", "BulananUSD Harian/Bulanan", true},
        {"MnuInvHarRupY", "HarianRpY", false},
        {"MnuInvHarRupN", "HarianRpN", false},
        {"MnuInvoiceBulananRpY", "BulananRpY", false},
        {"MnuInvoiceBulananRpN", "BulananRpN", false},
    };
    signInLevel(QStringLiteral("10"));
    platform::Form* reg = open("FrmInvPenjualan");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.entry);
        QString proses;
        bool period = false, customer = false, area = false;
        windows().onShow(QStringLiteral("FrmInvLaporan"), [&](platform::Form& f) {
            proses = f.property("Proses").toString();
            period = control(&f, "Command1")->isEnabled();
            customer = control(&f, "Command4")->isEnabled();
            area = control(&f, "Command5")->isEnabled();
        });
        auto* entry = reg->findChild<QAction*>(QLatin1String(r.entry));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        EXPECT_EQ(proses, QLatin1String(r.proses));
        EXPECT_EQ(period, r.periodAndCustomer);
        EXPECT_EQ(customer, r.periodAndCustomer);
        EXPECT_TRUE(area);
    }
}

} // namespace

namespace {

// Choices a window shows empty on a site's data too, and why.
struct EmptyChoice {
    const char* window;
    const char* control; // a combo box by the start of its name, or "request N" of the look-up
    const char* why;
};
const EmptyChoice kEmptyOnSiteData[] = {
    {"FrmProductionActivTrace", "Combo1", "the first work effort of the trace, typed"},
    {"FrmProductionActivTrace", "Combo2", "the last work effort of the trace, typed"},
    {"FrmSlot", "CboColorID(", "a machine's colours of the day, entered with Enter and F3"},
    {"FrmSlot", "CboItemID(", "a machine's items of the day, entered with Enter and F3"},
    {"FrmBrowse", "request 64", "SDeliverable is the D.O window's list of lines being delivered"},
    {"FrmBrowse", "request 74", "SDeliverable is the D.O window's list of lines being delivered"},
};

bool emptyOnSiteData(const QString& window, const QString& control) {
    for (const EmptyChoice& e : kEmptyOnSiteData)
        if (window == QLatin1String(e.window) && control.startsWith(QLatin1String(e.control))) return true;
    return false;
}

// On the demo's year every choice a clerk is offered lists something: each
// drop-down list a window opens with, and each look-up its buttons open. The
// export order window opens on its customer, and the sales chart offers all
// areas.
TEST_P(ReachInParts, OnTheDemoYearEveryChoiceOfTheClerksListsSomething) {
    // The demo runs on its own SQLite file, and a server gets the same rows.
    if (usingPostgres()) GTEST_SKIP() << "the demo's data are the same on a server";
    typeDatesInPart(GetParam());
    datagen::Options o;
    o.scale = 0.005;
    o.seed = 1;
    o.from = QDate(2024, 12, 20);
    o.to = QDate(2025, 12, 19);
    datagen::generate(db(), o);
    lengthenValues(db());
    walker_->year = &db();

    std::map<QString, std::set<QString>> empty; // window and control, and who met it
    QString who, exportCustomer;
    QStringList areas;
    walker_->onWindow = [&](platform::Form& f) {
        const QString w = f.formName();
        for (auto* c : f.findChildren<QComboBox*>())
            if (c->count() == 0 && c->isEnabled() && seenIn(c, &f) && !emptyOnSiteData(w, c->objectName()))
                empty[w + QLatin1Char(' ') + c->objectName()].insert(who);
        if (w == QLatin1String("FrmBrowse")) {
            const QString request = QStringLiteral("request ") + f.property("FormRequest").toString();
            auto* list = control<QAbstractItemView>(&f, "List1");
            if (list && list->model()->rowCount() == 0 && !emptyOnSiteData(w, request))
                empty[w + QLatin1Char(' ') + request + QLatin1Char(' ') + f.property("StrTabel").toString()]
                    .insert(who);
        }
        if (w == QLatin1String("FrmSOrderItem_Exp")) exportCustomer = text(&f, "LblKet");
        if (w == QLatin1String("FrmGrafik")) {
            auto* c = control<QComboBox>(&f, "CmbWilayah");
            for (int i = 0; c && i < c->count(); ++i)
                areas << c->itemText(i);
        }
    };
    for (const ClerkWork& c : kClerkWork) {
        who = QLatin1String(c.user);
        walkClerk(who);
    }
    who = QStringLiteral("admin");
    walkLevel(QStringLiteral("0"));

    for (const auto& [what, users] : empty)
        ADD_FAILURE() << what.toStdString() << " lists nothing for "
                      << QStringList(users.begin(), users.end()).join(' ').toStdString();
    // Every window and every box on the way, on the year's records too, fits and reads right.
    QStringList faults(walker_->faults().begin(), walker_->faults().end());
    faults << boxFaults(ui().boxes());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exportCustomer, "KV MANUFACTURING CO., LTD");
    EXPECT_FALSE(areas.filter(QRegularExpression(QStringLiteral("^00"))).isEmpty())
        << areas.join(',').toStdString();
}

} // namespace

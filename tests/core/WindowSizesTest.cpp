// Every window of the program, opened by name and shown on a small generated
// year (so that its lists have rows): it fits a 1366x768 screen and reads right
// (see windowFaults), keeps the shape it opened in whatever the clerk and the program do
// (shapeFaults), Tab walks it in order (tabFaults), its grids show several rows, none
// of its push buttons is a default one; and on the server its grids carry the headings they carry on SQLite.
#include "AppTest.h"
#include "Generator.h"
#include "Records.h"
#include "TabWalk.h"
#include "WindowChecks.h"
#include "desktop/ColorModule.h"
#include "exchange/Shell.h"
#include "platform/GridColumns.h"
#include "platform/WindowShape.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

using namespace testsupport;

namespace {

// Windows that cannot be shown on their own, and why.
const QHash<QString, const char*>& notOnItsOwn() {
    static const QHash<QString, const char*> skip = {
        {QStringLiteral("frmSplash"), "hands over to the main window and the sign-in on its timers"},
    };
    return skip;
}

// What an opener hands over before some windows can load, or have anything to show.
void presets(platform::Form& f) {
    const QString n = f.formName();
    if (n == QLatin1String("FrmBrowsePO")) f.presetVariable("FormRequest", 4);
    if (n == QLatin1String("FrmBrowse")) {
        f.presetVariable("StrTabel", QStringLiteral("SProduct"));
        f.presetVariable("StrField", QStringLiteral("ProductID,Name"));
        f.presetVariable("FormRequest", 1);
    }
    if (n == QLatin1String("FrmMasterInv2field")) f.presetVariable("TypeForm", 1); // as Data Admin opens it
    if (n == QLatin1String("FrmOSGUdang")) {
        f.presetHeight(2040);
        f.presetCaption(QStringLiteral("Daily Stock"));
    }
}

// Rows a grid shows in its visible height.
int visibleRows(const QAbstractItemView& v) {
    int rowHeight = 0;
    if (auto* t = qobject_cast<const QTableView*>(&v)) rowHeight = t->verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0) rowHeight = v.fontMetrics().height() + 4;
    return v.viewport()->height() / rowHeight;
}

// A small year of the factory's work, the day after it ends.
void generateYear(TestApp& app) {
    datagen::Options o;
    o.scale = 0.002;
    o.seed = 5;
    o.from = QDate(2025, 1, 1);
    o.to = QDate(2025, 12, 31);
    datagen::generate(app.db(), o);
    lengthenValues(app.db());
    app.clock().setNow(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    app.ctx().session.CurrentUserID = QStringLiteral("admin");
    app.ctx().session.CurrentDivision = QStringLiteral("admin");
    app.ctx().session.CurrentDivisionID = QStringLiteral("0");
    // Loading a window may tell about missing data; that is not what is checked here.
    app.ui().onUnexpected = [](const QString&) {};
}

// Presses a button of a window as a clerk who says No to every question and
// cancels every input: nothing a press asks about is posted or deleted. A
// window the press leaves open beside it is closed.
Presser presser(TestApp& app, platform::Form& pressed) {
    return [&app, &pressed](const std::function<void()>& act) {
        while (app.ui().pendingAnswers() < 40) {
            app.ui().expectMessage(platform::Answer::No);
            app.ui().expectInput(std::nullopt);
        }
        const qsizetype before = app.windows().shownLog().size();
        act();
        const QStringList log = app.windows().shownLog();
        for (qsizetype i = before; i < log.size(); ++i)
            if (platform::Form* other = app.windows().existing(log[i]);
                other && other != &pressed && !other->isUnloaded())
                other->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
}

// Opens every window of the program by name, shows it and hands it to look;
// then, where it has records to show, on each of them (record names it); then
// to press, on the last record it was opened on.
void openEvery(TestApp& app, const std::function<void(platform::Form&, const QString& record)>& look,
               bool onRecords = true, const std::function<void(platform::Form&)>& press = {}) {
    QStringList names = app.windows().registeredNames();
    names.sort();
    // RUROZI_WINDOWS=FrmA,FrmB looks at those windows only (while mending them).
    if (const QString only = qEnvironmentVariable("RUROZI_WINDOWS"); !only.isEmpty()) {
        const QStringList wanted = only.split(QLatin1Char(','));
        names.removeIf([&](const QString& n) { return !wanted.contains(n); });
    }
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        if (notOnItsOwn().contains(name)) continue;
        SCOPED_TRACE(name.toStdString());
        // A press that unloads the window deletes it.
        QPointer<platform::Form> f = app.windows().form(name);
        ASSERT_NE(f, nullptr);
        presets(*f);
        f->ensureLoaded();
        if (!f->isUnloaded()) f->activate();
        if (!f->isUnloaded()) {
            f->show();
            f->activateWindow();
            QCoreApplication::processEvents();
            look(*f, {});
            if (onRecords) openOnRecords(*f, app.db(), [&](const QString& record) { look(*f, record); });
            if (press && f && !f->isUnloaded() && !f->isHidden()) press(*f);
            app.ui().forgetAnswers();
        }
        if (f && !f->isUnloaded()) f->forceUnload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the windows' timers; the year's day stays.
std::function<void(int)> timers(TestApp& app) {
    return [&app](int ms) {
        const QDateTime now = app.clock().now();
        app.clock().advance(ms);
        app.clock().setNow(now);
    };
}

using Headings = std::map<QString, std::map<QString, QStringList>>; // window -> grid -> headings

// Nothing a press starts waits for a person: no colour is chosen, no program started.
class NoColour : public desktop::ColourChooser {
public:
    std::optional<QColor> choose(std::array<QColor, 16>&) override { return std::nullopt; }
};

class AllWindows : public AppTest {
protected:
    AllWindows() {
        desktop::setColourChooser(&noColour_);
        exchange::setShellOpen([](const QString&) { return true; });
    }
    ~AllWindows() override {
        desktop::setColourChooser(nullptr);
        exchange::setShellOpen({});
    }
    NoColour noColour_;
};

TEST_F(AllWindows, FitTheScreenReadRightAndHeadTheirGridsAsOnSQLite) {
    generateYear(app());
    QStringList faults;
    Headings headings;
    WindowShape opened; // the window's shape after its first look, for its records
    openEvery(app(), [&](platform::Form& f, const QString& record) {
        if (!record.isEmpty()) {
            QStringList found =
                shapeChangedBy(QStringLiteral("moving to ") + record, opened, f, timers(app()));
            found << windowFaults(f);
            found << typedDateFaults(f) << tabFaults(f);
            if (!f.isUnloaded()) found << shapeFaults(f, timers(app()));
            for (const QString& fault : found)
                faults << fault + QStringLiteral(" (on ") + record + QLatin1Char(')');
            return;
        }
        const std::string name = f.formName().toStdString();
        faults << windowFaults(f);
        for (auto* grid : f.findChildren<QAbstractItemView*>()) {
            auto* table = qobject_cast<QTableView*>(grid);
            if (!table || !grid->isVisible()) continue;
            EXPECT_GE(visibleRows(*grid), kFewRows) << name << " grid " << grid->objectName().toStdString() << " is "
                                             << grid->height() << " px high";
            // Its rows a line of text high, as every grid's.
            const int line = platform::rowHeight(*table);
            EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), line)
                << name << " grid " << grid->objectName().toStdString();
            for (int r = 0; grid->model() && r < grid->model()->rowCount() && r < 40; ++r)
                EXPECT_EQ(table->rowHeight(r), line)
                    << name << " grid " << grid->objectName().toStdString() << " row " << r;
            // Every column it opened with in sight, unless its window is as wide as the screen
            // lets it be, or of a size of its own.
            if (table->viewport()->width() < table->horizontalHeader()->length() &&
                f.minimumSize() != f.maximumSize()) {
                EXPECT_EQ(f.width(), platform::roomOnScreen(f).width())
                    << name << " grid " << grid->objectName().toStdString() << " shows "
                    << table->viewport()->width() << " px of its " << table->horizontalHeader()->length();
            }
        }
        for (auto* b : f.findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault() || b->autoDefault())
                << name << " button " << b->objectName().toStdString();
        for (auto* t : f.findChildren<QTextEdit*>())
            EXPECT_TRUE(t->tabChangesFocus()) << name << " memo " << t->objectName().toStdString();
        headings[f.formName()] = gridHeadings(f);
        // The keyboard reaches every control, in the window's order.
        faults << typedDateFaults(f) << tabFaults(f);
        // Nothing the clerk or the program does reshapes it.
        if (!f.isUnloaded()) faults << shapeFaults(f, timers(app()));
        if (!f.isUnloaded()) opened = shapeOf(f, timers(app()));
    }, true, [&](platform::Form& f) {
        // Each button pressed, the window's shape compared after each.
        faults << pressFaults(f, presser(app(), f), timers(app()));
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    if (!db().isPostgreSQL()) return;

    // The same year on SQLite, every window opened again: the same headings.
    TestApp sqlite(TestDb::onSQLite());
    generateYear(sqlite);
    Headings onSQLite;
    openEvery(
        sqlite, [&](platform::Form& f, const QString&) { onSQLite[f.formName()] = gridHeadings(f); }, false);
    QStringList differ;
    for (const auto& [window, grids] : onSQLite)
        for (const auto& [grid, h] : grids) {
            const QStringList server = headings[window][grid];
            if (server != h)
                differ << QStringLiteral("%1 %2: SQLite \"%3\", PostgreSQL \"%4\"")
                              .arg(window, grid, h.join(QStringLiteral("\", \"")),
                                   server.join(QStringLiteral("\", \"")));
        }
    EXPECT_TRUE(differ.isEmpty()) << differ.join(QLatin1Char('\n')).toStdString();
}

// The sales order and the product master keep their shape, and stay on the
// screen, while the clerk types a long value past the end of a box: the Attn /
// Divisi box of a new order, the name of a product being edited (the master
// standing at the screen's right edge).
TEST_F(AllWindows, TheOrderAndTheProductMasterKeepTheirShapeWhileTheClerkTypes) {
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    db().exec(
        "INSERT INTO SProduct (ProductID, Type, Name, Quantity) VALUES ('10535550', 1, 'SPUN 20/2', 0)");
    struct Case {
        const char* window;
        const char* before; // pressed first, if any
        const char* box;
    } cases[] = {{"FrmSOrderItem", nullptr, "TxtDivisi"}, {"FrmSProduct", "CmdEdit", "TxtName"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form* f = open(QLatin1String(c.window));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        const QRect screen = f->screen()->availableGeometry();
        f->move(screen.right() - f->frameGeometry().width() + 1, f->y());
        if (c.before) click(f, QLatin1String(c.before));
        QCoreApplication::processEvents();
        const QRect before = f->geometry();
        auto* box = control<QLineEdit>(f, QLatin1String(c.box));
        ASSERT_TRUE(box && box->isEnabled());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, kLongTyping + kLongTyping);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f->geometry(), before);
        EXPECT_TRUE(screen.contains(f->frameGeometry()));
        EXPECT_TRUE(box->text().startsWith(kLongTyping.left(box->maxLength())));
        f->forceUnload();
    }
}

// What the clerks did in the windows where the room-making once reached into
// their gestures: Alt+Tab away from the sales order's Attn box and back, then
// typing on and Copy from the right-click menu; the product master left
// partly past the screen's right edge while its clock ticks; a list of
// purchase orders paged to its end and a column widened.
TEST_F(AllWindows, TheClerksGesturesMoveNothingInTheOrderTheProductMasterAndThePurchaseOrderList) {
    generateYear(app());
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    {
        platform::Form* f = open(QStringLiteral("FrmSOrderItem"));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        auto* attn = control<QLineEdit>(f, "TxtDivisi");
        ASSERT_TRUE(attn && attn->isEnabled());
        attn->setFocus();
        QTest::keyClicks(attn, kLongTyping.left(attn->maxLength() - 2));
        settle();
        const int at = attn->cursorPosition();
        for (const Qt::FocusReason away : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, away);
            QApplication::sendEvent(attn, &out);
            settle();
            QFocusEvent in(QEvent::FocusIn, away);
            QApplication::sendEvent(attn, &in);
            settle();
            EXPECT_EQ(attn->cursorPosition(), at) << int(away);
        }
        QTest::keyClicks(attn, QStringLiteral("ZZ"));
        EXPECT_TRUE(attn->text().endsWith(QStringLiteral("ZZ"))) << attn->text().toStdString();
        attn->selectAll(); // Ctrl+A, then Copy from the right-click menu
        QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(attn, &menu);
        settle();
        EXPECT_EQ(attn->selectedText(), attn->text());
        f->forceUnload();
    }
    {
        platform::Form* f = open(QStringLiteral("FrmSProduct"));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        settle();
        f->move(946, f->y());
        const QPoint put = f->pos();
        for (int second = 0; second < 2; ++second) {
            clock().advance(1000);
            settle();
        }
        EXPECT_EQ(f->pos(), put);
        f->forceUnload();
    }
    {
        platform::Form* f = windows().form(QStringLiteral("FrmBrowsePO"));
        ASSERT_NE(f, nullptr);
        presets(*f);
        f->ensureLoaded();
        f->activate();
        showOnScreen(f);
        settle();
        auto* list = control<QTableView>(f, "DataGrid1");
        ASSERT_TRUE(list && list->model());
        ASSERT_GT(list->model()->rowCount(), 10);
        const QRect window = f->frameGeometry();
        const QRect grid = list->geometry();
        list->scrollToBottom();
        settle();
        const int column = list->columnWidth(0);
        list->horizontalHeader()->resizeSection(0, column + 400);
        settle();
        EXPECT_EQ(list->columnWidth(0), column + 400);
        EXPECT_EQ(f->frameGeometry(), window);
        EXPECT_EQ(list->geometry(), grid);
        f->forceUnload();
    }
}

// A box of a code, a flag or a number is as wide as its greatest length, and
// the room a wider window has goes to its grid: the sales order's number, PO,
// customer and Attn boxes, the invoice's flag and currency boxes, the D.O's
// number and PO boxes.
TEST_F(AllWindows, CodeBoxesAreAsWideAsTheirLengthAndTheGridTakesTheSpareRoom) {
    signInAs(QStringLiteral("ANTON"), QStringLiteral("sales"), QStringLiteral("12"));
    const struct {
        const char* window;
        std::vector<const char*> boxes;
    } cases[] = {
        {"FrmSOrderItem", {"TxtOrderID", "TxtPO", "TxtSupplier", "TxtDivisi"}},
        {"FrmInvoice", {"TxtFaktur", "TxtPajakBM", "TxtValuta"}},
        {"FrmSOrderDelivery", {"TxtNomor", "TxtDelivery"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form* f = open(QLatin1String(c.window));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        std::map<QString, int> widths;
        for (const char* name : c.boxes) {
            auto* box = control<QLineEdit>(f, QLatin1String(name));
            ASSERT_LT(box->maxLength(), 32767) << name << " has no greatest length";
            // Its characters at the font's average width, with a fifth more, and the box's frame.
            const double average = QFontMetricsF(box->font()).averageCharWidth();
            EXPECT_LE(box->width(), 24 + int(1.2 * box->maxLength() * std::max(average, 8.0)))
                << name << " for " << box->maxLength() << " characters";
            widths[QLatin1String(name)] = box->width();
        }
        EXPECT_TRUE(sizeFaults(*f).isEmpty()) << sizeFaults(*f).join(QLatin1Char('\n')).toStdString();
        // 200 px more: the grid takes them, the boxes keep their widths.
        auto* grid = control<QTableView>(f, QStringLiteral("DataGrid1"));
        const int gridWidth = grid->width();
        f->resize(f->width() + 200, f->height());
        QCoreApplication::processEvents();
        EXPECT_GE(grid->width(), gridWidth + 150);
        for (const auto& [name, width] : widths)
            EXPECT_EQ(control<QLineEdit>(f, name)->width(), width) << name.toStdString();
        f->forceUnload();
    }
}

// A customer's code shows whole in a box of its six characters, in the windows
// that print by customer.
TEST_F(AllWindows, ACustomerCodeShowsWholeInABoxOfItsSixCharacters) {
    const QString code = QStringLiteral("MBW001");
    const struct {
        const char* window;
        const char* box;
    } cases[] = {
        {"FrmInvLaporan", "TxtCustID"}, {"FrmSOrderSalesOS", "TxtCustID"}, {"Frm_SjMonth", "Txt_KdCust"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form* f = open(QLatin1String(c.window));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        type(f, QLatin1String(c.box), code);
        auto* box = control<QLineEdit>(f, QLatin1String(c.box));
        const int text = box->fontMetrics().horizontalAdvance(code);
        const int frame = box->width() - box->contentsRect().width();
        EXPECT_LE(box->width(), 2 * (frame + text));
        EXPECT_EQ(textFaults(*f).filter(QLatin1String(c.box)).join('\n').toStdString(), "");
        EXPECT_EQ(windowFaults(*f).filter(QLatin1String(c.box)).join('\n').toStdString(), "");
        f->forceUnload();
    }
}

} // namespace

// A database error never ends the program: every handler of a window, its keys,
// its timers and its event filters run through the action guard, which shows
// the error as a message naming what the user did and leaves the window open.
// Then the main commands of a table of windows on a connection that is gone
// (PostgreSQL: the server ended the session) or will not write (SQLite: a
// read-only database): the program stays up, the message names the command,
// nothing is half-written.
#include "AppTest.h"
#include "db/Error.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace testsupport;
using platform::Icon;

namespace {

db::Error refused() {
    return db::Error(db::Error::Kind::Connection,
                     QStringLiteral("server closed the connection unexpectedly"));
}

// A window whose every kind of handler fails.
class FailingForm : public platform::Form {
public:
    explicit FailingForm(platform::Clock& clock) {
        setWindowTitle(QStringLiteral("Failing"));
        auto* l = new QVBoxLayout(this);
        save = new QPushButton(QStringLiteral("&Save"), this);
        save->setObjectName(QStringLiteral("CmdSave"));
        box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("TxtCode"));
        watched = new QLineEdit(this);
        watched->setObjectName(QStringLiteral("TxtWatched"));
        l->addWidget(save);
        l->addWidget(box);
        l->addWidget(watched);
        connect(save, &QPushButton::clicked, this, [this] {
            ++saves;
            throw refused();
        });
        // A slot that takes the signal's argument, and a member function.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) {
            typed = t;
            throw refused();
        });
        connect(box, &QLineEdit::returnPressed, this, &FailingForm::onEnter);
        watched->installEventFilter(this);
        timer = guardedTimer(clock, 1000, QStringLiteral("Refresh"), [this] {
            ++ticks;
            throw refused();
        });
        timer->start();
    }
    void onEnter() { throw std::runtime_error("no such record"); }

    QPushButton* save;
    QLineEdit* box;
    QLineEdit* watched;
    std::unique_ptr<platform::Timer> timer;
    int saves = 0;
    int ticks = 0;
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F5) throw refused();
        platform::Form::keyPressEvent(e);
    }
    bool filterEvent(QObject* o, QEvent* e) override {
        if (o == watched && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2)
            throw refused();
        return platform::Form::filterEvent(o, e);
    }
};

class ActionGuard : public AppTest {};

TEST_F(ActionGuard, EveryKindOfHandlerShowsItsErrorNamingTheActionAndTheWindowStays) {
    FailingForm f(clock());
    showOnScreen(&f);

    f.save->click();
    EXPECT_EQ(f.saves, 1);
    EXPECT_EQ(lastBox().text, "\"Save\" could not be completed:\nserver closed the connection unexpectedly");
    EXPECT_EQ(lastBox().title, "Failing");
    EXPECT_EQ(lastBox().icon, Icon::Stop);
    // Still there and usable: the next press runs again.
    EXPECT_TRUE(f.isVisible());
    f.save->click();
    EXPECT_EQ(f.saves, 2);

    f.box->setText(QStringLiteral("A1"));
    EXPECT_EQ(f.typed, "A1");
    EXPECT_TRUE(lastBox().text.startsWith("\"TxtCode\" could not be completed"))
        << lastBox().text.toStdString();

    ui().clearBoxes();
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Return);
    ASSERT_EQ(ui().boxes().size(), 1u);
    EXPECT_EQ(lastBox().text, "\"TxtCode\" could not be completed:\nno such record");

    QTest::keyClick(f.box, Qt::Key_F5);
    EXPECT_TRUE(lastBox().text.startsWith("\"Key F5 in TxtCode\" could not be completed"))
        << lastBox().text.toStdString();

    f.watched->setFocus();
    QTest::keyClick(f.watched, Qt::Key_F2);
    EXPECT_TRUE(lastBox().text.startsWith("\"Key F2 in TxtWatched\" could not be completed"))
        << lastBox().text.toStdString();

    // A failing tick stops its timer: one failure, one message.
    ui().clearBoxes();
    clock().advance(5000);
    EXPECT_EQ(f.ticks, 1);
    ASSERT_EQ(ui().boxes().size(), 1u);
    EXPECT_TRUE(lastBox().text.startsWith("\"Refresh\" could not be completed"));
    EXPECT_FALSE(f.timer->isActive());
    EXPECT_TRUE(f.isVisible());
    f.forceUnload();
}

// A window whose loading fails is not left half made: it closes, and the
// command that opened it says what went wrong.
TEST_F(ActionGuard, AWindowThatCannotLoadClosesAndItsOpenerTellsIt) {
    class Broken : public platform::Form {
    protected:
        void onLoad() override { throw refused(); }
    };
    FailingForm opener(clock());
    auto* b = new Broken;
    QPointer<Broken> alive(b);
    QObject::connect(b, &platform::Form::unloaded, b, &QObject::deleteLater);
    opener.guard(QStringLiteral("Browse"), [&] { windows().showModal(b); });
    EXPECT_TRUE(lastBox().text.startsWith("\"Browse\" could not be completed"))
        << lastBox().text.toStdString();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(b->isUnloaded());
    EXPECT_TRUE(windows().shownForms().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    opener.forceUnload();
}

// --- A table of windows on a connection that is gone --------------------------

struct Command {
    const char* window;
    const char* button;
    const char* table;  // what the command writes
    const char* action; // what the message names
    // The window tells a failure itself, in its own words, and a lost
    // connection in the database layer's alone (whether anything was saved).
    bool windowTells = false;
};

std::ostream& operator<<(std::ostream& os, const Command& c) {
    return os << c.window << "." << c.button;
}

const Command kCommands[] = {
    {"FrmMasterWilayah", "CmdSave", "Wilayah", "Save"},
    {"FrmInvItem", "CmdSave", "SInventoryItem", "Save"},
    {"FrmUserMan", "CmdAdd", "SParty", "Add"},
    {"FrmSOrderItem_02Trans", "Command1", "DyeingControl", "check", true},
    {"FrmSWorkEffort_02Trans", "Command1", "SWorkEffort_02Trans", "Transfer", true},
};

class BrokenConnection : public AppTest, public ::testing::WithParamInterface<Command> {
protected:
    // PostgreSQL: the server ends this test's session, as when the network or
    // the server goes away; SQLite: the database will not be written.
    void breakConnection() {
        if (db().isSQLite()) {
            db().execScript(QStringLiteral("PRAGMA query_only = ON"));
            return;
        }
        schema_ = db().currentSchema();
        const QVariant pid = db().value(QStringLiteral("SELECT pg_backend_pid()"));
        other_ = db::Database::open(db::parseConnectionString(postgresConnectionString()), {},
                                    QStringLiteral("guard_other"));
        other_->execScript(QStringLiteral("SET search_path TO %1, public").arg(schema_));
        other_->value(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    }
    // Counted on a connection that still works.
    int count(const QString& table) {
        db::Database& d = other_ ? *other_ : db();
        return d.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }
    ~BrokenConnection() override {
        if (db().isSQLite()) {
            db().execScript(QStringLiteral("PRAGMA query_only = OFF"));
        } else if (other_) {
            // Dropped from the other connection too, whatever became of the test's own.
            try {
                other_->execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema_));
            } catch (...) {
            }
        }
    }
    // What the command needs, on the healthy connection.
    void prepare(const QString& window, platform::Form* w) {
        if (window == QLatin1String("FrmMasterWilayah")) {
            click(w, "CmdAdd");
            type(w, "TxtID", "BD");
            type(w, "TxtDesc", "Bandung");
        } else if (window == QLatin1String("FrmInvItem")) {
            click(w, "CmdAdd");
            type(w, "TxtInvItemID", "INV009");
        } else if (window == QLatin1String("FrmUserMan")) {
            ui().expectInput(QStringLiteral("GUDANG9"));
        } else {
            db().exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W00001')");
            db().exec(
                "INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', 'P1')");
            db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, SchedStartDate, "
                      "QtyToProduceChis) VALUES ('A00001', 'W00001', ?, 24)",
                      {QDateTime(clock().today(), QTime(0, 0))});
        }
    }
    std::unique_ptr<db::Database> other_;
    QString schema_;
};

TEST_P(BrokenConnection, TheCommandTellsTheErrorWritesNothingAndTheProgramGoesOn) {
    const Command& c = GetParam();
    signInAs(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("1"));
    platform::Form* w = windows().form(QLatin1String(c.window));
    ASSERT_NE(w, nullptr);
    if (QLatin1String(c.window) == QLatin1String("FrmSOrderItem_02Trans"))
        w->presetVariable("Title", QStringLiteral("Dyeing Control"));
    w = open(QLatin1String(c.window));
    prepare(QLatin1String(c.window), w);
    const int before = count(QLatin1String(c.table));
    breakConnection();
    ui().clearBoxes();
    click(w, QLatin1String(c.button)); // an error that escaped would end the test here
    ASSERT_FALSE(ui().boxes().empty());
    const auto& box = lastBox();
    if (db().isSQLite() || !c.windowTells) {
        EXPECT_TRUE(box.text.contains(QLatin1String(c.action), Qt::CaseInsensitive))
            << box.text.toStdString();
    }
    EXPECT_TRUE(box.icon == Icon::Stop || box.icon == Icon::Exclamation) << box.text.toStdString();
    EXPECT_EQ(count(QLatin1String(c.table)), before);
    if (!db().isSQLite()) {
        // The clerk is told what happened, and the next step connects again, to the same data.
        EXPECT_EQ(box.text.startsWith(QLatin1String("The connection to the database server was lost")),
                  c.windowTells)
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QLatin1String("The connection to the database server was lost")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QLatin1String("connects again at the next step")))
            << box.text.toStdString();
        EXPECT_EQ(db().currentSchema(), schema_);
        EXPECT_EQ(db().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))).toInt(),
                  before);
    }
    if (!w->isUnloaded()) w->forceUnload();
}

INSTANTIATE_TEST_SUITE_P(Windows, BrokenConnection, ::testing::ValuesIn(kCommands));

// --- Look-ups that used to hide a refused statement ----------------------------

struct LookUp {
    const char* window;
    const char* variable; // a public variable the opener sets, or nullptr
    const char* value;
    const char* box;
    const char* typed;
    const char* table;   // taken away, so the look-up's statement is refused
    const char* wrongly; // what the window said instead, or nothing at all (nullptr)
};

std::ostream& operator<<(std::ostream& os, const LookUp& l) {
    return os << l.window << "." << l.box;
}

const LookUp kLookUps[] = {
    {"FrmInvoice", "Aksi", "tambah", "TxtNoSuratJln", "00000009", "SOrderDeliveryDetail",
     "D.O number not found .."},
    {"FrmProdctionActivUPdate", nullptr, nullptr, "TxtAssignTo", "P00001", "SWorkEffortPartyAssignment",
     nullptr},
};

class RefusedLookUp : public AppTest, public ::testing::WithParamInterface<LookUp> {};

TEST_P(RefusedLookUp, IsToldAsTheErrorItIs) {
    const LookUp& l = GetParam();
    signInAs(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("1"));
    platform::Form* w = windows().form(QLatin1String(l.window));
    ASSERT_NE(w, nullptr);
    if (l.variable) w->presetVariable(l.variable, QString::fromLatin1(l.value));
    w = open(QLatin1String(l.window));
    db().execScript(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(QLatin1String(l.table)));
    ui().clearBoxes();
    type(w, QLatin1String(l.box), QLatin1String(l.typed));
    ASSERT_FALSE(ui().boxes().empty()) << "the error was swallowed";
    const QStringList shown = messages();
    EXPECT_TRUE(shown.last().contains(QLatin1String("could not be completed"))) << shown.last().toStdString();
    if (l.wrongly) {
        EXPECT_FALSE(shown.contains(QLatin1String(l.wrongly)));
    }
    db().execScript(QStringLiteral("ALTER TABLE %1_gone RENAME TO %1").arg(QLatin1String(l.table)));
    w->forceUnload();
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedLookUp, ::testing::ValuesIn(kLookUps));

} // namespace

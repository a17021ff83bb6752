/*
 * Runs four copies from the main database to MySQL through one routine. Each row of the window has
 * a button, a bar and a label that share one index with the kSteps texts and the MySqlCopy value,
 * and a click hands that value to transfer(). There the source rows are counted, the user is
 * asked, the connection is fetched and copyToMySql() does the work while reporting progress.
 */
#include "exchange/FrmTrans_MySQL.h"
#include "controls/DateBox.h"

#include "exchange/private/WidgetHelp_p.h"
#include "platform/WindowShape.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace exchange {

namespace {
struct Step {
    const char* caption;
    const char* label;
    const char* question;
    const char* finish;
};
// The order matters: onLoad() casts the position to MySqlCopy and transfer() casts it back to an
// index, so a moved entry would put its texts on another copy.
const Step kSteps[] = {
    {"Transfer Cust", "Customer Data = ", "Data Customer siap ditransfer", "Transfer Master Customer Finish"},
    {"Transfer OS", "Outstanding Data = ", "Data Outstanding siap ditransfer", "Transfer Outstanding Finish"},
    {"Transfer PO", "PO Data = ", "Data PO siap ditransfer", "Transfer PO Finish"},
    {"Transfer Del", "Deliver Data = ", "Data SJ siap ditransfer", "Transfer Deliver PO Finish"},
};
} // namespace

FrmTrans_MySQL::FrmTrans_MySQL(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmTrans_MySQL"));
}

void FrmTrans_MySQL::onLoad() {
    setWindowTitle(QStringLiteral("Transfer Database"));
    auto* g = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        Command[i] = new QPushButton(QString::fromLatin1(kSteps[i].caption), this);
        Command[i]->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        ProgressBar[i] = new QProgressBar(this);
        ProgressBar[i]->setObjectName(QStringLiteral("ProgressBar%1").arg(i + 1));
        Label[i] = new QLabel(this);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // "Outstanding Data = " and a count of rows.
        platform::holdsValuesOf(*Label[i], int(qstrlen(kSteps[i].label) +
                                               platform::widestFigure(platform::Figure::Count).size()));
        g->addWidget(Command[i], i, 0);
        g->addWidget(ProgressBar[i], i, 1);
        g->addWidget(Label[i], i, 2);
        // Captured by value in the click handler, since the loop variable is gone by the time a
        // button is pressed.
        const auto copy = MySqlCopy(i);
        connect(Command[i], &QPushButton::clicked, this, [this, copy] { transfer(copy); });
    }
    // Made after the column of buttons: Tab goes down it, then to the dates beside it.
    DTPicker1 = controls::dateBox(this, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    DTPicker2 = controls::dateBox(this, "DTPicker2", ctx_.clock, {.day = ctx_.clock.today()});
    g->addWidget(DTPicker1, 2, 3);
    g->addWidget(DTPicker2, 3, 3);
}

// Each activation puts both dates back to today, so a day picked earlier does not carry over.
void FrmTrans_MySQL::onActivate() {
    ProgressBar[0]->setValue(0);
    DTPicker1->setDate(ctx_.clock.today());
    DTPicker2->setDate(ctx_.clock.today());
}

// Gives a pointer the caller does not own, or null when the connection fails. The user has been
// told by then, so transfer() just returns.
db::Database* FrmTrans_MySQL::target() {
    try {
        return &ctx_.connections.get(kMySqlConnection);
    } catch (const db::Error& e) {
        ctx_.ui.message(QStringLiteral("The MySQL database can not be reached (Connections/%1 in %2).\n%3")
                            .arg(kMySqlConnection, platform::kSettingsFileName, e.message()),
                        QStringLiteral("Mirta Security"), platform::Icon::Stop);
        return nullptr;
    }
}

void FrmTrans_MySQL::transfer(MySqlCopy copy) {
    const int i = int(copy);
    // Orders takes its day from DTPicker1; every other copy is handed the day in DTPicker2.
    const QDate day = copy == MySqlCopy::Orders ? controls::dateOf(*DTPicker1) : controls::dateOf(*DTPicker2);
    Label[i]->setText(QString::fromLatin1(kSteps[i].label) +
                      QString::number(mySqlSourceRows(ctx_.db, copy, day)));
    if (ctx_.ui.message(QString::fromLatin1(kSteps[i].question) + QStringLiteral("\nTransfer sekarang ..?"),
                        QStringLiteral("Mirta Security"), platform::Icon::Information,
                        platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    db::Database* mysql = target();
    if (!mysql) return;
    ProgressBar[i]->setValue(0);
    MySqlCopyResult r;
    try {
        r = copyToMySql(ctx_.db, *mysql, copy, day, ctx_.clock.now(), [&](int done, int total) {
            // The maximum goes first because QProgressBar ignores a value outside its range: with
            // the default maximum of 100, row 150 of 250 would not show.
            ProgressBar[i]->setMaximum(total);
            ProgressBar[i]->setValue(done);
        });
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("Nothing was changed in the MySQL table.\n") + e.message()),
            QStringLiteral("Mirta Security"), platform::Icon::Stop);
        return;
    }
    // Refused rows do not end the run: with 35 of them the message says 35, lists the first 20,
    // and the finish message still follows.
    if (!r.refused.isEmpty())
        ctx_.ui.message(QStringLiteral("%1 row(s) were refused by the MySQL table:\n").arg(r.refused.size()) +
                            r.refused.mid(0, 20).join(QLatin1Char('\n')),
                        QStringLiteral("Mirta Security"), platform::Icon::Exclamation);
    ctx_.ui.message(QString::fromLatin1(kSteps[i].finish));
}

} // namespace exchange

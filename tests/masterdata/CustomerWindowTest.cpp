// The customer master: the edit quota granted through the access dialog, the
// code checks, and the window worked through its controls.
#include "AppTest.h"
#include "BrowseAnswer.h"
#include "WindowChecks.h"
#include "masterdata/CustomerRules.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>

using namespace testsupport;
using platform::Icon;

namespace {

TEST(EditQuota, SpentWhenUsedReachesGrantedAndOnlyWholePositiveGrantsCount) {
    masterdata::EditQuota q;
    using S = masterdata::EditQuota::Step;
    EXPECT_EQ(q.onEdit(), S::AskGrant);
    for (double refused : {0.0, -1.0, 2.5})
        EXPECT_FALSE(q.grant(refused)) << refused;
    EXPECT_EQ(q.granted(), 0);
    ASSERT_TRUE(q.grant(2));
    EXPECT_EQ(q.onEdit(), S::OpenEdit);
    q.useOne();
    EXPECT_EQ(q.onEdit(), S::OpenEdit);
    q.useOne();
    q.useOne(); // more used than granted is spent as well
    EXPECT_EQ(q.onEdit(), S::AskGrant);
    EXPECT_EQ(q.granted(), 0);
    EXPECT_EQ(q.used(), 0);
}

class CustomerMaster : public AppTest {
protected:
    CustomerMaster() {
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('acc', 'pw', 'sales', '2')");
        db().exec("INSERT INTO Grup (KodeGrp, Grp) VALUES ('G001', 'Group one')");
        db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('JK', 'Jakarta')");
        db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('BD', 'Bandung')");
    }
    void addCustomer(const QString& code, const QString& name, const QString& party = QStringLiteral("8")) {
        db().exec("INSERT INTO SPartyDetail (PartyID, Type, KD_Cust, Perusahaan, NPWPGrup, Kd_Grup, Kd_Wil, "
                  "Status) "
                  "VALUES (?, 2, ?, ?, 'Y', 'G001', 'JK', 1)",
                  {party, code, name});
    }
    platform::Form* openCustomers() {
        platform::Form* f = windows().form(QStringLiteral("FrmSCustomer"));
        windows().showModeless(f);
        return f;
    }
    // The access dialog as the vouching user fills it; an empty count cancels it.
    void grantInDialog(const QString& count) {
        windows().onShow(QStringLiteral("Frm_PswdInside_Label"), [this, count](platform::Form& f) {
            dialogCaption_ = f.windowTitle();
            dialogLabel_ = text(&f, "Label1");
            if (count.isEmpty()) {
                click(&f, "Cmd_Cancel");
                return;
            }
            type(&f, "Txt_User", "acc");
            type(&f, "Txt_Pass", "pw");
            type(&f, "Txt_For", count);
            click(&f, "Cmd_OK");
        });
    }
    void pickInBrowse(const QString& start) { answerBrowse(windows(), start); }
    static bool editing(QObject* f) { return !control<QWidget>(f, "CmdSave")->isHidden(); }
    QString quota(QObject* f) { return text(f, "Txt_For") + "/" + text(f, "Txt_To"); }
    QString dialogCaption_;
    QString dialogLabel_;
};

TEST_F(CustomerMaster, EditQuotaSequenceThroughTheAccessDialog) {
    addCustomer("CUST1", "One");
    addCustomer("CUST2", "Two");
    auto* w = openCustomers();
    EXPECT_EQ(quota(w), "0/0");
    EXPECT_FALSE(control<QWidget>(w, "CmdDel")->isEnabled());

    grantInDialog("2");
    click(w, "CmdEdit");
    EXPECT_EQ(dialogCaption_, "Master Customer Security Access..");
    EXPECT_EQ(dialogLabel_, "Acc. name");
    EXPECT_TRUE(editing(w)); // the first granted edit opens at once
    EXPECT_TRUE(control<QLineEdit>(w, "TxtKodeCust")->isReadOnly());
    type(w, "TxtName", "One Ltd");
    click(w, "CmdSave");
    EXPECT_EQ(quota(w), "2/1");
    EXPECT_EQ(db().value("SELECT Perusahaan FROM SPartyDetail WHERE KD_Cust = 'CUST1'").toString(),
              "One Ltd");

    click(w, "CmdEdit"); // one left: no dialog
    EXPECT_TRUE(editing(w));
    click(w, "CmdCancel");
    EXPECT_EQ(quota(w), "2/2");

    grantInDialog(QString()); // spent: both reset, the dialog asked again and cancelled
    click(w, "CmdEdit");
    EXPECT_EQ(quota(w), "0/0");
    EXPECT_FALSE(editing(w));

    grantInDialog("-1"); // a negative count grants nothing
    click(w, "CmdEdit");
    EXPECT_FALSE(editing(w));
    EXPECT_EQ(windows().shownLog().count("Frm_PswdInside_Label"), 3);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(CustomerMaster, AddSaveAndFindThroughTheWindow) {
    addCustomer("CUST1", "One");
    addCustomer("SUP01", "A supplier", QStringLiteral("9"));
    auto* w = openCustomers();
    click(w, "CmdAdd");
    EXPECT_FALSE(control<QLineEdit>(w, "TxtKodeCust")->isReadOnly());
    type(w, "TxtKodeCust", "CUS2");
    type(w, "TxtName", "Two");
    type(w, "TxtNpwpGroup", "Y");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "You must fill Customer Code and NPWP Group");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    type(w, "TxtKodeCust", "cust1");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Customer with cust1 ID already Exist");

    type(w, "TxtKodeCust", "SUP01"); // a supplier's code is no conflict
    type(w, "TxtStatus", "1");
    pickInBrowse("G001");
    click(w, "Command1");
    EXPECT_EQ(text(w, "TxtGroup"), "G001");
    pickInBrowse("BD");
    click(w, "Command2");
    EXPECT_EQ(text(w, "TxtWilayah"), "BD");
    EXPECT_TRUE(editing(w)); // the look-up left the edit open
    // Both boxes may be typed as well, and the save takes codes Grup and Wilayah do not hold.
    type(w, "TxtGroup", "G999");
    type(w, "TxtWilayah", "XX");
    const auto before = messages().size();
    click(w, "CmdSave");
    EXPECT_EQ(messages().size(), before) << messages().join(" | ").toStdString();
    const auto row = db().query("SELECT PartyID, Type, AR, Kd_Wil, Perusahaan, Kd_Grup FROM SPartyDetail "
                                "WHERE KD_Cust = 'SUP01' AND PartyID = '8'");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.at(0, 1).toInt(), 2);
    EXPECT_EQ(row.at(0, 2).toDouble(), 0.0);
    EXPECT_EQ(row.at(0, 3).toString(), "XX");
    EXPECT_EQ(row.at(0, 5).toString(), "G999");
    EXPECT_EQ(text(w, "TxtKodeCust"), "CUST1"); // the row before the saved one

    // Find through the look-up: the activation after it shows the customer.
    pickInBrowse("SUP01");
    click(w, "CmdFind");
    EXPECT_EQ(text(w, "TxtName"), "Two");
    EXPECT_FALSE(w->property("FindRecord").toBool());
}

// The status, the post code and the two counts of granted edits open as
// wide as their columns' values, not across the window, and show their
// longest values whole; a grant and its Cancel move nothing. The list's
// scroll bar spans the list when the window is made as narrow as it goes.
TEST_F(CustomerMaster, StatusPostCodeAndTheEditCountsShowWholeAtTheirColumnsWidths) {
    addCustomer("CUST1", "PT SEJAHTERA SEJAHTERA GARMINDO");
    db().exec("UPDATE SPartyDetail SET KodePos = '1234567890', Status = 1234567890");
    auto* w = openCustomers();
    showOnScreen(w);
    ASSERT_EQ(text(w, "TxtPostCode"), "1234567890");
    ASSERT_EQ(text(w, "TxtStatus"), "1234567890");
    const WindowShape opened = shapeOf(*w);
    grantInDialog("9999");
    click(w, "CmdEdit");
    click(w, "CmdCancel");
    EXPECT_EQ(quota(w), "9999/1");
    EXPECT_EQ(shapeChangedBy(QStringLiteral("a grant and Cancel"), opened, *w).join('\n').toStdString(), "");
    EXPECT_EQ((textFaults(*w) + sizeFaults(*w)).join('\n').toStdString(), "");
    // Each box against the widest value of its column, as the clerk reads it.
    const struct {
        const char* box;
        const char* widest;
    } boxes[] = {{"TxtPostCode", "1234567890"},
                 {"TxtStatus", "9,999,999,999"},
                 {"Txt_For", "9,999,999,999"},
                 {"Txt_To", "9,999,999,999"}};
    for (const auto& b : boxes) {
        auto* box = control<QLineEdit>(w, b.box);
        const int widest = box->fontMetrics().horizontalAdvance(QLatin1String(b.widest));
        EXPECT_GT(box->width(), widest) << b.box;
        EXPECT_LE(box->width(), 2 * widest) << b.box;
    }

    w->resize(w->minimumSize());
    QCoreApplication::processEvents();
    auto* grid = control<QTableView>(w, "DataGrid1");
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the list scrolls in a window of its least width";
    const QRect track(bar->mapTo(grid, QPoint(0, 0)), bar->size());
    const QRect rows = grid->viewport()->geometry();
    EXPECT_LE(track.left(), rows.left() + 1);
    EXPECT_GE(track.right(), rows.right() - 1)
        << "the scroll bar is " << bar->width() << " px of " << rows.width();
}

} // namespace

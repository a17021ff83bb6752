/*
 * Shows and maintains customer rows, and counts how many changes the user may still make. The list
 * is read once at load, and a code left in Kodecust with FindRecord set is searched for at the
 * next activation. An edit opens at once while quota_ covers it; otherwise the access dialog must
 * grant a number of edits first. The flag ed links the steps: openEdit sets it, and cmdSave or
 * cmdCancel then charges the edit and clears it.
 */
#include "masterdata/FrmSCustomer.h"

#include "admin/Frm_PswdInside_Label.h"
#include "lookup/Lookup.h"
#include "masterdata/Parties.h"
#include "platform/WindowShape.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata {

using masterform::BoxOptions;

namespace {
// Only the columns of SPartyDetail are selected, so the positions given to the boxes count within
// that table. The joins keep a row only if its party is described as 'Customer' and its type
// exists in SPartyDetailType.
const QString kCustomerList = QStringLiteral(
    "SELECT SPartyDetail.* FROM (SParty INNER JOIN SPartyDetail ON SParty.PartyID = SPartyDetail.PartyID) "
    "INNER JOIN SPartyDetailType ON SPartyDetail.Type = SPartyDetailType.Type "
    "WHERE SParty.Description = 'Customer' ORDER BY SPartyDetail.PersonID");
} // namespace

FrmSCustomer::FrmSCustomer(core::AppContext& ctx) : MasterForm(ctx) {
    recordWord_ = QStringLiteral("this customer");
}

void FrmSCustomer::onLoad() {
    setWindowTitle(QStringLiteral("Master Customer"));
    masterform::PatternLayout l;
    l.entryFrame = QStringLiteral("Frame1");
    l.entryCaption = QStringLiteral("Customer");
    l.commandBar = QStringLiteral("Frame2");
    buildPattern(l);
    rec_.setTable(QStringLiteral("SPartyDetail"));
    // PersonID is the table's automatic key, which is why cmdAdd gives TxtPersonID no value.
    rec_.setAutoKey(QStringLiteral("PersonID"));

    BoxOptions code = BoxOptions::limit(6);
    code.readOnlyInEdit = true; // orders, deliveries and invoices store the code
    addBox(QStringLiteral("TxtKodeCust"), QStringLiteral("Customer Code"), 26, code);
    addBox(QStringLiteral("TxtName"), QStringLiteral("Company Name"), 16, BoxOptions::limit(150));
    addBox(QStringLiteral("TxtNPWP"), QStringLiteral("NPWP"), 14);
    addBox(QStringLiteral("TxtContact"), QStringLiteral("Contact Person"), 17, BoxOptions::limit(30));
    addMemo(QStringLiteral("TxtAddress"), QStringLiteral("Address"), 18);
    addMemo(QStringLiteral("TxtAddress2"), QStringLiteral("Address 2"), 19);
    addBox(QStringLiteral("TxtCity"), QStringLiteral("City"), 21);
    addBox(QStringLiteral("TxtPostCode"), QStringLiteral("Post Code"), 22);
    addBox(QStringLiteral("TxtTelpon"), QStringLiteral("Telepone"), 23);
    addBox(QStringLiteral("TxtTelpon2"), QStringLiteral("Telepone 2"), 24);
    addBox(QStringLiteral("TxtFax"), QStringLiteral("Faximile"), 25);
    addBox(QStringLiteral("TxtAr"), QStringLiteral("AR"), 27);
    addMemo(QStringLiteral("TxtComment"), QStringLiteral("Comment"), 15);
    addBox(QStringLiteral("TxtGroup"), QStringLiteral("Group"), 29, BoxOptions::limit(4));
    auto* Command1 = new QPushButton(QStringLiteral("..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    addBeside(Command1);
    addBox(QStringLiteral("TxtWilayah"), QStringLiteral("Area"), 28, BoxOptions::limit(2));
    auto* Command2 = new QPushButton(QStringLiteral("..."), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    addBeside(Command2);
    addBox(QStringLiteral("TxtNpwpGroup"), QStringLiteral("NPWP Group"), 31, BoxOptions::limit(1));
    addBeside(new QLabel(QStringLiteral("[Y / N]"), this));
    BoxOptions status;
    status.align = Qt::AlignRight;
    addBox(QStringLiteral("TxtStatus"), QStringLiteral("Status"), 35, status);
    // Hidden boxes carry columns the user does not type but the row needs: cmdAdd fills the party
    // and the type through them.
    BoxOptions hidden;
    hidden.hidden = true;
    addBox(QStringLiteral("TxtPersonID"), QString(), 0, hidden);
    addBox(QStringLiteral("TxtPartyID"), QString(), 1, hidden);
    addBox(QStringLiteral("TxtType"), QString(), 2, hidden);
    for (auto* b : {Command1, Command2})
        b->setAutoDefault(false);

    // The quota, outside both frames.
    auto* quota = new QHBoxLayout();
    // Makes one read-only counter that starts at "0", and returns it so that showQuota can rewrite
    // it later.
    auto counter = [this, quota](const char* name, const char* label) {
        auto* l = new QLabel(QLatin1String(label), this);
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::holdsFigure(*e, platform::Figure::Count);
        l->setBuddy(e);
        quota->addWidget(l);
        quota->addWidget(e);
        return e;
    };
    Txt_For = counter("Txt_For", "For");
    Txt_To = counter("Txt_To", "To");
    quota->addStretch();
    windowLayout()->addLayout(quota);

    // No customer is ever removed here.
    button(QStringLiteral("CmdDel"))->setEnabled(false);

    connect(Command1, &QAbstractButton::clicked, this,
            [this] { lookup::ask(ctx_, *this, QStringLiteral("Grup"), QStringLiteral("KodeGrp,Grp"), 200); });
    connect(Command2, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("Wilayah"), QStringLiteral("KdWil,Wilayah"), 210);
    });

    // A failed read is reported and the window stays open.
    try {
        openSource(kCustomerList);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

// Collects columns 1 to 13 and 15, and column 30 as well when withAp is true. Columns 0 and 14 are
// never put on the list.
void FrmSCustomer::hideColumns(bool withAp) {
    QList<int> hide;
    for (int c = 1; c <= 13; ++c)
        hide << c;
    hide << 15;
    if (withAp) hide << 30;
    hideGridColumns(hide);
}

void FrmSCustomer::onActivate() {
    if (!rec_.empty()) hideColumns(true);
    if (FindRecord) {
        // A code picked in the look-up: the list is searched from its top, not re-read.
        rec_.findText(QStringLiteral("KD_Cust"), Kodecust);
        // Cleared so that a later activation does not jump back to the same customer.
        FindRecord = false;
        showCurrent();
    }
}

// The counters do not follow quota_ by themselves: call this after each grant or use.
void FrmSCustomer::showQuota() {
    Txt_For->setText(QString::number(quota_.granted()));
    Txt_To->setText(QString::number(quota_.used()));
}

void FrmSCustomer::cmdAdd() {
    MasterForm::cmdAdd();
    // Adding is free: with ed false, neither saving nor cancelling the new customer uses up an
    // edit.
    ed = false;
    findChild<QLineEdit*>(QStringLiteral("TxtKodeCust"))->setFocus();
    // The fixed values follow the base class's add, so that they land in the boxes of the new row.
    setBoxText(QStringLiteral("TxtPartyID"), kCustomerParty);
    setBoxText(QStringLiteral("TxtType"), QString::number(kCustomerDetailType));
    setBoxText(QStringLiteral("TxtAr"), QStringLiteral("0"));
}

// Opens the row without asking; whether it may be opened is decided in cmdEdit. The name gets the
// focus because the code is read-only during an edit.
void FrmSCustomer::openEdit() {
    ButtonEnable(false);
    ed = true;
    findChild<QLineEdit*>(QStringLiteral("TxtName"))->setFocus();
}

void FrmSCustomer::cmdEdit() {
    if (!rec_.hasCurrent()) return;
    if (quota_.onEdit() == EditQuota::Step::OpenEdit) {
        openEdit();
        return;
    }
    showQuota(); // spent: both back to "0" before asking
    const auto grant = core::askAccess(ctx_, QStringLiteral("Invoice"), core::kCustomerAccessCaption);
    // A dialog left without a grant, or a count that the quota does not accept, ends here with no
    // row opened.
    if (!grant || !quota_.grant(double(grant->count))) return;
    // The first granted edit opens at once.
    showQuota();
    openEdit();
}

void FrmSCustomer::cmdSave() {
    const QString code = boxText(QStringLiteral("TxtKodeCust"));
    // The last argument is true for a new customer. In an edit the code is already stored with
    // this very row, so a search for a taken code would meet the row itself.
    switch (checkCustomer(ctx_.db, code, boxText(QStringLiteral("TxtNpwpGroup")), !ed)) {
    case CustomerCheck::CodeOrNpwpGroupMissing:
        ctx_.ui.message(kCodeAndNpwpGroup, kSecurityTitle, platform::Icon::Stop);
        return;
    case CustomerCheck::CodeTaken:
        ctx_.ui.message(QStringLiteral("Customer with %1 ID already Exist").arg(code), kSecurityTitle,
                        platform::Icon::Stop);
        selectAll(QStringLiteral("TxtKodeCust"));
        return;
    case CustomerCheck::Ok:
        break;
    }
    // The group and area are taken as typed: a code not yet in Grup or Wilayah is kept.
    if (!saveRow().ok()) return;
    // Charged only after the row is stored: a refused save has returned above, with the edit still
    // open and not counted. Of three granted edits, one saved and one cancelled leave one.
    if (ed) quota_.useOne();
    showQuota();
    ButtonEnable(true);
    rec_.movePrevious();
    ed = false;
    showCurrent();
}

void FrmSCustomer::cmdCancel() {
    MasterForm::cmdCancel();
    if (!rec_.empty()) hideColumns(false);
    // A cancelled edit uses up a granted edit as well.
    if (ed) quota_.useOne();
    // Cleared after the charge, because ed decides whether there is one.
    ed = false;
    showQuota();
}

// Only opens the look-up. A code handed back in Kodecust, with FindRecord set, is acted on by
// onActivate.
void FrmSCustomer::cmdFind() {
    lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 220);
}

} // namespace masterdata

/*
 * Takes in a request for colour matching and saves it under a number given at that moment. The
 * number on show is a proposal made at load and after each save; save() collects the boxes, lets
 * saveRequest() choose the number and reports it if it differs. The customer is held as a code in
 * a hidden box, and a change of that code fetches the name into the visible one. Cancel and a
 * successful save both clear the form through bersih().
 */
#include "lab/FrmReqMatching.h"

#include "lab/Matching.h"
#include "lab/private/LabWidgets_p.h"

#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "platform/WindowShape.h"
#include "util/DateTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace lab {

namespace {
// Shared by the width of the date box and the text put into it, so that the two agree.
const QString kDateForm = QStringLiteral("dd/MMM/yyyy");
} // namespace

// Keeps the context only; onLoad() builds the controls.
FrmReqMatching::FrmReqMatching(core::AppContext& ctx) : ctx_(ctx) {}

void FrmReqMatching::onLoad() {
    setWindowTitle(QStringLiteral("REQUEST OF COLOR MATCHING"));
    auto* g = new QGridLayout(this);
    g->addWidget(named(new QLabel(QStringLiteral("No."), this), "Label1"), 0, 0);
    auto* Text1 = named(new QLineEdit(QStringLiteral("RQM-SM/"), this), "Text1");
    Text1->setReadOnly(true);
    platform::holdsValuesOf(*Text1, 7); // the request numbers' fixed prefix
    TxtRqNo = named(new QLineEdit(this), "TxtRqNo");
    core::holdsColumn(*TxtRqNo, QStringLiteral("RequestMatching"), QStringLiteral("NoRq"));
    // Nobody types here: save() does not pass this text on, it only compares it with the number
    // given.
    TxtRqNo->setReadOnly(true);
    auto* no = new QHBoxLayout;
    no->addWidget(Text1);
    no->addWidget(TxtRqNo);
    g->addLayout(no, 0, 1);

    g->addWidget(named(new QLabel(QStringLiteral("Customer Name"), this), "Label2"), 1, 0);
    // The customer's code and name, as the customer look-up and the master give them.
    TxtCustID = named(new QLineEdit(this), "TxtCustID");
    core::holdsColumn(*TxtCustID, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    // Never shown, yet needed: it holds the code that save() sends, and its change signal brings
    // the customer's name.
    TxtCustID->setVisible(false);
    TxtCustName = named(new QLineEdit(this), "TxtCustName");
    core::holdsColumn(*TxtCustName, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowse");
    auto* cust = new QHBoxLayout;
    cust->addWidget(TxtCustID);
    cust->addWidget(TxtCustName);
    cust->addWidget(browse);
    g->addLayout(cust, 1, 1);

    g->addWidget(named(new QLabel(QStringLiteral("Date :"), this), "Label3"), 2, 0);
    TxtDate = named(new QLineEdit(this), "TxtDate");
    platform::holdsValuesOf(*TxtDate, util::shownDateLength(kDateForm)); // today
    // For display only; onActivate() fills it.
    TxtDate->setEnabled(false);
    g->addWidget(TxtDate, 2, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Type :"), this), "Label4"), 3, 0);
    CmbJenis = named(new QComboBox(this), "CmbJenis");
    g->addWidget(CmbJenis, 3, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Color Name"), this), "Label6"), 4, 0);
    Txt_ColName = named(new QLineEdit(this), "Txt_ColName");
    core::holdsColumn(*Txt_ColName, QStringLiteral("RequestMatching"), QStringLiteral("ColorName"));
    upperCaseWhileTyping(Txt_ColName);
    g->addWidget(Txt_ColName, 4, 1);
    g->addWidget(named(new QLabel(QStringLiteral("Sales Name"), this), "Label5"), 5, 0);
    TxtName = named(new QLineEdit(this), "TxtName");
    core::holdsColumn(*TxtName, QStringLiteral("RequestMatching"), QStringLiteral("SalesName"));
    upperCaseWhileTyping(TxtName);
    g->addWidget(TxtName, 5, 1);
    // The boxes take the spare width, past their captions.
    g->setColumnStretch(1, 1);

    auto* bar = new QHBoxLayout;
    auto* save = named(new QPushButton(QStringLiteral("&Save"), this), "CmdSave");
    auto* cancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "CmdCancel");
    auto* exit = named(new QPushButton(QStringLiteral("E&xit"), this), "CmdExit");
    bar->addStretch();
    bar->addWidget(save);
    bar->addWidget(cancel);
    bar->addWidget(exit);
    g->addLayout(bar, 6, 0, 1, 2);

    // Runs for changes made by the program as well as by the user. If no name is found for the
    // code, the name box keeps its text.
    connect(TxtCustID, &QLineEdit::textChanged, this, [this](const QString& code) {
        try {
            if (const auto name = customerName(ctx_.db, code.trimmed())) TxtCustName->setText(*name);
        } catch (const db::Error& e) {
            showFailure(ctx_, QStringLiteral("The customer could not be read."), e);
        }
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 242);
    });
    // The local button variable save hides the method of the same name in this function, hence
    // this->.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { bersih(); });
    connect(exit, &QPushButton::clicked, this, [this] { unloadForm(); });

    // Caught here so that a failed read of the types still leaves a working window and propose()
    // still runs.
    try {
        CmbJenis->addItems(productTypes(ctx_.db));
        // Adding items to an empty combo box selects the first one. With -1 nothing is chosen, and
        // currentText() is empty until the user picks a type.
        CmbJenis->setCurrentIndex(-1);
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The thread kinds could not be read."), e);
    }
    propose();
}

// Set on each activation, so a window left open past midnight shows the new day when the user
// returns to it. The proposed number is not renewed here.
void FrmReqMatching::onActivate() {
    TxtDate->setText(util::shownDate(ctx_.clock.today(), kDateForm));
}

// Reserves nothing, so two open windows can show the same number. If the read fails, the box keeps
// what it had.
void FrmReqMatching::propose() {
    try {
        TxtRqNo->setText(proposedRequestNumber(ctx_.db, ctx_.clock.today()));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The next request number could not be read."), e);
    }
}

void FrmReqMatching::bersih() {
    // The code goes first: clearing it fires the name look-up above, and clearing the name
    // afterwards removes whatever that may have put there.
    TxtCustID->clear();
    TxtCustName->clear();
    // The type and the colour name are left as they are, after Cancel and after a save alike.
    TxtName->clear();
}

void FrmReqMatching::save() {
    RequestInput in;
    in.custId = TxtCustID->text();
    in.custName = TxtCustName->text();
    in.jenis = CmbJenis->currentText();
    in.colorName = Txt_ColName->text();
    in.salesName = TxtName->text();
    // Taken from the clock at saving time, not from the date box, which may still show the day the
    // window was last activated.
    in.now = ctx_.clock.now();
    try {
        // Kept before saving, to notice when the request got another number than the one on show,
        // for instance because someone else saved in between.
        const QString shown = TxtRqNo->text();
        const QString noRq = saveRequest(ctx_.db, in);
        if (noRq != shown)
            ctx_.ui.message(QStringLiteral("The request is saved under the number %1.").arg(noRq), {},
                            platform::Icon::Information);
    } catch (const Refused& r) {
        showRefusal(ctx_, r, {});
        // Leaves before the clearing below, so the user can correct the entries and save again;
        // the database error does the same.
        return;
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The request has not been saved."), e);
        return;
    }
    // Reached only once the request is stored. The form is then ready for the next request, with a
    // fresh number proposed.
    bersih();
    propose();
}

} // namespace lab

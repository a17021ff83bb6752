#include "lab/Frm_MasterCodeCol.h"

#include "lab/Matching.h"
#include "lab/private/LabWidgets_p.h"

#include "controls/Holds.h"
#include "lookup/Lookup.h"
#include "platform/WindowShape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace lab {

Frm_MasterCodeCol::Frm_MasterCodeCol(core::AppContext& ctx) : ctx_(ctx) {}

void Frm_MasterCodeCol::onLoad() {
    setWindowTitle(QStringLiteral("Master Kode Color"));
    auto* g = new QGridLayout(this);
    g->addWidget(named(new QLabel(QStringLiteral("Customer Code"), this), "Label1"), 0, 0);
    TxtKdCust = named(new QLineEdit(this), "TxtKdCust");
    core::holdsColumn(*TxtKdCust, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    TxtKdCust->setEnabled(false);
    auto* browse = named(new QPushButton(QStringLiteral("..."), this), "CmdBrowse");
    auto* code = new QHBoxLayout;
    code->addWidget(TxtKdCust);
    code->addWidget(browse);
    g->addLayout(code, 0, 1, 1, 5);
    g->addWidget(named(new QLabel(QStringLiteral("Customer Name"), this), "Label2"), 1, 0);
    TxtCust = named(new QLineEdit(this), "TxtCust");
    core::holdsColumn(*TxtCust, QStringLiteral("SPartyDetail"), QStringLiteral("Perusahaan"));
    TxtCust->setEnabled(false);
    g->addWidget(TxtCust, 1, 1, 1, 5);
    g->addWidget(named(new QLabel(QStringLiteral("Color Code"), this), "Label3"), 2, 0);
    TxtKodeCol = named(new QLineEdit(this), "TxtKodeCol");
    core::holdsColumn(*TxtKodeCol, QStringLiteral("MatchingKodeCol"), QStringLiteral("Kodecol"));
    g->addWidget(TxtKodeCol, 2, 1);
    g->addWidget(named(new QLabel(QStringLiteral("-"), this), "Label4"), 2, 2);
    TxtMidCol = named(new QLineEdit(QStringLiteral("*"), this), "TxtMidCol");
    core::holdsColumn(*TxtMidCol, QStringLiteral("MatchingKodeCol"), QStringLiteral("MidCol"));
    g->addWidget(TxtMidCol, 2, 3);
    g->addWidget(named(new QLabel(QStringLiteral("-"), this), "Label5"), 2, 4);
    TxtCol = named(new QLineEdit(QStringLiteral("001"), this), "TxtCol");
    TxtCol->setEnabled(false);
    core::holdsColumn(*TxtCol, QStringLiteral("MatchingKodeCol"), QStringLiteral("Col"));
    g->addWidget(TxtCol, 2, 5);
    // The customer's boxes take the spare width; the code's parts keep theirs.
    g->setColumnStretch(5, 1);
    Label6 = named(new QLabel(this), "Label6");
    platform::holdsValuesOf(*Label6, 50); // the three parts joined: a colour number
    QFont f = Label6->font();
    f.setBold(true);
    Label6->setFont(f);
    g->addWidget(Label6, 3, 1, 1, 5);
    auto* bar = new QHBoxLayout;
    auto* save = named(new QPushButton(QStringLiteral("Save"), this), "CmdSimpan");
    auto* quit = named(new QPushButton(QStringLiteral("Quit"), this), "CmdKeluar");
    bar->addStretch();
    bar->addWidget(save);
    bar->addWidget(quit);
    g->addLayout(bar, 4, 0, 1, 6);

    connect(TxtKdCust, &QLineEdit::textChanged, this, [this](const QString& c) {
        try {
            if (const auto name = customerName(ctx_.db, c.trimmed())) TxtCust->setText(*name);
        } catch (const db::Error& e) {
            showFailure(ctx_, QStringLiteral("The customer could not be read."), e);
        }
    });
    // The preview follows the code part; the middle part alone does not refresh it.
    connect(TxtKodeCol, &QLineEdit::textChanged, this, [this] {
        Label6->setText(TxtKodeCol->text().trimmed() + TxtMidCol->text().trimmed() +
                        TxtCol->text().trimmed());
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 243);
    });
    connect(save, &QPushButton::clicked, this, [this] { simpan(); });
    connect(quit, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void Frm_MasterCodeCol::simpan() {
    try {
        savePrefix(ctx_.db, {TxtKdCust->text(), TxtCust->text(), TxtKodeCol->text(), TxtMidCol->text(),
                             TxtCol->text()});
    } catch (const Refused& r) {
        showRefusal(ctx_, r, QStringLiteral("Master Kode Color"));
        return;
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The color code has not been saved."), e);
        return;
    }
    if (platform::Form* w = ctx_.windows.existing(QStringLiteral("Frm_MasterWarna"))) w->update();
    unloadForm();
}

} // namespace lab

#include "labels/Frm_InputLblCase.h"
#include "db/BadValue.h"

#include "controls/Holds.h"
#include "labels/InsideLabelFrame.h"
#include "labels/LabelLookups.h"
#include "labels/LabelRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace labels {

Frm_InputLblCase::Frm_InputLblCase(core::AppContext& ctx) : ctx_(ctx) {}

Frm_InputLblCase::~Frm_InputLblCase() = default;

void Frm_InputLblCase::onLoad() {
    setWindowTitle(QStringLiteral("INSIDE LABEL LOKAL"));
    labels_ = openLabelDatabase(ctx_, LabelWindow::Entry);
    if (!labels_) {
        unloadForm();
        return;
    }
    auto box = [this](const char* name, bool shown = true) { return entryBox(this, name, shown); };
    Txt_WorkEffortID = box("Txt_WorkEffortID");
    Txt_WorkEffortID->setMaxLength(20);
    Txt_Code = box("Txt_Code");
    Txt_Color = box("Txt_Color");
    for (QLineEdit* e : {Txt_Code, Txt_Color}) {
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("background: palette(button)"));
    }
    // What the work effort's look-up fills in: the product's thread code and colour.
    core::holdsColumn(*Txt_Code, QStringLiteral("SProduct"), QStringLiteral("ConID"));
    core::holdsColumn(*Txt_Color, QStringLiteral("SProduct"), QStringLiteral("ColPalma"));
    Txt_Tanggal = box("Txt_Tanggal");
    Txt_Bulan = box("Txt_Bulan");
    Txt_Tahun = box("Txt_Tahun");
    for (QLineEdit* e : {Txt_Tanggal, Txt_Bulan, Txt_Tahun})
        e->setMaxLength(4);
    Txt_Lot = box("Txt_Lot");
    Txt_Lot->setMaxLength(30);
    Txt_Lot->setFocusPolicy(Qt::ClickFocus); // skipped by Tab, may be overwritten
    Txt_Lot->setStyleSheet(QStringLiteral("background: palette(button)"));
    Txt_Box = box("Txt_Box");
    Txt_Box->setMaxLength(9);
    Txt_Qty = box("Txt_Qty");
    Txt_Qty->setMaxLength(9);
    Txt_ProductID = box("Txt_ProductID", false);
    Txt_Code1 = box("Txt_Code1", false);
    Txt_Panjang = box("Txt_Panjang", false);
    Txt_Tanggal1 = box("Txt_Tanggal1", false);
    Txt_Bulan1 = box("Txt_Bulan1", false);
    Txt_Tahun1 = box("Txt_Tahun1", false);
    Txt_Record = box("Txt_Record", false);
    Cmd_Simpan = named(new QPushButton(QStringLiteral("Save"), this), "Cmd_Simpan");
    Cmd_Keluar = named(new QPushButton(QStringLiteral("Quit"), this), "Cmd_Keluar");

    auto* g = new QGridLayout(this);
    g->setVerticalSpacing(3);
    auto label = [this](const char* name, const QString& caption) {
        return named(new QLabel(caption, this), name);
    };
    g->addWidget(label("Label5", QStringLiteral("WorkEffortID")), 0, 0);
    g->addWidget(Txt_WorkEffortID, 0, 1, 1, 3);
    g->addWidget(label("Label1", QStringLiteral("Code")), 1, 0);
    g->addWidget(Txt_Code, 1, 1, 1, 3);
    g->addWidget(label("Label2", QStringLiteral("Color")), 2, 0);
    g->addWidget(Txt_Color, 2, 1, 1, 3);
    g->addWidget(label("Label3", QStringLiteral("Dt / Mnth / Yr")), 3, 0);
    auto* date = new QHBoxLayout; // side by side, whatever the boxes below them hold
    for (QLineEdit* e : {Txt_Tanggal, Txt_Bulan, Txt_Tahun})
        date->addWidget(e);
    g->addLayout(date, 3, 1, 1, 3);
    g->addWidget(Txt_Lot, 4, 1, 1, 3);
    g->addWidget(label("Label6", QStringLiteral("Box")), 5, 0);
    g->addWidget(Txt_Box, 5, 1, 1, 3);
    g->addWidget(label("Label4", QStringLiteral("Qty")), 6, 0);
    g->addWidget(Txt_Qty, 6, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cmd_Simpan);
    buttons->addWidget(Cmd_Keluar);
    g->addLayout(buttons, 7, 0, 1, 4);

    chainTabOrder({Txt_WorkEffortID, Txt_Code, Txt_Color, Txt_Tanggal, Txt_Bulan, Txt_Tahun, Txt_Qty,
                   Cmd_Simpan, Cmd_Keluar, Txt_Box});

    connect(Txt_WorkEffortID, &QLineEdit::textChanged, this, &Frm_InputLblCase::workEffortLookup);
    connect(Txt_ProductID, &QLineEdit::textChanged, this, &Frm_InputLblCase::productLookup);
    connect(Txt_Code, &QLineEdit::textChanged, this, [this] { seekThread(true); });
    connect(Txt_Tanggal, &QLineEdit::textChanged, this, &Frm_InputLblCase::dayChanged);
    connect(Txt_Bulan, &QLineEdit::textChanged, this, &Frm_InputLblCase::monthChanged);
    connect(Txt_Tahun, &QLineEdit::textChanged, this, &Frm_InputLblCase::yearAndLot);
    connect(Cmd_Simpan, &QPushButton::clicked, this, &Frm_InputLblCase::save);
    connect(Cmd_Keluar, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void Frm_InputLblCase::onActivate() {
    if (!labels_) return;
    seekThread(false);
    Txt_Record->setText(nextRecord(*labels_, JobTable::Caselabel));
}

void Frm_InputLblCase::seekThread(bool setLot) {
    std::optional<ThreadCode> t;
    try {
        t = findCaseThread(*labels_, Txt_Code->text());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    thread_ = t;
    Txt_Code1->setText(t ? t->code : QString());
    Txt_Panjang->setText(t ? t->panjang : QString());
    if (t && setLot) Txt_Lot->setText(t->kodeLbl);
}

void Frm_InputLblCase::workEffortLookup(const QString& text) {
    if (text.size() < 6) {
        clear();
        update();
        return;
    }
    const std::optional<QString> parent = parentWorkEffort(text);
    if (!parent) {
        ctx_.ui.message(QStringLiteral("Data Not Found"), QStringLiteral("ERROR"), platform::Icon::Stop);
        return;
    }
    std::optional<QString> product;
    try {
        product = workEffortProduct(ctx_.db, *parent);
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    if (!product) {
        ctx_.ui.message(kNotFoundMessage, QStringLiteral("ERROR"), platform::Icon::Stop);
        return;
    }
    // The clear keeps the product box, so the same product typed again after a
    // save changes nothing there: its look-up runs all the same, or the next
    // label of that product would find no thread.
    if (Txt_ProductID->text() == *product)
        productLookup();
    else
        Txt_ProductID->setText(*product);
}

void Frm_InputLblCase::productLookup() {
    std::optional<ProductThread> p;
    try {
        p = productThread(ctx_.db, Txt_ProductID->text());
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    // A product without its thread code or label colour ends the look-up where it stands.
    if (!p || p->conId.isEmpty()) return;
    Txt_Code->setText(p->conId);
    if (p->colPalma.isEmpty()) return;
    Txt_Color->setText(p->colPalma);
    showDate(ctx_.clock.today(), Txt_Tanggal, Txt_Bulan, Txt_Tahun);
    Txt_Box->setFocus();
}

void Frm_InputLblCase::dayChanged() {
    Txt_Tanggal1->setText(dayLetterOf(*labels_, Txt_Tanggal->text()));
    yearAndLot();
}

void Frm_InputLblCase::monthChanged() {
    Txt_Bulan1->setText(monthLetterOf(*labels_, Txt_Bulan->text()));
    yearAndLot();
}

void Frm_InputLblCase::yearAndLot() {
    Txt_Tahun1->setText(yearPart(Txt_Tahun->text()));
    if (auto lot = caseLot(Txt_Code->text(), Txt_Color->text(), thread_ ? thread_->kodeLbl : QString(),
                           Txt_Tahun->text(), Txt_Bulan->text(), Txt_Bulan1->text()))
        Txt_Lot->setText(lot->text);
}

bool Frm_InputLblCase::lotNeedsPrefix() const {
    const QString c = Txt_Color->text();
    const bool black = c == QLatin1String("G998") || c == QLatin1String("998NB") || c == QLatin1String("998");
    return !black;
}

void Frm_InputLblCase::save() {
    auto refuse = [this](const QString& text, QLineEdit* focus) {
        ctx_.ui.message(text, kPerhatian, platform::Icon::Stop);
        focus->setFocus();
    };
    if (hasNoThreadCodes(*labels_)) {
        refuse(kNoThreadCodesMessage, Txt_Code);
        return;
    }
    if (Txt_Code1->text().isEmpty() || !thread_) {
        refuse(kNoThreadMessage, Txt_Code);
        return;
    }
    if (thread_->caseReport.trimmed().isEmpty()) {
        refuse(QStringLiteral(
                   "The thread code %1 has no case-label template (CaseReport) in the label database.")
                   .arg(Txt_Code->text()),
               Txt_Code);
        return;
    }
    if (lotNeedsPrefix() && thread_->kodeLbl.isEmpty()) {
        refuse(
            QStringLiteral("The thread code %1 has no lot prefix (KodeLbl) in the label database, so its lot "
                           "code cannot be made.")
                .arg(Txt_Code->text()),
            Txt_Code);
        return;
    }
    // A lot the user typed over stands as typed; a proposed one needs its month (and letter).
    const QString code = Txt_Code->text();
    const bool palma = code == QLatin1String("166") || code == QLatin1String("66");
    const bool needsLetter = lotNeedsPrefix() && !palma;
    if (Txt_Lot->text().trimmed().isEmpty() ||
        (!Txt_Lot->isModified() &&
         (leadingInt(Txt_Bulan->text()) <= 0 || (needsLetter && Txt_Bulan1->text().isEmpty())))) {
        refuse(lotRefusal(*labels_, false), Txt_Bulan);
        return;
    }
    int box = 0;
    if (!readsAsNumber(Txt_Box->text(), &box) || box < 1) {
        refuse(QStringLiteral("The box number (Box) must be a whole number above 0."), Txt_Box);
        return;
    }
    const std::optional<int> copies = wholeCount(Txt_Qty->text());
    if (!copies) {
        refuse(kQtyMessage, Txt_Qty);
        return;
    }

    CaseJob job;
    job.code = Txt_Code1->text();
    job.panjang = Txt_Panjang->text();
    job.color = Txt_Color->text() == QLatin1String("997") ? QStringLiteral("0") : Txt_Color->text();
    job.lot = Txt_Lot->text().trimmed();
    job.box = Txt_Box->text().trimmed();
    job.copies = *copies;
    job.rec = Txt_Record->text();
    job.id = Txt_Code->text();
    job.jobKey = LabelDatabase::newJobKey();
    job.made = ctx_.clock.now();
    try {
        labels_->addCaseJob(job);
    } catch (const LabelDatabaseError& e) {
        refuse(e.message(), Txt_Qty);
        return;
    } catch (const db::Error& e) {
        refuse(e.message(), Txt_Qty);
        return;
    }
    platform::Form* printer = ctx_.windows.form(QStringLiteral("Frm_PrintingLabel_Case"));
    if (printer) {
        printer->presetVariable("PrtReport", thread_->caseReport.trimmed());
        printer->presetVariable("KodePrt", std::min(leadingInt(Txt_Code->text()), 32767));
        printer->presetVariable("JobKey", job.jobKey);
    }
    clear();
    Txt_Code->setFocus();
    ctx_.ui.message(kSavedMessage, QStringLiteral("Confirm"), platform::Icon::Information);
    if (printer) ctx_.windows.showModal(printer);
}

void Frm_InputLblCase::clear() {
    Txt_Code->setText(QStringLiteral("0"));
    for (QLineEdit* e : {Txt_Color, Txt_Tanggal, Txt_Bulan, Txt_Tahun, Txt_Qty, Txt_Box})
        e->clear();
}

} // namespace labels

/*
 * Drives one window that either requests materials for a dyeing stage or records its next process.
 * Each change of the id box runs lookUp, which takes the mode from the caption, searches for an
 * existing request and, if the mode's conditions hold, lets tampil fill the boxes. tampil alone
 * sets admitted_ and enables Save; lookUp withdraws both as soon as the normalised id differs.
 * simpan posts admitted_, not the text in the box, and then empties the window. An existing
 * request is a refusal in one mode and a precondition in the other.
 */
#include "dyeinginspection/FrmMaterial.h"

#include "controls/Holds.h"
#include "dyeinginspection/LotIds.h"
#include "dyeinginspection/MaterialRequests.h"
#include "planning/WorkEffortBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dyeing {

namespace {

const QString kRequestCaption = QStringLiteral("Pengambilan Material");
const QString kProcessCaption = QStringLiteral("Dyeing Process");

// Critical and Information have icons of their own; any other value falls to the exclamation mark.
platform::Icon iconOf(const Refusal& r) {
    switch (r.icon) {
    case Refusal::Icon::Critical:
        return platform::Icon::Stop;
    case Refusal::Icon::Information:
        return platform::Icon::Information;
    default:
        return platform::Icon::Exclamation;
    }
}

} // namespace

FrmMaterial::FrmMaterial(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmMaterial"));
}

// Worked out afresh on each call, never stored, so look-up and save both follow the caption as it
// stands at that moment. The comparison is exact: a changed letter in either caption turns the
// window inert.
FrmMaterial::Mode FrmMaterial::mode() const {
    // The opener names the mode by the caption; opened any other way the window only shows itself.
    if (windowTitle() == kRequestCaption) return Mode::Request;
    if (windowTitle() == kProcessCaption) return Mode::Process;
    return Mode::None;
}

void FrmMaterial::onLoad() {
    // This title matches neither mode caption, so mode() answers None until a mode caption is set
    // after loading.
    setWindowTitle(QStringLiteral("Material Request Form"));
    auto* g = new QGridLayout(this);
    auto label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        if (name) l->setObjectName(QLatin1String(name));
        return l;
    };
    auto display = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        // Disabled boxes take text from code but none from the keyboard; the style keeps that text
        // black and readable on grey.
        e->setEnabled(false);
        e->setStyleSheet(QStringLiteral("QLineEdit:disabled { background: #d4d0c8; color: black; }"));
        return e;
    };

    Image1 = label("Image1", "");
    Image1->setFixedSize(48, 48);
    Label9 = label("Label9", "MATERIAL REQUEST");
    Label8 = label("Label8", "FORM");
    Label10 = label("Label10", "Div. DYEING");
    for (QLabel* l : {Label9, Label8}) {
        QFont f = l->font();
        f.setPointSize(14);
        f.setBold(true);
        l->setFont(f);
    }
    Image2 = label("Image2", "");
    Image2->setFixedSize(48, 48);
    // The heading reads as one line between its two pictures, whatever the
    // columns of the boxes under it.
    auto* heading = new QHBoxLayout;
    heading->addWidget(Label9);
    heading->addWidget(Label8);
    auto* titles = new QVBoxLayout;
    titles->addLayout(heading);
    titles->addWidget(Label10);
    auto* header = new QHBoxLayout;
    header->addWidget(Image1);
    header->addLayout(titles);
    header->addWidget(Image2);
    g->addLayout(header, 0, 0, 2, 5);

    TxtWorkEffortID = new QLineEdit(this);
    TxtWorkEffortID->setObjectName(QStringLiteral("TxtWorkEffortID"));
    TxtWorkEffortID->setMaxLength(7);
    g->addWidget(label(nullptr, "WE Number"), 2, 0);
    g->addWidget(TxtWorkEffortID, 2, 1);
    Label13 = label("Label13", "");
    platform::holdsValuesOf(*Label13, 1); // the next process, 1 to 4
    Label12 = label("Label12", "");
    platform::holdsValuesOf(*Label12, 10); // "st Process", "th Process"
    g->addWidget(Label13, 2, 2, Qt::AlignRight);
    g->addWidget(Label12, 2, 3);

    TxtJenis = display("TxtJenis");
    TxtColor = display("TxtColor");
    TxtMesin = display("TxtMesin");
    TxtQty = display("TxtQty");
    TxtMaterial = display("TxtMaterial");
    const QString product = QStringLiteral("SProduct");
    core::holdsColumn(*TxtJenis, product, QStringLiteral("jenis"));
    core::holdsColumn(*TxtColor, product, QStringLiteral("Color"));
    core::holdsColumn(*TxtMesin, QStringLiteral("SWorkEffortFixedAssetAssignment"),
                      QStringLiteral("FixedAssetID"));
    platform::holdsValuesOf(*TxtQty, 17); // the cheeses, up to 15 digits with the point and sign
    core::holdsColumn(*TxtMaterial, QStringLiteral("SWorkEffort"), QStringLiteral("Material"));
    Label7 = label("Label7", "");
    platform::holdsValuesOf(*Label7, 50); // "( group   ConID   length m )"
    g->addWidget(label(nullptr, "Type"), 3, 0);
    g->addWidget(TxtJenis, 3, 1);
    g->addWidget(Label7, 3, 2, 1, 3);
    g->addWidget(label(nullptr, "Color"), 4, 0);
    g->addWidget(TxtColor, 4, 1);
    g->addWidget(label(nullptr, "Machine"), 5, 0);
    g->addWidget(TxtMesin, 5, 1);
    g->addWidget(label(nullptr, "Qty"), 6, 0);
    auto* qty = new QHBoxLayout; // the unit beside its box
    qty->addWidget(TxtQty);
    qty->addWidget(label(nullptr, "CH"));
    g->addLayout(qty, 6, 1);
    g->addWidget(label(nullptr, "Material"), 7, 0);
    g->addWidget(TxtMaterial, 7, 1, 1, 3);
    // The material box takes the spare width, past the captions of its rows.
    g->setColumnStretch(3, 1);

    CmdSave = new QPushButton(QStringLiteral("Save"), this);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdKeluar = new QPushButton(QStringLiteral("Quit"), this);
    CmdKeluar->setObjectName(QStringLiteral("CmdKeluar"));
    // In a Qt dialog an auto-default button can be pressed by Enter from another field; with this
    // off, Enter in the id box cannot save or quit.
    for (QPushButton* b : {CmdSave, CmdKeluar})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdKeluar);
    g->addLayout(buttons, 8, 0, 1, 5);
    // No id is admitted yet. Only tampil turns the button on.
    CmdSave->setEnabled(false);

    // textChanged also fires when code changes the text, so the clear in bersih re-enters lookUp
    // with an empty id. That nested call ends at the length check, before any database read.
    connect(TxtWorkEffortID, &QLineEdit::textChanged, this, [this] { lookUp(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { simpan(); });
    connect(CmdKeluar, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void FrmMaterial::clearDisplay() {
    for (QLineEdit* e : {TxtJenis, TxtColor, TxtMesin, TxtQty, TxtMaterial})
        e->clear();
    Label7->clear();
}

void FrmMaterial::bersih() {
    clearDisplay();
    TxtWorkEffortID->clear();
}

// Reads the view from the lot's parent but admits the id itself, since the save works on the
// stage. An id without a parent leaves the view empty and gets the same message as a parent
// without a row. On false, admitted_, Save and the boxes are left untouched.
bool FrmMaterial::tampil(const QString& id) {
    std::optional<MaterialView> v;
    const QString parent = lotParent(id);
    try {
        if (!parent.isEmpty()) v = materialView(ctx_.db, parent);
    } catch (const db::Error& dbError) {
        ctx_.ui.message(db::clerkMessage(dbError, QStringLiteral("The work effort cannot be read.")),
                        QStringLiteral("Error"), platform::Icon::Exclamation);
        return false;
    }
    if (!v) {
        ctx_.ui.message(kDataNotFound, QStringLiteral("Error"), platform::Icon::Exclamation);
        return false;
    }
    TxtJenis->setText(v->jenis);
    Label7->setText(v->summary());
    TxtColor->setText(v->color);
    TxtMesin->setText(v->machine);
    TxtQty->setText(planning::shownNumber(v->cheeses));
    TxtMaterial->setText(v->material);
    // Set only once the view has been read and shown, so a failed read can never admit an id.
    admitted_ = id;
    CmdSave->setEnabled(true);
    return true;
}

void FrmMaterial::lookUp() {
    const QString typed = TxtWorkEffortID->text();
    // The normalised form is what gets compared with admitted_, so an edit that normalises to the
    // same id keeps Save available.
    const QString id = normalisedId(typed);
    // Save belongs to the id the look-up admitted, never to a text typed since.
    if (id != admitted_) {
        admitted_.clear();
        CmdSave->setEnabled(false);
    }
    const Mode m = mode();
    if (m == Mode::None) return;
    // The length is that of the raw text. Below six characters nothing is queried; request mode
    // also empties the display, while process mode leaves it standing.
    if (typed.size() < 6) {
        if (m == Mode::Request) clearDisplay();
        return;
    }
    // In process mode an id that does not begin with A is passed over without a message.
    if (m == Mode::Process && !id.startsWith(QLatin1Char('A'))) return;
    std::optional<MaterialRequest> request;
    try {
        // Only a new request has its id checked here; process mode relies on finding the request
        // that already exists.
        if (m == Mode::Request)
            if (const std::optional<Refusal> r = checkStageId(id)) {
                ctx_.ui.message(r->text, r->title, iconOf(*r));
                return;
            }
        // A longer id names the stage of its last five digits, as the save keeps it.
        const QString stage = dyeingStageOf(id);
        // If no stage can be derived, the id is searched for as it is.
        request = findRequest(ctx_.db, stage.isEmpty() ? id : stage);
    } catch (const db::Error& dbError) {
        ctx_.ui.message(db::clerkMessage(dbError, QStringLiteral("The material request cannot be read.")),
                        QStringLiteral("Error"), platform::Icon::Exclamation);
        return;
    }
    if (m == Mode::Request) {
        // One request per stage: finding one ends the look-up. bersih empties the id box as well,
        // so the clerk starts over with a fresh id.
        if (request) {
            const Refusal r = alreadyRequested(*request);
            ctx_.ui.message(r.text, r.title, iconOf(r));
            bersih();
            CmdSave->setEnabled(false);
            return;
        }
        tampil(id);
        return;
    }
    // The reverse of request mode: without a request there is nothing to record a process on.
    if (!request) {
        const Refusal r = neverRequested();
        ctx_.ui.message(r.text, r.title, iconOf(r));
        bersih();
        CmdSave->setEnabled(false);
        return;
    }
    if (!tampil(id)) return;
    // Kept so that simpan can tell whether the process it recorded is the one shown. Zero blanks
    // both labels; 1 gives "1" with "st Process", 2 gives "2" with "th Process".
    shownProcess_ = request->nextProcess();
    Label13->setText(shownProcess_ ? QString::number(shownProcess_) : QString());
    Label12->setText(shownProcess_ == 0   ? QString()
                     : shownProcess_ == 1 ? QStringLiteral("st Process")
                                          : QStringLiteral("th Process"));
}

void FrmMaterial::simpan() {
    if (admitted_.isEmpty()) return;
    const QString id = admitted_;
    try {
        if (mode() == Mode::Request) {
            postRequest(ctx_.db, id, ctx_.clock.now());
        } else if (mode() == Mode::Process) {
            // postProcess returns the number it really recorded. If the window showed 2 and
            // another user saved that one first, n comes back as 3 and the message names both
            // numbers.
            const int n = postProcess(ctx_.db, id, ctx_.clock.now());
            if (n != shownProcess_)
                ctx_.ui.message(
                    QStringLiteral("Process %1 of %2 was recorded by another user meanwhile; this save "
                                   "recorded process %3.")
                        .arg(shownProcess_)
                        .arg(id)
                        .arg(n),
                    QStringLiteral("Perhatian !"), platform::Icon::Information);
        }
    } catch (const Refused& r) {
        // There is no return here: after a refusal the window is emptied just as after a save.
        ctx_.ui.message(r.refusal().text, r.refusal().title, iconOf(r.refusal()));
    } catch (const db::Error& dbError) {
        ctx_.ui.message(
            db::clerkMessage(
                dbError,
                QStringLiteral("%1 was not saved: the database refused it. Nothing was written.").arg(id)),
            QStringLiteral("Error"), platform::Icon::Stop);
        // Leaving early keeps the id admitted and Save enabled, so the clerk can try again without
        // typing the id anew.
        return;
    }
    // Clearing the box normally runs lookUp, which drops the admission. The next two lines do it
    // regardless, because textChanged does not fire when the box is already empty.
    bersih();
    admitted_.clear();
    CmdSave->setEnabled(false);
}

} // namespace dyeing

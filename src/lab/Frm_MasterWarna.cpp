#include "lab/Frm_MasterWarna.h"
#include "controls/DateBox.h"

#include "desktop/ColorModule.h"
#include "lab/FrmOSMatchLAB.h"
#include "lab/Matching.h"
#include "lab/private/LabWidgets_p.h"

#include "controls/Holds.h"
#include "platform/WindowShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lab {

namespace {

constexpr int kPaletteWidth = 344;
constexpr int kPaletteHeight = 102;

QImage drawnPalette(bool active) {
    QImage img(kPaletteWidth, kPaletteHeight, QImage::Format_RGB32);
    for (int x = 0; x < kPaletteWidth; ++x)
        for (int y = 0; y < kPaletteHeight; ++y) {
            // Hue across, from white at the top through the full colour to black at the bottom.
            const int hue = x * 359 / (kPaletteWidth - 1);
            const double l = 1.0 - double(y) / (kPaletteHeight - 1);
            QColor c = QColor::fromHslF(hue / 360.0f, 1.0f, float(l));
            if (!active) {
                const int grey = qGray(c.rgb()) / 2 + 96;
                c = QColor(grey, grey, grey);
            }
            img.setPixel(x, y, c.rgb());
        }
    return img;
}

} // namespace

QImage palettePicture(const core::AppContext& ctx, bool active) {
    const QString file = ctx.folder.findFile(active ? QStringLiteral("gambar/DefineColor2.bmp")
                                                    : QStringLiteral("gambar/DfnnotActive.bmp"));
    QImage img;
    if (QFile::exists(file) && img.load(file)) return img;
    return drawnPalette(active);
}

PaletteBox::PaletteBox(QWidget* parent) : QLabel(parent) {
    setFixedSize(kPaletteWidth, kPaletteHeight);
    setCursor(Qt::CrossCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PaletteBox::setPicture(const QImage& image) {
    image_ = image;
    setPixmap(QPixmap::fromImage(image));
}

void PaletteBox::pick(const QPoint& at) {
    // Off the picture there is no pixel: the colour picked last stays.
    if (!image_.valid(at)) return;
    if (picked) picked(image_.pixel(at));
}

void PaletteBox::mousePressEvent(QMouseEvent* e) {
    held_ = true;
    pick(e->position().toPoint());
}

void PaletteBox::mouseMoveEvent(QMouseEvent* e) {
    if (held_ && e->buttons() != Qt::NoButton) pick(e->position().toPoint());
}

void PaletteBox::mouseReleaseEvent(QMouseEvent*) {
    held_ = false;
}

Frm_MasterWarna::Frm_MasterWarna(core::AppContext& ctx) : ctx_(ctx) {}

bool Frm_MasterWarna::requestRoad() const {
    return property("Status").toBool();
}

void Frm_MasterWarna::onLoad() {
    setWindowTitle(QStringLiteral("Input Master Color"));
    reqMatchNum_ = property("ReqMatchNum").toString();
    auto* main = new QHBoxLayout(this);
    auto* g = new QGridLayout;
    main->addLayout(g);
    int row = 0;
    auto add = [&](const char* label, const QString& caption, QWidget* w) {
        g->addWidget(named(new QLabel(caption, this), label), row, 0);
        g->addWidget(w, row++, 1);
    };
    auto date = [&](const char* name) {
        return controls::dateBox(this, name, ctx_.clock,
                                 {.format = QStringLiteral("dd/MMM/yyyy"), .day = ctx_.clock.today()});
    };
    // Each box shows a column of the colour it records, or of the request it comes from.
    const QString colour = QStringLiteral("MatchingColor");
    TxtKodeWrn = named(new QLineEdit(this), "TxtKodeWrn");
    core::holdsColumn(*TxtKodeWrn, colour, QStringLiteral("Kode"));
    TxtKodeWrn->setEnabled(false);
    add("Label1", QStringLiteral("New Color Code"), TxtKodeWrn);
    Check1 = named(new QCheckBox(QStringLiteral("Previous Color"), this), "Check1");
    TxtOldColor = named(new QLineEdit(this), "TxtOldColor");
    core::holdsColumn(*TxtOldColor, colour, QStringLiteral("WarnaLama"));
    upperCaseWhileTyping(TxtOldColor);
    TxtOldColor->setEnabled(false);
    g->addWidget(Check1, row, 0);
    g->addWidget(TxtOldColor, row++, 1);
    TxtWarna = named(new QLineEdit(this), "TxtWarna");
    core::holdsColumn(*TxtWarna, colour, QStringLiteral("Warna"));
    upperCaseWhileTyping(TxtWarna);
    add("Label2", QStringLiteral("Color"), TxtWarna);
    Combo2 = named(new QComboBox(this), "Combo2");
    Combo2->addItems({QStringLiteral("Ada"), QStringLiteral("Tidak ada")});
    Combo2->setCurrentIndex(-1);
    add("Label3", QStringLiteral("Fastness"), Combo2);
    TxtJenis = named(new QLineEdit(this), "TxtJenis");
    core::holdsColumn(*TxtJenis, colour, QStringLiteral("Jenis"));
    add("Label15", QStringLiteral("Type"), TxtJenis);
    DTPicker1 = date("DTPicker1");
    add("Label4", QStringLiteral("Request Date"), DTPicker1);
    DTPicker2 = date("DTPicker2");
    add("Label5", QStringLiteral("Matching Date"), DTPicker2);
    TxtCust = named(new QLineEdit(this), "TxtCust");
    core::holdsColumn(*TxtCust, QStringLiteral("RequestMatching"), QStringLiteral("Perusahaan"));
    add("Label6", QStringLiteral("Customer Name"), TxtCust);
    DTPicker3 = date("DTPicker3");
    add("Label7", QStringLiteral("Date OK Matching"), DTPicker3);
    Combo3 = named(new QComboBox(this), "Combo3");
    for (int i = 1; i <= 9; ++i)
        Combo3->addItem(QString::number(i));
    Combo3->setCurrentIndex(-1);
    add("Label8", QStringLiteral("Lot"), Combo3);
    TxtSalName = named(new QLineEdit(this), "TxtSalName");
    core::holdsColumn(*TxtSalName, QStringLiteral("RequestMatching"), QStringLiteral("SalesName"));
    add("Label9", QStringLiteral("Sales/Marketing Name"), TxtSalName);
    TxtTtlRedy = named(new QLineEdit(QStringLiteral("0"), this), "TxtTtlRedy");
    core::holdsColumn(*TxtTtlRedy, colour, QStringLiteral("TtlRedyeing"));
    auto* redy = new QHBoxLayout;
    redy->addWidget(TxtTtlRedy);
    redy->addWidget(named(new QLabel(QStringLiteral("X"), this), "Label17"));
    g->addWidget(named(new QLabel(QStringLiteral("Count Redyeing"), this), "Label16"), row, 0);
    g->addLayout(redy, row++, 1);

    auto* right = new QVBoxLayout;
    main->addLayout(right);
    auto* opts = new QHBoxLayout;
    OptActive = named(new QRadioButton(QStringLiteral("Active"), this), "OptActive");
    OptNotActive = named(new QRadioButton(QStringLiteral("Not Active"), this), "OptNotActive");
    OptNotActive->setChecked(true);
    opts->addWidget(OptActive);
    opts->addWidget(OptNotActive);
    opts->addStretch();
    right->addLayout(opts);
    Picture1 = named(new PaletteBox(this), "Picture1");
    right->addWidget(Picture1);
    auto* sample = new QGridLayout;
    right->addLayout(sample);
    sample->addWidget(named(new QLabel(QStringLiteral("Sample"), this), "Label10"), 0, 0);
    ShapeColor = named(new QFrame(this), "ShapeColor");
    ShapeColor->setFixedSize(90, 60);
    ShapeColor->setFrameShape(QFrame::Box);
    ShapeColor->setAutoFillBackground(true);
    sample->addWidget(ShapeColor, 1, 0, 3, 1);
    Label11 = named(new QLabel(this), "Label11");
    core::holdsColumn(*Label11, colour, QStringLiteral("PixelCol"));
    sample->addWidget(Label11, 0, 1, 1, 2);
    LblRED = named(new QLabel(this), "LblRED");
    LblGREEN = named(new QLabel(this), "LblGREEN");
    LblBLUE = named(new QLabel(this), "LblBLUE");
    core::holdsColumn(*LblRED, colour, QStringLiteral("R"));
    core::holdsColumn(*LblGREEN, colour, QStringLiteral("G"));
    core::holdsColumn(*LblBLUE, colour, QStringLiteral("B"));
    sample->addWidget(named(new QLabel(QStringLiteral("Red   :"), this), "Label12"), 1, 1);
    sample->addWidget(LblRED, 1, 2);
    sample->addWidget(named(new QLabel(QStringLiteral("Green:"), this), "Label13"), 2, 1);
    sample->addWidget(LblGREEN, 2, 2);
    sample->addWidget(named(new QLabel(QStringLiteral("Blue   :"), this), "Label14"), 3, 1);
    sample->addWidget(LblBLUE, 3, 2);
    auto* more = named(new QPushButton(QStringLiteral("More Color >>"), this), "CmdMoreColor");
    right->addWidget(more);
    right->addStretch();
    auto* bar = new QHBoxLayout;
    CmdSimpan = named(new QPushButton(QStringLiteral("&Save"), this), "CmdSimpan");
    auto* quit = named(new QPushButton(QStringLiteral("Quit"), this), "CmdKeluar");
    bar->addStretch();
    bar->addWidget(CmdSimpan);
    bar->addWidget(quit);
    right->addLayout(bar);

    setPaletteActive(false);
    connect(OptActive, &QRadioButton::toggled, this, [this](bool on) { setPaletteActive(on); });
    Picture1->picked = [this](QRgb p) {
        showColour(quint32(qRed(p)) | quint32(qGreen(p)) << 8 | quint32(qBlue(p)) << 16);
    };
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        TxtOldColor->setEnabled(on);
        if (on) TxtOldColor->setFocus();
    });
    connect(more, &QPushButton::clicked, this, [this] { moreColor(); });
    connect(CmdSimpan, &QPushButton::clicked, this, [this] { simpan(); });
    connect(quit, &QPushButton::clicked, this, [this] { unloadForm(); });

    if (!requestRoad()) {
        TxtKodeWrn->setEnabled(true);
        return;
    }
    readRequest();
}

void Frm_MasterWarna::readRequest() {
    try {
        const std::optional<Request> q = findRequest(ctx_.db, reqMatchNum_);
        requestFound_ = q.has_value();
        if (!q) return;
        requestAsRead_ = q->asRead;
        TxtWarna->setText(q->colorName);
        TxtJenis->setText(q->jenis);
        if (q->date.isValid()) DTPicker1->setDate(q->date.date());
        TxtCust->setText(q->perusahaan);
        TxtSalName->setText(q->salesName);
        custId_ = q->custId;
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The request could not be read."), e);
    }
}

void Frm_MasterWarna::onActivate() {
    if (!requestRoad()) return;
    if (!requestFound_) {
        // Nothing to record a result for: the list handed over no open request.
        CmdSimpan->setEnabled(false);
        ctx_.ui.message(kRequestNotFound, QStringLiteral("Error"), platform::Icon::Stop);
        unloadForm();
        return;
    }
    try {
        const std::optional<Prefix> p = prefixOf(ctx_.db, custId_);
        if (!p) {
            const auto a = ctx_.ui.message(QStringLiteral("Customer  ") + TxtCust->text() +
                                               QStringLiteral("\nMatching Code has not been made.\n\n"
                                                              "Do you want to create a matching code ?"),
                                           QStringLiteral("ATTENTION"), platform::Icon::Exclamation,
                                           platform::Buttons::YesNo);
            if (a != platform::Answer::Yes) {
                unloadForm();
                return;
            }
            if (platform::Form* f = ctx_.windows.form(QStringLiteral("Frm_MasterCodeCol"))) {
                f->presetControl(QStringLiteral("TxtKdCust"), "text", custId_);
                // Its closing activates this window again, which asks again or proposes the number.
                ctx_.windows.showModal(f);
            }
            return;
        }
        const std::optional<QString> existing = colourOfRequest(ctx_.db, reqMatchNum_);
        TxtKodeWrn->setText(existing && !existing->isEmpty() ? *existing : proposedColourNumber(ctx_.db, *p));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The color code could not be read."), e);
    }
}

void Frm_MasterWarna::setPaletteActive(bool active) {
    Picture1->setEnabled(active);
    Picture1->setPicture(palettePicture(ctx_, active));
}

void Frm_MasterWarna::showColour(quint32 c) {
    colour_ = c;
    const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
    QPalette p = ShapeColor->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    ShapeColor->setPalette(p);
    Label11->setText(QString::number(c));
    LblRED->setText(QString::number(r));
    LblGREEN->setText(QString::number(g));
    LblBLUE->setText(QString::number(b));
}

void Frm_MasterWarna::moreColor() {
    quint32 c = colour_.value_or(0);
    bool cancelled = false;
    desktop::PickColor(ctx_, c, cancelled);
    if (cancelled) return;
    showColour(c);
    setWindowTitle(QStringLiteral("Color: %1    Red: %2 Green: %3 Blue: %4")
                       .arg(c)
                       .arg(c & 0xFF)
                       .arg((c >> 8) & 0xFF)
                       .arg((c >> 16) & 0xFF));
}

void Frm_MasterWarna::simpan() {
    if (Combo3->currentIndex() < 0) {
        ctx_.ui.message(QStringLiteral("You must fill WE number ..."), QStringLiteral("Error"),
                        platform::Icon::Stop);
        return;
    }
    if (ctx_.ui.message(QStringLiteral("Data is correct ...?"), QStringLiteral("Confirm"),
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    MatchingInput in;
    in.requestRoad = requestRoad();
    in.reqMatchNum = reqMatchNum_;
    in.typedKode = TxtKodeWrn->text();
    in.pixel = colour_;
    in.warna = TxtWarna->text();
    in.jenis = TxtJenis->text();
    in.warnaLama = TxtOldColor->text();
    in.fastness = Combo2->currentText();
    in.lot = Combo3->currentText();
    in.ttlRedyeing = TxtTtlRedy->text();
    in.tglMasukReq = controls::dateOf(*DTPicker1);
    in.tglMatch = controls::dateOf(*DTPicker2);
    in.tglOKMatc = controls::dateOf(*DTPicker3);
    if (in.requestRoad) in.requestAsRead = requestAsRead_;
    try {
        const QString kode = saveMatching(ctx_.db, in);
        if (in.requestRoad && kode != TxtKodeWrn->text())
            ctx_.ui.message(QStringLiteral("The color number is saved as %1.").arg(kode),
                            QStringLiteral("Information"), platform::Icon::Information);
    } catch (const db::RowChangedMeanwhile& m) {
        // Another user recorded this request's result, or changed or removed the request.
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("request %1").arg(reqMatchNum_), m.removed()),
            QStringLiteral("Error"), platform::Icon::Exclamation);
        if (auto* list = ctx_.windows.existing<FrmOSMatchLAB>(QStringLiteral("FrmOSMatchLAB")))
            list->OSMatch();
        if (m.removed()) {
            unloadForm();
            return;
        }
        readRequest();
        onActivate(); // the request and its colour number as they now stand
        return;
    } catch (const Refused& r) {
        showRefusal(ctx_, r);
        return;
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The color has not been saved."), e);
        return;
    }
    if (auto* list = ctx_.windows.existing<FrmOSMatchLAB>(QStringLiteral("FrmOSMatchLAB"))) list->OSMatch();
    unloadForm();
}

} // namespace lab

/*
 * Builds the label menu and turns a button press into a modally shown entry window. onLoad lays
 * out the buttons under object names and then finds them again by those names to connect them, so
 * the widgets have to exist before the connecting starts. Seven of the buttons share two export
 * windows and differ only in the presets they hand to openEntry. openEntry gets the window from
 * ctx_.windows, applies the presets in order and only then shows it.
 */
#include "labels/Inside_Label_Option.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace labels {

namespace {

// Hands back the widget it was given, so that creating, naming and storing fit in one expression.
// The findChild calls at the end of onLoad depend on these names.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

void Inside_Label_Option::onLoad() {
    setWindowTitle(QStringLiteral("Inside Label Option"));
    auto* v = new QVBoxLayout(this);
    auto* lbl = named(new QLabel(this), "Lbl_IL");
    QFont f = lbl->font();
    f.setBold(true);
    f.setPointSize(12);
    lbl->setFont(f);
    v->addWidget(lbl);

    auto button = [this](QWidget* parent, const char* name, const QString& caption) {
        auto* b = named(new QPushButton(caption, parent), name);
        b->setMinimumHeight(30);
        return b;
    };
    auto* frame1 = named(new QGroupBox(QStringLiteral("Inside Label LOCAL"), this), "Frame1");
    auto* f1 = new QHBoxLayout(frame1);
    f1->addWidget(button(frame1, "Cmd_Lokal", QStringLiteral("LOCAL")));
    v->addWidget(frame1);

    auto* frame2 = named(new QGroupBox(QStringLiteral("Inside Label EXPORT"), this), "Frame2");
    auto* g = new QGridLayout(frame2);
    g->addWidget(named(new QLabel(QStringLiteral("TSP"), frame2), "Label1"), 0, 0, Qt::AlignCenter);
    g->addWidget(named(new QLabel(QStringLiteral("PALMA/60N/LUXO"), frame2), "Label11"), 0, 1,
                 Qt::AlignCenter);
    const char* left[] = {"Cmd_ExpPalmaCol", "Cmd_Exp30S", "Cmd_Exp30K", "Cmd_ExpZ60SRS"};
    const char* right[] = {"Cmd_Exp60NCol", "Cmd_Exp60NS", "Cmd_Exp60NK", "Cmd_ExpZ80SRS"};
    const QString captions[] = {QStringLiteral("COLOUR"), QStringLiteral("Shiro"), QStringLiteral("Kuro"),
                                QStringLiteral("SR Shiro")};
    // Row 0 holds the two headings, so pair i goes to row i + 1: i = 1 puts Cmd_Exp30S and
    // Cmd_Exp60NS side by side in row 2, both captioned Shiro. The three arrays run in step and
    // need four entries each.
    for (int i = 0; i < 4; ++i) {
        g->addWidget(button(frame2, left[i], captions[i]), i + 1, 0);
        g->addWidget(button(frame2, right[i], captions[i]), i + 1, 1);
    }
    v->addWidget(frame2);

    auto* frame3 = named(new QGroupBox(QStringLiteral("Case Label EXPORT"), this), "Frame3");
    auto* f3 = new QHBoxLayout(frame3);
    f3->addWidget(button(frame3, "CmdCase", QStringLiteral("CASE LABEL")));
    v->addWidget(frame3);

    auto* exit = named(new QPushButton(this), "Cmd_Exit");
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exit->setToolTip(QStringLiteral("Exit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    v->addLayout(bottom);

    // The name has to match an object name set above letter for letter, for findChild returns null
    // otherwise and Qt then makes no connection.
    auto on = [this](const char* name, std::function<void()> f) {
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this, std::move(f));
    };
    const QString wbrs = QStringLiteral("Frm_InputLbl_exp_WBRS");
    const QString palma = QStringLiteral("Frm_InputLbl_exp_Palma_60N");
    // Read-only stops typing in the box, not setText, so program code can still change the colour
    // key.
    auto locked = [](const char* key) {
        return std::vector<Preset>{{"Txt_Color", "text", QString::fromLatin1(key)},
                                   {"Txt_Color", "readOnly", true}};
    };
    // Visibility of Txt_Color is left alone here, while Cmd_Exp60NCol sets it to true; the entry
    // frame's colourMode goes by whether that box is shown.
    auto lockedBw = [](const char* key) {
        return std::vector<Preset>{{"Txt_Color", "text", QString::fromLatin1(key)},
                                   {"Txt_Color", "readOnly", true},
                                   {"Txt_Color1", "visible", false}};
    };
    on("Cmd_Lokal", [this] { openEntry(QStringLiteral("Frm_InputLbl"), {}); });
    on("Cmd_ExpPalmaCol", [this] { openEntry(QStringLiteral("Frm_InputLbl_exp"), {}); });
    // The window name and the preset helper are captured by copy because the click comes after
    // onLoad has returned and its locals are gone.
    on("Cmd_Exp30S", [=, this] { openEntry(wbrs, locked("999")); });
    on("Cmd_Exp30K", [=, this] { openEntry(wbrs, locked("998")); });
    on("Cmd_ExpZ60SRS", [=, this] { openEntry(wbrs, locked("10")); });
    on("Cmd_Exp60NCol", [=, this] {
        openEntry(palma, {{"Txt_Color", "visible", true}, {"Txt_Color1", "visible", true}});
    });
    on("Cmd_Exp60NS", [=, this] { openEntry(palma, lockedBw("999")); });
    on("Cmd_Exp60NK", [=, this] { openEntry(palma, lockedBw("998")); });
    on("Cmd_ExpZ80SRS", [=, this] { openEntry(palma, lockedBw("10")); });
    on("CmdCase", [this] { openEntry(QStringLiteral("Frm_InputLblCase"), {}); });
    on("Cmd_Exit", [this] { unloadForm(); });
}

void Inside_Label_Option::openEntry(const QString& window, const std::vector<Preset>& presets) {
    platform::Form* f = ctx_.windows.form(window);
    if (!f) return;
    // Applied before the window is shown, so that it comes up already in the mode of the button
    // pressed.
    for (const Preset& p : presets)
        f->presetControl(QLatin1String(p.control), p.property, p.value);
    ctx_.windows.showModal(f);
}

} // namespace labels

/*
 * Lists the laboratory's open items of one kind and opens the window that deals with the chosen
 * one. The kind is read once at load from the OSType property and kept in kind_, which decides
 * what refresh() reads, whether searching is possible and which window process() opens. Each list
 * item carries its source line, from which process() takes the id to hand on. After that window
 * closes the list is read again.
 */
#include "lab/FrmOSMatchLAB.h"

#include "lab/private/LabWidgets_p.h"

#include "controls/Holds.h"
#include "platform/ControlWidths.h"
#include "platform/WindowShape.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace lab {

FrmOSMatchLAB::FrmOSMatchLAB(core::AppContext& ctx) : ctx_(ctx) {}

void FrmOSMatchLAB::onLoad() {
    setWindowTitle(QStringLiteral("Form Outstanding Matching LAB"));
    // OSType has to be set before the window loads, since it is not read again later.
    kind_ = outstandingKind(property("OSType").toString());
    auto* g = new QGridLayout(this);
    List1 = named(new QTreeWidget(this), "List1");
    // At its least a request's number, kind and colour show whole, the
    // customer beyond them scrolls; a check's number is the longer.
    List1->setMinimumSize(platform::listNeed(
        *List1,
        {{{}, platform::sampleValue(platform::ValueKind::Code, 14)},
         {{}, core::widestValue(QStringLiteral("RequestMatching"), QStringLiteral("Jenis"))},
         {{}, core::widestValue(QStringLiteral("RequestMatching"), QStringLiteral("ColorName"))}},
        16));
    List1->setColumnCount(4);
    List1->setHeaderHidden(true);
    List1->setRootIsDecorated(false);
    List1->setUniformRowHeights(true);
    List1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The stretch would override the content width for the last column, the one that is meant to
    // scroll.
    List1->header()->setStretchLastSection(false);
    g->addWidget(List1, 0, 0, 1, 4);
    auto* l1 = named(new QLabel(QStringLiteral("&Type Like"), this), "Label1");
    // What a search is typed against: the requests' kinds and customers.
    Text1 = named(new QLineEdit(this), "Text1");
    core::holdsColumn(*Text1, QStringLiteral("RequestMatching"), QStringLiteral("Jenis"));
    // The buddy makes Alt+T in the caption move to this box.
    l1->setBuddy(Text1);
    auto* l2 = named(new QLabel(QStringLiteral("&Cust Like"), this), "Label2");
    Text2 = named(new QLineEdit(this), "Text2");
    core::holdsColumn(*Text2, QStringLiteral("RequestMatching"), QStringLiteral("Perusahaan"));
    l2->setBuddy(Text2);
    g->addWidget(l1, 1, 0);
    g->addWidget(Text1, 1, 1);
    g->addWidget(l2, 2, 0);
    g->addWidget(Text2, 2, 1);
    // The list takes the spare width, past the search captions and boxes.
    g->setColumnStretch(3, 1);
    // The searches read colour-matching requests: they belong to that list only.
    Text1->setEnabled(kind_ == OutstandingKind::Matching);
    Text2->setEnabled(kind_ == OutstandingKind::Matching);
    auto* bar = new QHBoxLayout;
    auto* proses = named(new QPushButton(QStringLiteral("Process"), this), "CmdProses");
    auto* cetak = named(new QPushButton(QStringLiteral("Print"), this), "CmdCetak");
    auto* keluar = named(new QPushButton(QStringLiteral("Quit"), this), "CmdKeluar");
    bar->addStretch();
    bar->addWidget(proses);
    bar->addWidget(cetak);
    bar->addWidget(keluar);
    g->addLayout(bar, 3, 0, 1, 4);
    // The casts give the braced list one common pointer type. The filter on these three is what
    // makes Enter work in filterEvent().
    for (QWidget* w :
         {static_cast<QWidget*>(List1), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)})
        w->installEventFilter(this);
    closeOnEscape(List1);
    connect(proses, &QPushButton::clicked, this, [this] { process(); });
    connect(keluar, &QPushButton::clicked, this, [this] { unloadForm(); });
    // Comes last, as it needs both kind_ and List1.
    refresh();
}

// Enter opens the chosen line from the list and starts a search from either box; every other event
// goes on to the base form.
bool FrmOSMatchLAB::filterEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // The cast relies on the type test above: a KeyPress event is a QKeyEvent.
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Qt reports the main key as Return and the one on the number pad as Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (o == List1)
                process();
            else if (o == Text1)
                search(SearchBy::Jenis, Text1->text());
            else if (o == Text2)
                search(SearchBy::Perusahaan, Text2->text());
            // Reports the key as handled, so that the focused control does not act on it as well.
            return true;
        }
    }
    return platform::Form::filterEvent(o, e);
}

// Replaces the whole list. The old items are deleted by clear(), and the new ones belong to the
// tree once added.
void FrmOSMatchLAB::fill(const QStringList& lines) {
    List1->clear();
    QList<QTreeWidgetItem*> items;
    for (const QString& line : lines) {
        auto* item = new QTreeWidgetItem(valuesOfLine(line));
        // The columns are split for display; process() needs the undivided line to find the id.
        item->setData(0, Qt::UserRole, line);
        items << item;
    }
    List1->addTopLevelItems(items);
}

void FrmOSMatchLAB::refresh() {
    try {
        // The lines are read before fill() clears anything, so a failed read would leave the old
        // list standing; the handler here empties it.
        fill(outstandingLines(ctx_.db, kind_));
    } catch (const db::Error& e) {
        List1->clear();
        showFailure(ctx_, QStringLiteral("The list could not be read."), e);
    }
}

// Fills the list whatever kind_ is and leaves kind_ alone. process() reads ids by kind_, so the
// window must have been loaded with the matching kind; the same holds for the two methods below. A
// failed read keeps the previous lines.
void FrmOSMatchLAB::OSMatch() {
    try {
        fill(outstandingLines(ctx_.db, OutstandingKind::Matching));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The list could not be read."), e);
    }
}

void FrmOSMatchLAB::OSFastness() {
    try {
        fill(outstandingLines(ctx_.db, OutstandingKind::Fastness));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The list could not be read."), e);
    }
}

void FrmOSMatchLAB::OSOilCek() {
    try {
        fill(outstandingLines(ctx_.db, OutstandingKind::Oil));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The list could not be read."), e);
    }
}

void FrmOSMatchLAB::search(SearchBy by, const QString& text) {
    // Searching covers matching requests only, so for another kind the list stays as it is.
    if (kind_ != OutstandingKind::Matching) return;
    try {
        // Each box searches by itself, without regard to the other's text. The result stays until
        // the next fill; the refresh() after process() brings back the full list.
        fill(searchRequests(ctx_.db, by, text));
    } catch (const db::Error& e) {
        showFailure(ctx_, QStringLiteral("The list could not be read."), e);
    }
}

void FrmOSMatchLAB::process() {
    if (kind_ == OutstandingKind::None) return;
    QTreeWidgetItem* item = List1->currentItem();
    // A tree can have a current item that is not selected, so both are tested before a line counts
    // as chosen.
    if (!item || !item->isSelected()) {
        ctx_.ui.message(QStringLiteral("Choose a line of the list first."), {}, platform::Icon::Information);
        return;
    }
    const QString id = idOfLine(kind_, item->data(0, Qt::UserRole).toString());
    platform::Form* f = nullptr;
    if (kind_ == OutstandingKind::Matching) {
        f = ctx_.windows.form(QStringLiteral("Frm_MasterWarna"));
        if (!f) return;
        // The matching window takes the id and a status as variables, the check windows take it as
        // the text of their id box. Either way it is set before the window is shown.
        f->presetVariable("ReqMatchNum", id);
        f->presetVariable("Status", true);
    } else {
        f = ctx_.windows.form(kind_ == OutstandingKind::Fastness ? QStringLiteral("FrmCekFastness")
                                                                 : QStringLiteral("FrmCekOil"));
        if (!f) return;
        f->presetControl(kind_ == OutstandingKind::Fastness ? QStringLiteral("TxtFastnessID")
                                                            : QStringLiteral("TxtCekID"),
                         "text", id);
    }
    ctx_.windows.showModal(f);
    // What was done there leaves the list at once.
    if (!isUnloaded()) refresh();
}

} // namespace lab

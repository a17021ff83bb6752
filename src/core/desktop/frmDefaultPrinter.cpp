/*
 * Lets the user pick a default printer from a list and stores its entry text in the settings.
 * onLoad builds the window, offers to put back a default left by an opening that did not close,
 * then records the current default and sets a flag to "0", which onUnload sets to "1". The button
 * and a double click both lead through setSelected, setDefault and markDefault, which moves the
 * tick. An item's tick and its UserRole value must agree, and marking_ is held while code changes
 * them so that the itemChanged handler keeps out.
 */
#include "desktop/frmDefaultPrinter.h"

#include "desktop/Printers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace desktop {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

frmDefaultPrinter::frmDefaultPrinter(core::AppContext& ctx) : ctx_(ctx) {}

void frmDefaultPrinter::onLoad() {
    setWindowTitle(QStringLiteral("Default Printer Selection"));
    auto* grid = new QGridLayout(this);
    auto* lblPrinters = new QLabel(QStringLiteral("Choose From Available Printers:"), this);
    lblPrinters->setObjectName(QStringLiteral("lblPrinters"));
    lvwPrinter = new QTreeWidget(this);
    lvwPrinter->setObjectName(QStringLiteral("lvwPrinter"));
    lvwPrinter->setColumnCount(1);
    lvwPrinter->setHeaderLabels({QStringLiteral("Printer")});
    lvwPrinter->setRootIsDecorated(false);
    lvwPrinter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwPrinter->installEventFilter(this);
    cmdSet = new QPushButton(QStringLiteral("Set Default Printer"), this);
    cmdSet->setObjectName(QStringLiteral("cmdSet"));
    cmdSet->setToolTip(QStringLiteral("Click to set selected printer as default"));
    cmdSet->setEnabled(false);
    auto* cmdExit = new QPushButton(QStringLiteral("&Close"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    for (auto* b : {cmdSet, cmdExit})
        b->setAutoDefault(false);
    chkConfirm = new QCheckBox(QStringLiteral("Confirm before setting default"), this);
    chkConfirm->setObjectName(QStringLiteral("chkConfirm"));
    chkRestore = new QCheckBox(QStringLiteral("Set back to original on exit"), this);
    chkRestore->setObjectName(QStringLiteral("chkRestore"));
    chkRestore->setToolTip(
        QStringLiteral("Return the default printer to what it was when this application started"));
    grid->addWidget(lblPrinters, 0, 0, 1, 2);
    grid->addWidget(lvwPrinter, 1, 0, 1, 2);
    grid->addWidget(chkConfirm, 2, 0, 1, 2);
    grid->addWidget(chkRestore, 3, 0, 1, 2);
    grid->addWidget(cmdSet, 4, 0);
    grid->addWidget(cmdExit, 4, 1, Qt::AlignLeft);
    // The list takes the spare width, over the Close button's column.
    grid->setColumnStretch(1, 1);
    // Tab goes down the window as it reads: the list, the two ticks, the buttons.
    setTabOrder(lvwPrinter, chkConfirm);
    setTabOrder(chkConfirm, chkRestore);
    setTabOrder(chkRestore, cmdSet);
    setTabOrder(cmdSet, cmdExit);

    connect(cmdSet, &QPushButton::clicked, this, &frmDefaultPrinter::setSelected);
    connect(cmdExit, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(lvwPrinter, &QTreeWidget::itemDoubleClicked, this, &frmDefaultPrinter::doubleClicked);
    connect(lvwPrinter, &QTreeWidget::itemSelectionChanged, this, &frmDefaultPrinter::updateSet);
    connect(lvwPrinter->header(), &QHeaderView::sectionClicked, this, &frmDefaultPrinter::sortBy);
    // The user does not tick entries: the mark follows the default printer.
    connect(lvwPrinter, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // setCheckState can emit itemChanged again, so the flag stops the handler from calling
        // itself. UserRole holds the truth: an entry never marked has no value there, which reads
        // as false, so a user's tick on it is taken off at once.
        if (marking_) return;
        marking_ = true;
        item->setCheckState(0, item->data(0, Qt::UserRole).toBool() ? Qt::Checked : Qt::Unchecked);
        marking_ = false;
    });

    const auto installed = printers().installed();
    // The items are already in the list when their tick is set, so without the flag each call
    // could run the handler above.
    marking_ = true;
    for (const auto& p : installed) {
        auto* item = new QTreeWidgetItem(lvwPrinter, {p.entry()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    marking_ = false;
    if (installed.size() > 1) {
        lvwPrinter->header()->setSortIndicatorShown(true);
        lvwPrinter->header()->setSortIndicator(0, Qt::AscendingOrder);
    }

    // A chooser that did not close last time offers the printer it found then.
    auto& s = ctx_.settings;
    const QString saved = s.value(kPrinterNameKey).toString();
    // The flag stays "0" from opening until onUnload writes "1", so finding "0" here means the
    // last window did not get that far. On a first run the key is empty and nothing is asked, nor
    // is it when the saved printer is still the default.
    if (s.value(kDeviceKey).toString() != saved &&
        s.value(kShutdownProperlyKey).toString() == QLatin1String("0")) {
        const QString text =
            QStringLiteral("It appears that the reruved ivevuva revore zodo crashed and has saved") + kCrLf +
            saved + kCrLf + QStringLiteral("as the original default printer.") + kCrLf + kCrLf +
            QStringLiteral("Do you want to restore it now?");
        if (ctx_.ui.message(text, QStringLiteral("Restore Original Default Printer?"), Icon::Question,
                            Buttons::YesNo, 2) == Answer::Yes)
            s.setValue(kDeviceKey, saved);
    }
    // Read after the question, so a restored printer counts as the original. After a refusal the
    // current default becomes the original and the saved one is overwritten.
    defaultAtOpening_ = s.value(kDeviceKey).toString();
    s.setValue(kPrinterNameKey, defaultAtOpening_);
    s.setValue(kShutdownProperlyKey, QStringLiteral("0"));
    markDefault(defaultAtOpening_);
    lvwPrinter->setFocus();
}

QTreeWidgetItem* frmDefaultPrinter::selectedItem() const {
    const auto sel = lvwPrinter->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Moves the tick to the given entry. An entry that is not in the list, such as a printer since
// removed, leaves the ticks as they are; if two rows have the same text, the first gets the tick.
void frmDefaultPrinter::markDefault(const QString& entry) {
    const auto found = lvwPrinter->findItems(entry, Qt::MatchExactly);
    if (found.isEmpty()) return;
    marking_ = true;
    for (int i = 0; i < lvwPrinter->topLevelItemCount(); ++i) {
        lvwPrinter->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        lvwPrinter->topLevelItem(i)->setData(0, Qt::UserRole, false);
    }
    QTreeWidgetItem* item = found.first();
    item->setData(0, Qt::UserRole, true);
    item->setCheckState(0, Qt::Checked);
    marking_ = false;
    lvwPrinter->scrollToItem(item);
    // Comes after the tick is set: a change of selection runs updateSet, which reads the tick to
    // decide on the button.
    lvwPrinter->setCurrentItem(item);
}

void frmDefaultPrinter::updateSet() {
    // With nothing selected the button keeps its state.
    if (QTreeWidgetItem* item = selectedItem()) cmdSet->setEnabled(item->checkState(0) != Qt::Checked);
}

void frmDefaultPrinter::setDefault(const QString& entry) {
    ctx_.settings.setValue(kDeviceKey, entry);
    markDefault(entry);
    // The entry is already selected when it comes from setSelected, so markDefault may change no
    // selection and updateSet may not run; the button is turned off here.
    cmdSet->setEnabled(false);
}

void frmDefaultPrinter::setSelected() {
    QTreeWidgetItem* item = selectedItem();
    if (!item) return;
    const QString entry = item->text(0);
    if (item->checkState(0) != Qt::Checked) {
        if (chkConfirm->isChecked()) {
            const QString text = QStringLiteral("You are about to set") + kCrLf + entry + kCrLf +
                                 QStringLiteral("as the default printer.") + kCrLf + kCrLf +
                                 QStringLiteral("Are you sure you want to do this?");
            // Any answer but Yes leaves the setting, the report window's label and this window as
            // they are.
            if (ctx_.ui.message(text, QStringLiteral("Set Default Printer?"), Icon::None, Buttons::YesNo,
                                2) != Answer::Yes)
                return;
        }
        setDefault(entry);
    }
    chosen_ = entry;
    // The invoice report window shows the printer it will print on.
    if (platform::Form* reports = ctx_.windows.existing(QStringLiteral("FrmInvLaporan")))
        if (auto* label = reports->findChild<QLabel*>(QStringLiteral("LblPrinter"))) label->setText(entry);
    unloadForm();
}

// The current default only brings up a message and the window stays open; any other entry takes
// the same path as the button, with its question if that is ticked.
void frmDefaultPrinter::doubleClicked() {
    QTreeWidgetItem* item = selectedItem();
    if (!item) return;
    if (item->checkState(0) == Qt::Checked) {
        ctx_.ui.message(item->text(0) + kCrLf + QStringLiteral("is already set as the default printer."),
                        QStringLiteral("Default Printer Set"), Icon::Exclamation);
        return;
    }
    setSelected();
}

void frmDefaultPrinter::sortBy(int column) {
    if (lvwPrinter->topLevelItemCount() == 0) return;
    // A second click on the same column turns the order round, A to Z and then Z to A; the ticks
    // move with their rows.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        sortColumn_ = column;
        sortOrder_ = Qt::AscendingOrder;
    }
    lvwPrinter->sortItems(column, sortOrder_);
    if (QTreeWidgetItem* item = selectedItem()) lvwPrinter->scrollToItem(item);
    lvwPrinter->setFocus();
    if (lvwPrinter->topLevelItemCount() > 1) lvwPrinter->header()->setSortIndicator(0, sortOrder_);
}

bool frmDefaultPrinter::filterEvent(QObject* o, QEvent* e) {
    // Space would tick an entry.
    if (o == lvwPrinter && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space)
        return true;
    return platform::Form::filterEvent(o, e);
}

bool frmDefaultPrinter::onUnload() {
    auto& s = ctx_.settings;
    // Opened with printer A, then changed to B: with the box ticked A is stored again, without it
    // B stays.
    if (chkRestore->isChecked()) s.setValue(kDeviceKey, defaultAtOpening_);
    // Tells the next opening that this one closed, so it offers no restore.
    s.setValue(kShutdownProperlyKey, QStringLiteral("1"));
    s.setValue(kConfirmKey, chkConfirm->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

} // namespace desktop

/*
 * Runs two windows. In FrmLot, rows_ holds the lot cards as last read and current_ the shown row,
 * or -1; ButtonEnable switches between browsing and editing, reload refills rows_ and the grid,
 * and showCurrent copies the current card into the boxes. FrmSlot gathers colour and item pairs
 * per machine: filterEvent passes Enter and F3 to colorKey or itemKey, which edit two parallel
 * lists where equal positions form a pair, and save sends the lists to the database. With its
 * ViewLot property set, FrmSlot shows one day's stored entries through tampil instead.
 */
#include "planning/LotCardWindows.h"
#include "controls/DateBox.h"
#include "db/RowAsRead.h"

#include "planning/WorkEffortBoxes.h"

#include "controls/Holds.h"
#include "platform/WindowShape.h"

#include "platform/SharedPlace.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace planning {

namespace {

QComboBox* editableCombo(QWidget* parent, const QString& name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    // Entries are added by the window's own keys, never by Enter in the box.
    c->setInsertPolicy(QComboBox::NoInsert);
    // Index -1 means no entry is current, so the box starts empty.
    c->setCurrentIndex(-1);
    return c;
}

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter; both
// have to count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ---- Lot cards ------------------------------------------------------------------------

void FrmLot::onLoad() {
    setWindowTitle(QStringLiteral("Form1"));
    auto* g = new QGridLayout(this);
    FraMaster = new QGroupBox(this);
    FraMaster->setObjectName(QStringLiteral("FraMaster"));
    auto* fg = new QGridLayout(FraMaster);
    // Each box and drop-down shows its column of the lot card.
    const QString lot = QStringLiteral("LOT");
    // The caption goes into col and the box into col + 1, so columns 0 and 2 give two caption and
    // box pairs side by side in a grid of four columns.
    auto line = [&](const char* name, const char* label, int row, int col, const char* column) {
        auto* e = new QLineEdit(FraMaster);
        e->setObjectName(QLatin1String(name));
        core::holdsColumn(*e, lot, QLatin1String(column));
        fg->addWidget(new QLabel(QString::fromUtf8(label), FraMaster), row, col);
        fg->addWidget(e, row, col + 1);
        return e;
    };
    auto combo = [&](const char* name, const char* label, int row, int col, const char* column) {
        auto* c = new QComboBox(FraMaster);
        c->setObjectName(QLatin1String(name));
        core::holdsColumn(*c, lot, QLatin1String(column));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        fg->addWidget(new QLabel(QString::fromUtf8(label), FraMaster), row, col);
        fg->addWidget(c, row, col + 1);
        return c;
    };
    TxtLotID = line("TxtLotID", "Lot ID", 0, 0, "LotID");
    Combo1 = combo("Combo1", "Machine", 1, 0, "MesinID");
    Combo2 = combo("Combo2", "Group", 2, 0, "Grp");
    TxtCount = line("TxtCount", "Count", 3, 0, "Count");
    TxtLength = line("TxtLength", "Length", 4, 0, "Length");
    TxtColor = line("TxtColor", "Color", 0, 2, "Color");
    TxtSPColor = line("TxtSPColor", "SP.Color", 1, 2, "SPColor");
    TxtAmount = line("TxtAmount", "Amount", 2, 2, "Amount");
    TxtCommand = line("TxtCommand", "Command", 3, 2, "Command");
    TxtFast = line("TxtFast", "Fastness", 4, 2, "Fastness");
    // The grid is a child of FraMaster, so it is disabled together with the boxes while browsing;
    // the current card is then changed by the move buttons and by Find.
    DataGrid1 = new QTableWidget(FraMaster);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The count has to agree with the header labels below and with the cells array and column loop
    // in reload; a new column changes all of them.
    DataGrid1->setColumnCount(11);
    DataGrid1->setHorizontalHeaderLabels({"LotID", "MesinID", "Grp", "Count", "Length", "Color", "SPColor",
                                          "Amount", "Command", "Fastness", "Date"});
    fg->addWidget(DataGrid1, 5, 0, 1, 4);
    // The list and the command's text take the spare width, past the captions.
    fg->setColumnStretch(3, 1);
    g->addWidget(FraMaster, 0, 0, 1, 2);

    auto* moves = new QHBoxLayout;
    auto* CmdFirst = pushButton(this, "CmdFirst", "<<");
    auto* CmdPrev = pushButton(this, "CmdPrev", "<");
    auto* CmdNext = pushButton(this, "CmdNext", ">");
    auto* CmdLast = pushButton(this, "CmdLast", ">>");
    for (QPushButton* b : {CmdFirst, CmdPrev, CmdNext, CmdLast})
        moves->addWidget(b);
    g->addLayout(moves, 1, 0);
    TxtTglview = controls::dateBox(this, "TxtTglview", ctx_.clock, {.day = ctx_.clock.today()});
    auto* view = new QHBoxLayout;
    view->addWidget(TxtTglview);
    // Nothing shows it: the lots left are entered and kept from the lot-left window.
    auto* cmdViewLot = pushButton(this, "cmdViewLot", "View Lot");
    cmdViewLot->setVisible(false);
    view->addWidget(cmdViewLot);
    auto* CmdCetak = pushButton(this, "CmdCetak", "Print");
    auto* Command1 = pushButton(this, "Command1", "Print Detail");
    view->addWidget(CmdCetak);
    view->addWidget(Command1);
    g->addLayout(view, 1, 1);
    // The lot frame widens past the record moves.
    g->setColumnStretch(1, 1);

    // The browsing buttons and the editing ones take turns in one place.
    auto* actions = new platform::SharedPlace;
    auto* browseRow = new QHBoxLayout;
    auto* editRow = new QHBoxLayout;
    actions->addRow(browseRow);
    actions->addRow(editRow);
    auto* CmdAdd = pushButton(this, "CmdAdd", "&ADD");
    auto* CmdEdit = pushButton(this, "CmdEdit", "&EDIT");
    auto* CmdSave = pushButton(this, "CmdSave", "&SAVE");
    auto* CmdCancel = pushButton(this, "CmdCancel", "&CANCEL");
    auto* CmdDelete = pushButton(this, "CmdDelete", "&DELETE");
    auto* CmdFind = pushButton(this, "CmdFind", "&FIND");
    auto* CmdExit = pushButton(this, "CmdExit", "E&XIT");
    for (QPushButton* b : {CmdAdd, CmdEdit, CmdDelete, CmdFind, CmdExit})
        browseRow->addWidget(b);
    for (QPushButton* b : {CmdSave, CmdCancel})
        editRow->addWidget(b);
    g->addLayout(actions, 2, 0, 1, 2);
    // The move buttons belong to the browsing set: they vanish during an edit, so a pending card
    // cannot be overwritten by moving to another one.
    browseButtons_ = {CmdAdd, CmdEdit, CmdDelete, CmdFind, CmdExit, CmdFirst, CmdPrev, CmdNext, CmdLast};
    editButtons_ = {CmdSave, CmdCancel};

    // The targets may lie outside the list, such as -1 for Prev on the first card; moveTo brings
    // them back into range.
    connect(CmdFirst, &QPushButton::clicked, this, [this] { moveTo(0); });
    connect(CmdPrev, &QPushButton::clicked, this, [this] { moveTo(current_ - 1); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { moveTo(current_ + 1); });
    connect(CmdLast, &QPushButton::clicked, this, [this] { moveTo(int(rows_.size()) - 1); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { add(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { edit(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { remove(); });
    connect(CmdFind, &QPushButton::clicked, this, [this] { find(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(cmdViewLot, &QPushButton::clicked, this, [this] { viewLot(); });

    // A failed read is reported and the window still opens. The two boxes are editable, so a
    // machine or group can be typed even when its list stayed empty.
    try {
        Combo1->addItems(machineIds(ctx_.db));
        Combo2->addItems(lotGroups(ctx_.db));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }
    resize(900, 560);
}

void FrmLot::onActivate() {
    // A pending card survives the window's dialogs; only a browsing window reads the table again.
    if (!browsing_) return;
    // The current card is kept by its id, not its position, because rows may have been added or
    // removed since. The conditional expression yields a copy of the id, which reload needs
    // because it replaces rows_.
    reload(current_ >= 0 ? rows_[size_t(current_)].lotId : QString());
    ButtonEnable(true);
}

void FrmLot::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape do nothing here: the window closes through E&XIT.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        platform::Form::keyPressEvent(e);
    }
}

// The single switch between the two modes: browsing_, the visible button row and the state of the
// boxes change together. browsing_ also decides whether onActivate may read the table again, so
// setting it on its own would let the window and its data drift apart.
void FrmLot::ButtonEnable(bool browse) {
    browsing_ = browse;
    for (QPushButton* b : browseButtons_)
        b->setVisible(browse);
    for (QPushButton* b : editButtons_)
        b->setVisible(!browse);
    FraMaster->setEnabled(!browse);
}

// Reads all cards, refills the grid and makes the card with the id keep current. Without a match,
// or with an empty keep, the first card becomes current. keep must not refer to a string inside
// rows_, since rows_ is replaced before keep is compared.
void FrmLot::reload(const QString& keep) {
    try {
        rows_ = lotCards(ctx_.db);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
        // After a failed read the window shows no cards rather than old ones: current_ becomes -1
        // below and showCurrent empties the boxes.
        rows_.clear();
    }
    // The grid is filled afresh: reading again never adds the cards twice.
    const QSignalBlocker b(DataGrid1);
    DataGrid1->setRowCount(0);
    DataGrid1->setRowCount(int(rows_.size()));
    // The default if keep is not found: the first card, or -1 for an empty table. Other methods
    // take current_ >= 0 as proof that rows_ has that element.
    current_ = rows_.empty() ? -1 : 0;
    for (int r = 0; r < int(rows_.size()); ++r) {
        const LotCard& c = rows_[size_t(r)];
        // The order follows the header labels. An invalid date becomes an empty cell.
        const QString cells[] = {c.lotId,
                                 c.machine,
                                 c.group,
                                 c.count,
                                 c.length,
                                 c.color,
                                 c.spColor,
                                 c.amount,
                                 c.command,
                                 c.fastness,
                                 c.date.isValid() ? c.date.toString(QStringLiteral("dd/MM/yyyy"))
                                                  : QString()};
        for (int col = 0; col < 11; ++col)
            DataGrid1->setItem(r, col, new QTableWidgetItem(cells[col]));
        // Letter case is ignored, so "ab12" finds "AB12". The loop does not stop at a match; if
        // two ids differed only in case, the later row would win.
        if (!keep.isEmpty() && c.lotId.compare(keep, Qt::CaseInsensitive) == 0) current_ = r;
    }
    showCurrent();
}

// With no current card the empty card none is shown, so the same lines both fill and clear the
// boxes. Signals of the grid are blocked while its selection is set to match.
void FrmLot::showCurrent() {
    const LotCard none;
    const LotCard& c = current_ >= 0 ? rows_[size_t(current_)] : none;
    TxtLotID->setText(c.lotId);
    Combo1->setEditText(c.machine);
    Combo2->setEditText(c.group);
    TxtCount->setText(c.count);
    TxtLength->setText(c.length);
    TxtColor->setText(c.color);
    TxtSPColor->setText(c.spColor);
    TxtAmount->setText(c.amount);
    TxtCommand->setText(c.command);
    TxtFast->setText(c.fastness);
    const QSignalBlocker b(DataGrid1);
    if (current_ >= 0)
        DataGrid1->selectRow(current_);
    else
        DataGrid1->clearSelection();
}

void FrmLot::moveTo(int row) {
    // The first and last cards are the ends: moving past them stays on them.
    if (rows_.empty()) return;
    // With five cards, -1 becomes 0 and 5 becomes 4. The return for an empty list above is needed
    // because std::clamp requires a lower bound no greater than the upper one, and here the upper
    // one would be -1.
    current_ = std::clamp(row, 0, int(rows_.size()) - 1);
    showCurrent();
}

// The values are matched to the fields of LotCard by position, in the order in which reload fills
// its cells. The date stays empty; save passes today's date separately.
LotCard FrmLot::cardFromBoxes() const {
    return {TxtLotID->text(),
            Combo1->currentText(),
            Combo2->currentText(),
            TxtCount->text(),
            TxtLength->text(),
            TxtColor->text(),
            TxtSPColor->text(),
            TxtAmount->text(),
            TxtCommand->text(),
            TxtFast->text(),
            {}};
}

// current_ is left alone, so cancel can return to the card that was shown before. ButtonEnable
// comes before setFocus because a box in a disabled frame cannot take the focus.
void FrmLot::add() {
    adding_ = true;
    ButtonEnable(false);
    for (QLineEdit* e : {TxtLotID, TxtCount, TxtLength, TxtColor, TxtSPColor, TxtAmount, TxtCommand, TxtFast})
        e->clear();
    Combo1->setEditText(QString());
    Combo2->setEditText(QString());
    Combo1->setFocus();
}

void FrmLot::edit() {
    if (current_ < 0) {
        ctx_.ui.message(QStringLiteral("There is no lot card to edit."), {}, platform::Icon::Exclamation);
        return;
    }
    // The edit starts from the card as stored now: only a change made after
    // Edit refuses the save.
    const QString id = rows_[size_t(current_)].lotId;
    reload(id);
    // If the card is gone, reload falls back to the first card. Without this comparison the user
    // would be editing a different card from the one chosen.
    if (current_ < 0 || rows_[size_t(current_)].lotId.compare(id, Qt::CaseInsensitive) != 0) {
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("lot card %1").arg(id), true), {},
                        platform::Icon::Exclamation);
        return;
    }
    adding_ = false;
    // A copy of the card as read is kept apart from rows_ for the comparison at save time. The id
    // is kept as well, since the user may type a new one: changing L10 to L11 leaves L10 in
    // editedId_ and L11 in the card.
    editedAsRead_ = rows_[size_t(current_)];
    editedId_ = editedAsRead_.lotId;
    ButtonEnable(false);
    Combo1->setFocus();
}

// A new card is saved without an old id or a card to compare with; an edited one carries both. A
// refused card or a database error returns while still in editing mode, so what was typed can be
// corrected and saved again.
void FrmLot::save() {
    const LotCard card = cardFromBoxes();
    try {
        if (adding_)
            saveLotCard(ctx_.db, std::nullopt, card, ctx_.clock.today());
        else
            saveLotCard(ctx_.db, editedId_, card, ctx_.clock.today(), &editedAsRead_);
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(
            db::changedMeanwhileMessage(QStringLiteral("lot card %1").arg(editedId_), m.removed()), {},
            platform::Icon::Exclamation);
        // The typed changes are given up: the window goes back to browsing and shows the card as
        // now stored, or the first card if it was removed.
        ButtonEnable(true);
        reload(m.removed() ? QString() : editedId_);
        return;
    } catch (const LotCardRefused&) {
        // The card stays in the boxes for the user to mend.
        ctx_.ui.message(kLotCardRefused, {}, platform::Icon::Stop);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The lot card was not saved: %1").arg(e.message())), {},
            platform::Icon::Stop);
        return;
    }
    adding_ = false;
    ButtonEnable(true);
    // Looks for the id as typed, so a card whose id was changed is found under its new one.
    reload(card.lotId);
}

// Nothing is read from the database: the boxes are filled again from rows_, which the typing did
// not touch.
void FrmLot::cancel() {
    adding_ = false;
    ButtonEnable(true);
    showCurrent();
}

void FrmLot::remove() {
    if (current_ < 0) return;
    // The id box can be quoted here because Delete is offered only while browsing, when the boxes
    // are locked and show the current card.
    if (ctx_.ui.message(QStringLiteral("Are you sure you want to Delete Record with ID ") + TxtLotID->text(),
                        {}, platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // Taken after the question, since an activation of the window can reload the rows and move
    // current_. It is kept because the reload after the deletion sets current_ back to the first
    // card.
    const int at = current_;
    try {
        deleteLotCard(ctx_.db, rows_[size_t(at)].lotId, &rows_[size_t(at)]);
    } catch (const db::RowChangedMeanwhile& m) {
        const QString id = rows_[size_t(at)].lotId; // reload replaces the rows
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("lot card %1").arg(id), m.removed()), {},
                        platform::Icon::Exclamation);
        reload(id);
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The lot card was not deleted: %1").arg(e.message())), {},
            platform::Icon::Stop);
        return;
    }
    reload({});
    // Shows the card that moved up into the deleted one's place. Deleting index 2 of five shows
    // the former index 3; deleting index 4 leaves four cards, and moveTo clamps 4 to 3.
    moveTo(at);
}

// A cancelled or empty input ends the search silently. A match is shown by reading the whole list
// again, so a card stored since the last read can be shown too.
void FrmLot::find() {
    const std::optional<QString> answer =
        ctx_.ui.input(QStringLiteral("Input the ID you want to search !"), QStringLiteral("Mirta Search"));
    if (!answer || answer->isEmpty()) return;
    std::optional<QString> id;
    try {
        // Every card is searched, wherever the current one stands; the answer is one bound value.
        id = findLotCard(ctx_.db, *answer);
        if (id) reload(*id);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
        return;
    }
    if (!id) ctx_.ui.message(QStringLiteral("Data not Found !"), {}, platform::Icon::Stop);
}

void FrmLot::viewLot() {
    if (platform::Form* f = ctx_.windows.form(QStringLiteral("FrmSlot"))) {
        // Both values have to be set before showModal, because FrmSlot reads them as properties
        // when it is activated: ViewLot picks the view mode and TglLot the day.
        f->presetVariable("ViewLot", true);
        f->presetVariable("TglLot", controls::dateOf(*TxtTglview));
        ctx_.windows.showModal(f);
    }
}

// ---- Lots left ------------------------------------------------------------------------

namespace {

// Where group i stands: three rows of seven, so the captions run 1 to 21 across the screen.
// Seven groups of a colour's twenty characters are wider than the screen: a row
// stands in two lines, its first four groups above its last three.
struct Place {
    // A place counts in three rows (0 to 2) of seven columns (0 to 6); onLoad turns it into the
    // cell of the real grid.
    int row, col;
    int machineNumber;
};
// Maps i from 0 to 20. The group index does not run straight across the screen: 7 to 11 open the
// second row, 12 to 16 the third, and 17 to 20 fill the last two columns of both. For example, 17
// gives row 1, column 5, number 13, and 12 gives row 2, column 0, number 15.
Place placeOf(int i) {
    if (i <= 6) return {0, i, i + 1};
    if (i <= 11) return {1, i - 7, i + 1};
    if (i <= 16) return {2, i - 12, i + 3};
    if (i <= 18) return {1, i - 12, i - 4};
    return {2, i - 14, i + 1};
}

} // namespace

void FrmSlot::onLoad() {
    setWindowTitle(QStringLiteral("Form1"));
    auto* g = new QGridLayout(this);
    auto* heading = new QLabel(QStringLiteral("Form Sisa LOT Card Dan Proses DYEING"), this);
    heading->setObjectName(QStringLiteral("LblHeading"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    g->addWidget(heading, 0, 0);

    try {
        // Cut to at most kMachines entries. Group i belongs to machines_[i], so other loops test i
        // against both kGroups and the size of this list. If the read fails, no machine is added
        // and the groups below stay disabled.
        machines_ = machineIds(ctx_.db).mid(0, kMachines);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
    }

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* fg = new QGridLayout(Frame2);
    for (int i = 0; i < kGroups; ++i) {
        Group& gr = groups_[size_t(i)];
        const Place p = placeOf(i);
        auto* cell = new QVBoxLayout;
        gr.label = new QLabel(QStringLiteral("MESIN %1").arg(p.machineNumber), Frame2);
        gr.label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        gr.color = editableCombo(Frame2, QStringLiteral("CboColorID(%1)").arg(i));
        gr.item = editableCombo(Frame2, QStringLiteral("CboItemID(%1)").arg(i));
        // A group's entries are lot-left entries: a colour code and an inventory item each.
        core::holdsColumn(*gr.color, QStringLiteral("LotLeft"), QStringLiteral("ColorID"));
        core::holdsColumn(*gr.item, QStringLiteral("SInventoryItem"), QStringLiteral("InventoryItemID"));
        for (QWidget* w : {static_cast<QWidget*>(gr.label), static_cast<QWidget*>(gr.color),
                           static_cast<QWidget*>(gr.item)})
            cell->addWidget(w);
        fg->addLayout(cell, 2 * p.row + p.col / 4, p.col % 4);
        // A group without a machine has nowhere to keep its entries.
        const bool hasMachine = i < machines_.size();
        gr.color->setEnabled(hasMachine);
        gr.item->setEnabled(hasMachine);
        // In an editable combo box the key press may arrive at the box or at the line edit inside
        // it, so the filter watches both, and filterEvent compares with both.
        for (QComboBox* c : {gr.color, gr.item}) {
            c->installEventFilter(this);
            c->lineEdit()->installEventFilter(this);
        }
        // editTextChanged also fires when code changes the text, which is why colorTyped checks
        // settingText_. activated fires only for a choice by the user, so setting the partner box
        // from colorChosen or itemChosen does not call the other one back.
        connect(gr.color, &QComboBox::editTextChanged, this,
                [this, i](const QString& t) { colorTyped(i, t); });
        connect(gr.color, &QComboBox::activated, this, [this, i](int k) { colorChosen(i, k); });
        connect(gr.item, &QComboBox::activated, this, [this, i](int k) { itemChosen(i, k); });
    }
    g->addWidget(Frame2, 1, 0);

    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bottom = new QHBoxLayout(Frame1);
    bottom->addWidget(new QLabel(QStringLiteral("Group"), Frame1));
    TxtGroup = new QLineEdit(Frame1);
    TxtGroup->setObjectName(QStringLiteral("TxtGroup"));
    core::holdsColumn(*TxtGroup, QStringLiteral("LotLeft"), QStringLiteral("grp"));
    bottom->addWidget(TxtGroup);
    bottom->addWidget(new QLabel(QStringLiteral("Tanggal"), Frame1));
    // The day of the entries starts at today's date.
    TxtDate = controls::dateBox(Frame1, "TxtDate", ctx_.clock, {.day = ctx_.clock.today()});
    bottom->addWidget(TxtDate);
    auto* save = pushButton(Frame1, "Command1", "&Save");
    auto* exit = pushButton(Frame1, "Command2", "E&XIT");
    bottom->addWidget(save);
    bottom->addWidget(exit);
    bottom->addWidget(new QLabel(QStringLiteral("F3 = Delete"), Frame1));
    g->addWidget(Frame1, 2, 0);
    // this-> is needed because the local button named save hides the method.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(exit, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// An unset property reads as false, so a window opened without the preset is in entry mode.
bool FrmSlot::viewMode() const {
    return property("ViewLot").toBool();
}

// In entry mode an activation does nothing, so entries survive a switch to another window. In view
// mode the day is read again and the groups are locked; the bottom frame stays usable, and save
// returns at once in that mode.
void FrmSlot::onActivate() {
    if (!viewMode()) return;
    tampil();
    Frame2->setEnabled(false);
}

void FrmSlot::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape do nothing here: the window closes through E&XIT.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        platform::Form::keyPressEvent(e);
    }
}

// Shows the entries of the day in TglLot. A failed read returns before the lists are cleared.
// settingText_ stays set while they are rebuilt, so that colorTyped does not take the changing
// texts for typing and move the focus.
void FrmSlot::tampil() {
    std::vector<LotLeftEntry> entries;
    try {
        entries = lotsLeftOn(ctx_.db, property("TglLot").toDate());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Exclamation);
        return;
    }
    // Filled afresh: showing the day again does not list its entries twice.
    settingText_ = true;
    for (Group& gr : groups_) {
        gr.color->clear();
        gr.item->clear();
    }
    for (const LotLeftEntry& e : entries)
        for (int i = 0; i < kGroups && i < machines_.size(); ++i)
            if (machines_[i].compare(e.machine, Qt::CaseInsensitive) == 0) {
                // Colour and item are added together, which gives them the same position in their
                // lists. An entry whose machine is not in machines_ appears in no group.
                groups_[size_t(i)].color->addItem(e.color);
                groups_[size_t(i)].item->addItem(e.item);
            }
    // Adding the first entry to an empty combo box makes that entry current, so the boxes are set
    // back to no choice afterwards.
    for (Group& gr : groups_) {
        gr.color->setCurrentIndex(-1);
        gr.item->setCurrentIndex(-1);
    }
    settingText_ = false;
}

// Moves the focus to the item box once the colour text has a fitting length: 3 characters, or 6
// and more. At 4 or 5 characters it stays, so a user who comes back to lengthen a short code is
// not sent away before the sixth.
void FrmSlot::colorTyped(int g, const QString& text) {
    if (settingText_) return;
    // Choosing an entry of the list is a click, not typing.
    QComboBox* color = groups_[size_t(g)].color;
    // An entry that was chosen and then edited no longer equals its list text, so it counts as
    // typing again.
    if (color->currentIndex() >= 0 && color->itemText(color->currentIndex()) == text) return;
    // A colour code is three characters, or six and more.
    if (text.size() == 3 || text.size() >= 6) groups_[size_t(g)].item->setFocus();
}

// Remembers the chosen position, so that Enter in the colour box replaces this entry, and shows
// the item at the same position. If the item list is shorter, no item is selected.
void FrmSlot::colorChosen(int g, int k) {
    if (k < 0) return;
    chosen_ = k;
    colorFlag_ = true;
    settingText_ = true;
    groups_[size_t(g)].item->setCurrentIndex(k < groups_[size_t(g)].item->count() ? k : -1);
    settingText_ = false;
}

// The counterpart of colorChosen: selects the colour at the same position and then calls
// colorChosen, which records chosen_. itemFlag_ is what later tells itemKey to replace a pair
// instead of adding one.
void FrmSlot::itemChosen(int g, int k) {
    if (k < 0) return;
    itemFlag_ = true;
    Group& gr = groups_[size_t(g)];
    settingText_ = true;
    gr.color->setCurrentIndex(k < gr.color->count() ? k : -1);
    settingText_ = false;
    if (k < gr.color->count()) colorChosen(g, k);
}

// Empties the two boxes only; the entries in their lists stay.
void FrmSlot::clearTexts(int g) {
    Group& gr = groups_[size_t(g)];
    settingText_ = true;
    gr.color->setCurrentIndex(-1);
    gr.item->setCurrentIndex(-1);
    gr.color->setEditText(QString());
    gr.item->setEditText(QString());
    settingText_ = false;
}

// Returns true when the key is used up. Enter writes the edited text back over the chosen entry:
// with entry 1 chosen and changed from ABC to ABD, entry 1 becomes ABD. Without a chosen entry it
// adds nothing; a new colour enters the list through Enter in the item box, together with its
// item.
bool FrmSlot::colorKey(int g, int key) {
    Group& gr = groups_[size_t(g)];
    if (isEnter(key)) {
        if (colorFlag_ && chosen_ >= 0 && chosen_ < gr.color->count()) {
            const QString t = gr.color->currentText();
            settingText_ = true;
            gr.color->setItemText(chosen_, t);
            gr.color->setCurrentIndex(-1);
            settingText_ = false;
        }
        colorFlag_ = false;
        return true;
    }
    if (key == Qt::Key_F3) {
        // Without a current entry F3 is used up but removes nothing.
        const int k = gr.color->currentIndex();
        if (k < 0) return true;
        settingText_ = true;
        gr.color->removeItem(k);
        // The item at the same position goes too, so the later pairs stay aligned: after removing
        // entry 1, the former entry 2 is entry 1 in both lists.
        if (k < gr.item->count()) gr.item->removeItem(k);
        gr.color->setCurrentIndex(-1);
        gr.item->setCurrentIndex(-1);
        settingText_ = false;
        colorFlag_ = false;
        // Positions after the removed entry have shifted, so the remembered one must not be used
        // again.
        chosen_ = -1;
        return true;
    }
    return false;
}

// Enter stores the pair in the two boxes. A colour is required and an item is not: without a
// colour the key is used up and nothing changes.
bool FrmSlot::itemKey(int g, int key) {
    Group& gr = groups_[size_t(g)];
    if (isEnter(key)) {
        // Both texts are read before the lists change, because adding or changing entries can
        // replace what the boxes show.
        const QString color = gr.color->currentText();
        const QString item = gr.item->currentText();
        if (color.isEmpty()) return true;
        settingText_ = true;
        // After a choice from the item list the pair at chosen_ is overwritten, otherwise a new
        // one is appended. The item list can be shorter than the colour list, so the item is
        // appended when it has no entry at that position.
        if (itemFlag_ && chosen_ >= 0 && chosen_ < gr.color->count()) {
            gr.color->setItemText(chosen_, color);
            if (chosen_ < gr.item->count())
                gr.item->setItemText(chosen_, item);
            else
                gr.item->addItem(item);
        } else {
            gr.color->addItem(color);
            gr.item->addItem(item);
        }
        settingText_ = false;
        itemFlag_ = false;
        colorFlag_ = false;
        chosen_ = -1;
        clearTexts(g);
        gr.item->setFocus();
        return true;
    }
    if (key == Qt::Key_F3) {
        const int k = gr.item->currentIndex();
        if (k < 0) return true;
        settingText_ = true;
        // Only the item entry is removed and the colour list keeps its length. This is how the
        // item list comes to be the shorter one, and why code that uses a colour's position on it
        // checks the item count first.
        gr.item->removeItem(k);
        gr.item->setCurrentIndex(-1);
        settingText_ = false;
        itemFlag_ = false;
        return true;
    }
    return false;
}

// Enter and F3 in a group's boxes are handled here and, when the key method returns true, do not
// reach the combo box. Other events, and these keys on other widgets, go on to the base class.
bool FrmSlot::filterEvent(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (isEnter(key) || key == Qt::Key_F3) {
            for (int i = 0; i < kGroups; ++i) {
                const Group& gr = groups_[size_t(i)];
                // A group that has no boxes yet is passed over. Testing the colour box is enough,
                // since onLoad creates both boxes together.
                if (!gr.color) continue;
                if (watched == gr.color || watched == gr.color->lineEdit()) return colorKey(i, key);
                if (watched == gr.item || watched == gr.item->lineEdit()) return itemKey(i, key);
            }
        }
    }
    return platform::Form::filterEvent(watched, e);
}

// Only list entries are saved: text still standing in a box, not yet entered with Enter, is not
// part of them. With three colours and two items in a group, the third entry goes out with an
// empty item. A failed save keeps the window and its lists open for another try; a successful one
// closes it.
void FrmSlot::save() {
    if (viewMode()) return;
    std::vector<LotLeftEntry> entries;
    for (int i = 0; i < kGroups && i < machines_.size(); ++i) {
        const Group& gr = groups_[size_t(i)];
        for (int k = 0; k < gr.color->count(); ++k)
            // An item removed on its own leaves its colour without one: stored as no item.
            entries.push_back({machines_[i], gr.color->itemText(k),
                               k < gr.item->count() ? gr.item->itemText(k) : QString()});
    }
    try {
        saveLotsLeft(ctx_.db, entries, TxtGroup->text(), controls::dateOf(*TxtDate));
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The lots left were not saved: %1").arg(e.message())), {},
            platform::Icon::Stop);
        return;
    }
    unloadForm();
}

} // namespace planning

/*
 * Builds the windows for work effort types, their standards, party assignments and work
 * requirements, and the one that prints work effort cards. onLoad creates the boxes under object
 * names, and the shared helpers of CatalogueWindow find them again by those names, so a name must
 * be spelled alike wherever it is used. An ID of a type, party or requirement is looked up through
 * checkKey once it has six characters. A save gathers the boxes into one record and hands it to
 * the planning functions; a refusal or a database error is told to the user and leaves the window
 * open.
 */
#include "planning/CatalogueWindows.h"
#include "controls/DateBox.h"
#include "db/RowAsRead.h"

#include "controls/Holds.h"
#include "planning/WorkEffortBoxes.h"
#include "planning/private/KeyCheck_p.h"
#include "util/Numbers.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace planning {

namespace {

// The box shows the column's values: as wide as the column holds.
QLineEdit* holding(QLineEdit* e, const char* table, const char* column) {
    core::holdsColumn(*e, QLatin1String(table), QLatin1String(column));
    return e;
}

// The picker button right after the box of its row (in column 1), both in a
// row of their own to the grid's right edge: however wide the column of the
// boxes, the button stays beside its box.
void besideItsBox(QGridLayout* g, int row, QWidget* button) {
    // The box must already stand at this row in column 1. Call this once per row: afterwards the
    // cell holds a layout and no widget, so a second call would find a null box.
    QWidget* box = g->itemAtPosition(row, 1)->widget();
    // Taking the box out of the grid does not delete it, it keeps its parent. It has to leave the
    // grid before the new row layout can manage it.
    g->removeWidget(box);
    auto* pair = new QHBoxLayout;
    pair->addWidget(box);
    pair->addWidget(button);
    g->addLayout(pair, row, 1, 1, -1);
}

} // namespace

// ---- Shared -------------------------------------------------------------------------

void CatalogueWindow::lookupAnswer(const lookup::LookupAnswer& a) {
    // The code part of the chosen line, never its tab and description.
    const QString code = codePart(a.line.isEmpty() ? a.value : a.line);
    // Setting the text fires textChanged just as typing does, so a picked code runs the same
    // handlers, for example kindChanged for TxtWorkType. An answer naming a box this window does
    // not have is dropped.
    if (auto* e = findChild<QLineEdit*>(a.box)) e->setText(code);
}

// Escape and Enter are accepted here and go no further, so platform::Form gets no chance to act on
// them. Every other key takes the form's usual way.
void CatalogueWindow::keyPressEvent(QKeyEvent* e) {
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

// Takes two grid columns, the caption at col and the box at col + 1, which is why besideItsBox
// looks in column 1 for boxes placed at col 0. A maxLength of 0 or less leaves Qt's own limit in
// place.
QLineEdit* CatalogueWindow::box(QGridLayout* g, int row, int col, const char* name, const char* label,
                                int maxLength) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0) e->setMaxLength(maxLength);
    g->addWidget(new QLabel(QString::fromUtf8(label), this), row, col);
    g->addWidget(e, row, col + 1);
    return e;
}

QPushButton* CatalogueWindow::button(const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    // In a dialog an auto-default button is pressed by Enter typed in a box; with both flags off a
    // save needs a click or the button's own key.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The search goes down through the group boxes too, so it finds boxes inside a frame. A name that
// matches nothing reads as empty text, exactly like an empty box, so a misspelt name raises no
// error.
QString CatalogueWindow::textOf(const char* name) const {
    if (auto* e = findChild<QLineEdit*>(QLatin1String(name))) return e->text();
    if (auto* p = findChild<QPlainTextEdit*>(QLatin1String(name))) return p->toPlainText();
    return {};
}

// A text that differs from the current one fires textChanged and with it the handler connected to
// the box; setting the same text again fires nothing. Code that needs the handler to run in both
// cases must call it itself.
void CatalogueWindow::setTextOf(const char* name, const QString& t) {
    if (auto* e = findChild<QLineEdit*>(QLatin1String(name))) e->setText(t);
    if (auto* p = findChild<QPlainTextEdit*>(QLatin1String(name))) p->setPlainText(t);
}

void CatalogueWindow::warn(const QString& text, const QString& title) {
    ctx_.ui.message(text, title, platform::Icon::Exclamation);
}

// Only NotANumber takes its text from the refusal, since that text depends on the box that was
// wrong; the other reasons have fixed messages.
void CatalogueWindow::tell(const CatalogueRefused& r) {
    switch (r.reason()) {
    case CatalogueRefused::Reason::Exists:
        warn(QStringLiteral("Data Already Exists"));
        return;
    case CatalogueRefused::Reason::NotFound:
        warn(QStringLiteral("Data Not Found"));
        return;
    case CatalogueRefused::Reason::NotANumber:
        warn(r.detail());
        return;
    case CatalogueRefused::Reason::Empty:
        warn(QStringLiteral("Nothing to save: fill the id first."));
        return;
    }
}

// The returned function holds a bare pointer to this window, so it must not be kept longer than
// the window lives. It is handed to checkKey to report a lookup that ends in a database error.
std::function<void(const db::Error&)> CatalogueWindow::failed() {
    return [this](const db::Error& e) { tell(e); };
}

void CatalogueWindow::tell(const db::Error& e) {
    ctx_.ui.message(db::clerkMessage(e, QStringLiteral("There is an Error in Process\n%1").arg(e.message())),
                    QStringLiteral("Error"), platform::Icon::Exclamation);
}

// ---- Types ------------------------------------------------------------------------

void WorkEffortTypeWindow::onLoad() {
    // One class serves two windows: with edit_ the ID must already be stored and its row fills the
    // boxes, without it the ID must be new. Captions, key check, request numbers and save all
    // follow this flag.
    setWindowTitle(edit_ ? QStringLiteral("Form Work Effort Edit") : QStringLiteral("Form Work Effort New"));
    auto* g = new QGridLayout(this);
    // The limit of 6 characters matches idChanged, which looks an ID up from the sixth character
    // on, so a complete ID is checked as soon as it is typed.
    box(g, 0, 0, "TxtWorkID", edit_ ? "Find Work Effort Type ID" : "Work Effort Type ID", 6);
    g->addWidget(new QLabel(QStringLiteral("Description"), this), 1, 0);
    TxtWorkDesc = new QPlainTextEdit(this);
    TxtWorkDesc->setObjectName(QStringLiteral("TxtWorkDesc"));
    // Without this, Tab in a multi-line box would write a tab character into the description and
    // leave the focus where it is.
    TxtWorkDesc->setTabChangesFocus(true);
    TxtWorkDesc->setFixedHeight(60);
    g->addWidget(TxtWorkDesc, 1, 1, 1, 2);
    holdsNumberInFull(*box(g, 2, 0, "TxtStandardHours", "Standard Hours"));
    holding(box(g, 3, 0, "TxtWorkType", "Type"), "DWorkEffortType", "Type");
    auto* browseType = button("CmdBrowseType", "...");
    besideItsBox(g, 3, browseType);
    holding(box(g, 4, 0, "TxtWorkPart", "Part"), "SWorkEffortType", "PartId");
    auto* browsePart = button("CmdBrowsePart", "...");
    besideItsBox(g, 4, browsePart);

    auto* frame = new QGroupBox(QStringLiteral("Associated With"), this);
    auto* fg = new QGridLayout(frame);
    // A box of long text runs to the frame's right edge, past the column of the picker buttons.
    auto frameBox = [&](int row, const char* name, const char* label, const char* table, const char* column,
                        int span = 1) {
        // Boxes in the frame are children of the frame and not of the window, yet textOf and
        // setTextOf still reach them because their search is recursive.
        auto* e = new QLineEdit(frame);
        e->setObjectName(QLatin1String(name));
        holding(e, table, column);
        fg->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
        fg->addWidget(e, row, 1, 1, span);
        return e;
    };
    frameBox(0, "TxtAssWorkID", "Work Effort Type ID", "SWorkEffortTypeAssociation", "WorkEffortTypeIdTo");
    auto* browseAssId = button("CmdBrowseAccWorkID", "...");
    besideItsBox(fg, 0, browseAssId);
    // The association's kind is picked from its code table, whose codes are longer than the stored one.
    frameBox(1, "TxtAssTypeOf", "Type Of Association", "DWorkEffortTypeAssociation", "Type");
    auto* browseAssType = button("CmdBrowseAccType", "...");
    besideItsBox(fg, 1, browseAssType);
    frameBox(2, "TxtAssDesc", "Description", "SWorkEffortTypeAssociation", "Description", -1);
    fg->setColumnStretch(1, 1); // the boxes widen, past their captions
    g->addWidget(frame, 5, 0, 1, 3);
    // The description and the frame take the spare width, past the captions and the id boxes.
    g->setColumnStretch(2, 1);

    auto* fixed = button("mdFixedAssStandard", "Fixed Asset Standard");
    auto* part = button("CmdPartStandard", "Part Standard");
    auto* skill = button("CmdSkillStandard", "Skill Standard");
    auto* upd = button("CmdUpdate", "&Update");
    auto* cancel = button("CmdCancel", "&Cancel");
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {fixed, part, skill, upd, cancel})
        row->addWidget(b);
    g->addLayout(row, 6, 0, 1, 3);

    connect(findChild<QLineEdit*>(QStringLiteral("TxtWorkID")), &QLineEdit::textChanged, this,
            [this] { idChanged(); });
    connect(findChild<QLineEdit*>(QStringLiteral("TxtWorkType")), &QLineEdit::textChanged, this,
            [this] { kindChanged(); });
    // The base keeps the request numbers of the two windows apart: the pickers ask with 41, 43 and
    // 44 from the edit window and with 31, 33 and 34 from the new one.
    const int base = edit_ ? 40 : 30;
    connect(browseType, &QPushButton::clicked, this, [this, base] {
        lookup::ask(ctx_, *this, QStringLiteral("DWorkEffortType"), QStringLiteral("Type,Description"),
                    base + 1);
    });
    connect(browseAssId, &QPushButton::clicked, this, [this, base] {
        lookup::ask(ctx_, *this, QStringLiteral("SWorkEffortType"),
                    QStringLiteral("WorkEffortTypeID,Description"), base + 3);
    });
    connect(browseAssType, &QPushButton::clicked, this, [this, base] {
        lookup::ask(ctx_, *this, QStringLiteral("DWorkEffortTypeAssociation"),
                    QStringLiteral("Type,Description"), base + 4);
    });
    // Fixed-asset and skill standards open on the first row from the edit window.
    connect(fixed, &QPushButton::clicked, this,
            [this] { openStandard("FrmWorkFixedAssetStandard", !edit_); });
    // Part standards start on a new row from both windows, unlike the two beside it, which do so
    // only when edit_ is off.
    connect(part, &QPushButton::clicked, this, [this] { openStandard("FrmWorkPartStandard", true); });
    connect(skill, &QPushButton::clicked, this, [this] { openStandard("FrmWorkSkillStandard", !edit_); });
    connect(upd, &QPushButton::clicked, this, [this] { update(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// The part box is open only while the type reads exactly "3"; "3.0" or a leading space keeps it
// shut. Shutting it does not empty it, so typeFromBoxes still reads the text it holds.
void WorkEffortTypeWindow::kindChanged() {
    const bool part = textOf("TxtWorkType") == QLatin1String("3");
    findChild<QLineEdit*>(QStringLiteral("TxtWorkPart"))->setEnabled(part);
    findChild<QPushButton*>(QStringLiteral("CmdBrowsePart"))->setEnabled(part);
}

// Every change of the ID withdraws pending_ first, so update() can save only after the text now in
// the box has passed its check. Five characters stop at the length test without a lookup or a
// message.
void WorkEffortTypeWindow::idChanged() {
    pending_ = false;
    const QString id = textOf("TxtWorkID");
    if (id.size() < 6) return;
    // One lookup answers opposite questions: the edit window needs a row to be found, the new
    // window needs none. The message passed along is the one for the unwanted result.
    const auto t = checkKey(ctx_,
                            {edit_ ? KeyMustBe::Stored : KeyMustBe::New,
                             edit_ ? QStringLiteral("Data Not Found") : QStringLiteral("Data Already Exists"),
                             QStringLiteral("Error"), edit_ ? nullptr : TxtWorkDesc, nullptr, failed()},
                            [&] { return findWorkEffortType(ctx_.db, id); });
    if (!t) return;
    pending_ = true;
    // A new ID has no stored row, so the method must end here; the lines below read t.row, which
    // is filled only in the edit window.
    if (!edit_) return;
    // The row as read is kept for update(), which hands it to changeWorkEffortType along with the
    // new values; a row another user changed since then comes back as RowChangedMeanwhile.
    shown_ = *t.row;
    // Setting the type runs kindChanged, so the part box is already opened or shut when the part
    // is filled in on the next line.
    setTextOf("TxtWorkType", util::quantityText(t.row->type.type));
    setTextOf("TxtWorkPart", t.row->type.partId);
    setTextOf("TxtStandardHours", util::quantityText(t.row->type.standardHours));
    setTextOf("TxtWorkDesc", t.row->type.description);
    if (t.row->association) {
        setTextOf("TxtAssWorkID", t.row->association->to);
        setTextOf("TxtAssTypeOf", t.row->association->type);
        setTextOf("TxtAssDesc", t.row->association->description);
    }
}

// Braced values are evaluated from left to right, so a bad Type is refused before a bad Standard
// Hours. Call it inside a try, as update() does, so that a refused number is told to the user.
WorkEffortType WorkEffortTypeWindow::typeFromBoxes() const {
    return {textOf("TxtWorkID"), requireNumber(textOf("TxtWorkType"), QStringLiteral("Type")),
            textOf("TxtWorkPart"),
            requireNumber(textOf("TxtStandardHours"), QStringLiteral("Standard Hours")),
            textOf("TxtWorkDesc")};
}

// Saves through addWorkEffortType or changeWorkEffortType, depending on edit_, and closes the
// window only when the call came back without an exception. After any failure the user can correct
// the boxes and press Update again.
void WorkEffortTypeWindow::update() {
    if (!pending_) {
        warn(edit_ ? QStringLiteral("Data Not Found")
                   : QStringLiteral("Nothing to save: type a new id first."));
        return;
    }
    const TypeAssociation a{textOf("TxtAssWorkID"), textOf("TxtAssTypeOf"), textOf("TxtAssDesc")};
    try {
        if (edit_)
            changeWorkEffortType(ctx_.db, typeFromBoxes(), a, shown_ ? &*shown_ : nullptr);
        else
            addWorkEffortType(ctx_.db, typeFromBoxes(), a);
    } catch (const db::RowChangedMeanwhile& m) {
        warn(db::changedMeanwhileMessage(QStringLiteral("work effort type %1").arg(textOf("TxtWorkID")),
                                         m.removed()));
        // The type as it now stands; one that went leaves nothing to save.
        if (m.removed())
            pending_ = false;
        else
            idChanged();
        // After a conflict the boxes hold the stored values and shown_ the fresh row, so another
        // Update is compared with what the user now sees. Changes typed before have to be typed
        // again.
        return;
    } catch (const CatalogueRefused& r) {
        tell(r);
        return;
    } catch (const db::Error& e) {
        tell(e);
        return;
    }
    unloadForm();
}

// The standard's onLoad reads WorkEffortTypeID and NewRecord as properties, so both are set before
// the window is shown. Without an ID there is no type to attach standards to, and nothing opens.
void WorkEffortTypeWindow::openStandard(const char* window, bool newRecord) {
    const QString id = textOf("TxtWorkID");
    if (id.isEmpty()) return;
    if (platform::Form* f = ctx_.windows.form(QLatin1String(window))) {
        f->presetVariable("WorkEffortTypeID", id);
        f->presetVariable("NewRecord", newRecord);
        ctx_.windows.showModal(f);
    }
}

// ---- Standards ----------------------------------------------------------------------

void StandardWindow::onLoad() {
    setWindowTitle(QStringLiteral("Form1"));
    typeId_ = property("WorkEffortTypeID").toString();
    auto* g = new QGridLayout(this);
    QPushButton* browse = nullptr;
    // Each kind fills idBoxes_ and labels_ side by side: entry 0 is the ID and entry i belongs to
    // estimate i - 1. showRow and ok() walk these lists, so their order must be that of the
    // estimates in a Standard, or figures land in the wrong column.
    switch (kind_) {
    case StandardKind::FixedAsset: {
        auto* frame = new QGroupBox(QStringLiteral("Frame1"), this);
        auto* fg = new QGridLayout(frame);
        g->addWidget(frame, 0, 0, 1, 3);
        // The estimates are kept as typed.
        auto frameBox = [&](int row, const char* name, const char* label, const char* column) {
            auto* e = new QLineEdit(frame);
            e->setObjectName(QLatin1String(name));
            holding(e, "SWorkEffortFixedAssetStandard", column);
            fg->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
            fg->addWidget(e, row, 1);
        };
        frameBox(0, "TxtFixedAss", "Fixed Asset Type ID", "FixedAssetTypeId");
        browse = button("CmdBrowseFixedAss", "...");
        besideItsBox(fg, 0, browse);
        frameBox(1, "TxtEstQuan", "Est Quantity", "EstQuantity");
        frameBox(2, "TxtEstDur", "Est Duration", "EstDuration");
        frameBox(3, "TxtEstCost", "Est Cost", "EstCost");
        // For a fixed asset, entry 1, TxtEstQuan, therefore shows estimates[0], and entry 3,
        // TxtEstCost, shows estimates[2].
        idBoxes_ = {QStringLiteral("TxtFixedAss"), QStringLiteral("TxtEstQuan"), QStringLiteral("TxtEstDur"),
                    QStringLiteral("TxtEstCost")};
        labels_ = {QStringLiteral("Fixed Asset Type ID"), QStringLiteral("Est Quantity"),
                   QStringLiteral("Est Duration"), QStringLiteral("Est Cost")};
        // The pickers of the three kinds ask with different request numbers: 51 for a fixed asset,
        // 52 for a part and 53 for a skill.
        connect(browse, &QPushButton::clicked, this, [this] {
            lookup::ask(ctx_, *this, QStringLiteral("SFixedAssetType"),
                        QStringLiteral("FixAssetTypeId,Description"), 51);
        });
        break;
    }
    case StandardKind::Part:
        holding(box(g, 0, 0, "TXtPartID", "Part ID"), "SWorkEffortPartStandard", "PartId");
        browse = button("CmdBrowsePartID", "...");
        besideItsBox(g, 0, browse);
        // The estimates show as numbers in full.
        holdsNumberInFull(*box(g, 1, 0, "TxtEstQuan", "Est Quantity"));
        holdsNumberInFull(*box(g, 2, 0, "TxtEstCost", "Est Cost"));
        idBoxes_ = {QStringLiteral("TXtPartID"), QStringLiteral("TxtEstQuan"), QStringLiteral("TxtEstCost")};
        labels_ = {QStringLiteral("Part ID"), QStringLiteral("Est Quantity"), QStringLiteral("Est Cost")};
        connect(browse, &QPushButton::clicked, this, [this] {
            lookup::ask(ctx_, *this, QStringLiteral("SPart"), QStringLiteral("PartId,Name"), 52);
        });
        break;
    case StandardKind::Skill:
        // Starts empty: a design-time text would be stored as a skill.
        holding(box(g, 0, 0, "TxtSkillTypeID", "Skill Type"), "SWorkEffortSkillsStandard", "SkillTypeId");
        browse = button("CmdBrowseSkill", "...");
        besideItsBox(g, 0, browse);
        // The estimates show as numbers in full.
        holdsNumberInFull(*box(g, 1, 0, "TxtEstNumPeople", "Estimated Number of People"));
        holdsNumberInFull(*box(g, 2, 0, "TxtEstDur", "Estimated Duration"));
        holdsNumberInFull(*box(g, 3, 0, "TxtEstCost", "Estimated Cost"));
        idBoxes_ = {QStringLiteral("TxtSkillTypeID"), QStringLiteral("TxtEstNumPeople"),
                    QStringLiteral("TxtEstDur"), QStringLiteral("TxtEstCost")};
        labels_ = {QStringLiteral("Skill Type"), QStringLiteral("Estimated Number of People"),
                   QStringLiteral("Estimated Duration"), QStringLiteral("Estimated Cost")};
        connect(browse, &QPushButton::clicked, this, [this] {
            lookup::ask(ctx_, *this, QStringLiteral("SSkillType"), QStringLiteral("SSkillTypeId,Description"),
                        53);
        });
        break;
    }
    DataGrid1 = new controls::PickTable(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    // The cells are for looking only; a change goes through the boxes and OK, where the numbers
    // are checked.
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row 5 lies clear of the boxes of every kind: the tallest, Skill, fills rows 0 to 3. A kind
    // with more than five rows of boxes would need the list moved down.
    g->addWidget(DataGrid1, 5, 0, 1, 3);
    // The list takes the spare width, past the captions and the boxes above it.
    g->setColumnStretch(2, 1);
    CmdAdd = button("CmdAdd", "&ADD");
    CmdOK = button("CmdOK", "&OK");
    // The buttons of the row side by side.
    auto* commands = new QHBoxLayout;
    commands->addWidget(CmdAdd);
    commands->addWidget(CmdOK);
    g->addLayout(commands, 6, 1, 1, 2);
    // A row the user chooses is the row OK writes; the focus landing on the grid chooses none.
    DataGrid1->onChosen = [this](int row) { editRow(row); };
    connect(CmdAdd, &QPushButton::clicked, this, [this] { add(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { ok(); });

    // The list has to be read before the starting state is chosen, because without NewRecord that
    // state depends on whether rows_ has a first row.
    refill();
    if (property("NewRecord").toBool()) {
        add();
    } else if (!rows_.empty()) {
        // Moving the grid's cursor does not by itself count as choosing a row, so editRow is
        // called outright to fill the boxes.
        DataGrid1->setCurrentCell(0, 0);
        editRow(0);
    } else {
        // With no rows there is nothing to rewrite, so OK stays off until ADD starts a new one.
        CmdOK->setEnabled(false);
    }
}

// Row r of the grid is always rows_[r]; editRow relies on this, so the grid must not be sorted on
// its own. A failed read is told and leaves an empty list. The method does not touch current_, so
// a caller has to reset it when rows may have moved.
void StandardWindow::refill() {
    try {
        rows_ = standards(ctx_.db, kind_, typeId_);
    } catch (const db::Error& e) {
        tell(e);
        rows_.clear();
    }
    const StandardTable& t = standardTable(kind_);
    // Clearing and refilling would otherwise send out the grid's selection signals while its cells
    // and rows_ are only half in step. The block ends with the method.
    const QSignalBlocker b(DataGrid1);
    DataGrid1->clear();
    // clear() drops the header texts as well as the cells, so they are set again on every refill.
    // The extra column is the ID in column 0, which moves estimate c to column c + 1.
    DataGrid1->setColumnCount(int(t.estimateColumns.size()) + 1);
    DataGrid1->setHorizontalHeaderLabels(QStringList{t.idColumn} + t.estimateColumns);
    DataGrid1->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r) {
        DataGrid1->setItem(r, 0, new QTableWidgetItem(rows_[size_t(r)].id));
        for (int c = 0; c < int(rows_[size_t(r)].estimates.size()); ++c)
            DataGrid1->setItem(r, c + 1,
                               new QTableWidgetItem(estimateText(kind_, rows_[size_t(r)], size_t(c))));
    }
}

// The temporary Latin-1 bytes live until the end of each call, long enough for setTextOf; keeping
// the pointer in a variable would leave it dangling.
void StandardWindow::showRow(int row) {
    const Standard& s = rows_.at(size_t(row));
    setTextOf(idBoxes_[0].toLatin1().constData(), s.id);
    for (int i = 1; i < idBoxes_.size(); ++i)
        setTextOf(idBoxes_[i].toLatin1().constData(), estimateText(kind_, s, size_t(i - 1)));
}

// The boxes show the row, and OK rewrites it.
void StandardWindow::editRow(int row) {
    // A row number outside the list, such as -1 for no row, leaves the boxes and the state as they
    // were.
    if (row < 0 || row >= int(rows_.size())) return;
    current_ = row;
    newPending_ = false;
    CmdOK->setEnabled(true);
    CmdAdd->setEnabled(true);
    showRow(row);
}

// newPending_ and current_ exclude each other: add() sets the first and puts current_ to -1,
// editRow does the reverse. The boxes keep their text, so a row shown before can serve as the
// start of the new one.
void StandardWindow::add() {
    newPending_ = true;
    current_ = -1;
    CmdAdd->setEnabled(false);
    CmdOK->setEnabled(true);
}

// Writes the boxes as a new row after ADD or over the chosen row otherwise. Unlike the type window
// it stays open afterwards, so several standards can be entered one after another.
void StandardWindow::ok() {
    if (!newPending_ && current_ < 0) {
        warn(QStringLiteral("Nothing to save: press ADD or choose a row first."));
        return;
    }
    Standard s;
    try {
        // Blanks around the ID are cut off here, before it is stored.
        s.id = textOf(idBoxes_[0].toLatin1().constData()).trimmed();
        for (int i = 1; i < idBoxes_.size(); ++i) {
            auto* e = findChild<QLineEdit*>(idBoxes_[i]);
            // The cost is an amount: read as every amount typed is, its range holding.
            const bool cost = idBoxes_[i] == QLatin1String("TxtEstCost");
            // The label goes along so that a refusal can name the box as the user sees it. The
            // first box refused ends the loop, and nothing has been written by then.
            s.estimates.push_back(cost ? requireAmount(e->text(), labels_[i])
                                       : requireNumber(e->text(), labels_[i]));
        }
        if (newPending_)
            addStandard(ctx_.db, kind_, typeId_, s);
        else
            changeStandard(ctx_.db, kind_, typeId_, rows_.at(size_t(current_)), s);
    } catch (const db::RowChangedMeanwhile& m) {
        warn(db::changedMeanwhileMessage(
            QStringLiteral("the standard %1").arg(rows_.at(size_t(current_)).id), m.removed()));
        // The rows as they now stand, the changed one shown; one that went leaves nothing to save.
        const QVariant key = rows_.at(size_t(current_)).key;
        // refill() replaces rows_ and a row may end up at another number, so the key was copied
        // beforehand and the row is looked for by key, not by its old index.
        current_ = -1;
        // Turned on again by editRow if the row is still in the list; if it is gone, OK stays off.
        CmdOK->setEnabled(false);
        refill();
        for (int r = 0; r < int(rows_.size()); ++r)
            if (rows_[size_t(r)].key == key) {
                DataGrid1->setCurrentCell(r, 0);
                editRow(r);
            }
        return;
    } catch (const CatalogueRefused& r) {
        tell(r);
        return;
    } catch (const db::Error& e) {
        tell(e);
        return;
    }
    // Neither a new row nor a chosen one is left after the save, so a second press of OK cannot
    // write the same standard again.
    newPending_ = false;
    current_ = -1;
    // onLoad starts a new row whenever this property is true, so it is taken back once that row is
    // stored.
    setProperty("NewRecord", false);
    refill();
    CmdAdd->setEnabled(true);
    CmdOK->setEnabled(false);
}

// ---- Party assignment ---------------------------------------------------------------

void FrmWorkEffortPartyAss::onLoad() {
    setWindowTitle(QStringLiteral("Work Effort - Party Assignment"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    // Both date boxes start on the day given by the application's clock, not on one read from the
    // system here.
    TxtFromDate = controls::dateBox(this, "TxtFromDate", ctx_.clock, {.day = ctx_.clock.today()});
    g->addWidget(TxtFromDate, 0, 1);
    const char* assignment = "SWorkEffortPartyAssignment";
    // Despite its name this box holds the party: it is bound to PartyID. StandardWindow uses the
    // same object name for a part.
    holding(box(g, 1, 0, "TXtPartID", "Party ID"), assignment, "PartyID");
    auto* browseParty = button("CmdBrowsePartID", "...");
    besideItsBox(g, 1, browseParty);
    holding(box(g, 2, 0, "TxtFacID", "Facility ID"), assignment, "FacilityID");
    auto* browseFac = button("CmdBrowseFacID", "...");
    besideItsBox(g, 2, browseFac);
    holding(box(g, 3, 0, "TxtWorkEffortID", "Work Effort ID"), assignment, "WorkEffortID");
    holding(box(g, 4, 0, "TxtRoleType", "Role Type"), assignment, "RoleTypeID");
    g->addWidget(new QLabel(QStringLiteral("Thru Date"), this), 5, 0);
    TxtThruDate = controls::dateBox(this, "TxtThruDate", ctx_.clock, {.day = ctx_.clock.today()});
    g->addWidget(TxtThruDate, 5, 1);
    // A comment of long text runs to the right edge, past the column of the picker buttons.
    auto* comment = holding(new QLineEdit(this), assignment, "Comment");
    comment->setObjectName(QStringLiteral("TxtComment"));
    g->addWidget(new QLabel(QStringLiteral("Comment"), this), 6, 0);
    g->addWidget(comment, 6, 1, 1, -1);
    // The comment takes the spare width, past the captions and the picker buttons' column.
    g->setColumnStretch(2, 1);
    auto* ok = button("CmdOK", "&OK");
    g->addWidget(ok, 7, 2, Qt::AlignLeft);
    connect(findChild<QLineEdit*>(QStringLiteral("TXtPartID")), &QLineEdit::textChanged, this,
            [this] { partyChanged(); });
    connect(browseParty, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SParty"), QStringLiteral("PartyID,Description"), 81);
    });
    connect(browseFac, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SFacility"), QStringLiteral("FacilityID,Description"), 82);
    });
    // The local button named ok hides the method of that name, so the call has to go through this.
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
}

// checkKey expects a lookup that gives a row or nothing, so the yes or no of partyHasAssignment is
// wrapped: yes becomes an optional holding true, which KeyMustBe::New refuses, and no becomes an
// empty one.
void FrmWorkEffortPartyAss::partyChanged() {
    pending_ = false;
    const QString party = textOf("TXtPartID");
    // A party ID still being typed brings up no message: the lookup waits for the sixth character.
    if (party.size() < 6) return;
    // Any row of the party refuses it, whatever its work effort.
    pending_ = bool(checkKey(
        ctx_,
        {KeyMustBe::New, QStringLiteral("Data Already Exists"), QStringLiteral("Error"), nullptr, nullptr,
         failed()},
        [&] { return partyHasAssignment(ctx_.db, party) ? std::optional<bool>(true) : std::nullopt; }));
}

void FrmWorkEffortPartyAss::ok() {
    // The click is ignored only when both IDs are empty; one of the two is enough to go on to
    // addPartyAssignment.
    if (textOf("TxtWorkEffortID").isEmpty() && textOf("TXtPartID").isEmpty()) return;
    // The values go in by position, and the last five are all text, so two of them swapped would
    // still compile and end up in each other's columns.
    const PartyAssignment a{controls::dateOf(*TxtFromDate),
                            controls::dateOf(*TxtThruDate),
                            textOf("TXtPartID"),
                            textOf("TxtFacID"),
                            textOf("TxtWorkEffortID"),
                            textOf("TxtRoleType"),
                            textOf("TxtComment")};
    try {
        addPartyAssignment(ctx_.db, a);
    } catch (const CatalogueRefused& r) {
        tell(r);
        return;
    } catch (const db::Error& e) {
        tell(e);
        return;
    }
    unloadForm();
}

// ---- Work requirements --------------------------------------------------------------

void WorkRequirementWindow::onLoad() {
    // With update_ the window looks up a stored requirement and rewrites it; without it, it adds a
    // new one. The layout is the same for both, only captions, request numbers and the key check
    // differ.
    auto* g = new QGridLayout(this);
    auto* frame = new QGroupBox(update_ ? QStringLiteral("Work Requirement Update") : QString(), this);
    auto* fg = new QGridLayout(frame);
    g->addWidget(frame, 0, 0);
    setWindowTitle(update_ ? QStringLiteral("Form1") : QStringLiteral("Form Requirement New"));
    // A box of long text runs to the frame's right edge, past the column of the picker buttons.
    auto frameBox = [&](int row, const char* name, const char* label, const char* table, const char* column,
                        int span = 1) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(QLatin1String(name));
        holding(e, table, column);
        fg->addWidget(new QLabel(QString::fromUtf8(label), frame), row, 0);
        fg->addWidget(e, row, 1, 1, span);
        return e;
    };
    const char* requirement = "SWorkRequirement";
    frameBox(0, "TxtWorkReqID", "Work Req.ID", requirement, "WorkRequirementID");
    // The kind is picked from its code table, whose codes are longer than the stored one.
    frameBox(1, "TxtType", "Type", "DWorkRequirement", "Type");
    frameBox(2, "TxtDeliverableID", "Deliverable ID", requirement, "DeliverableID");
    frameBox(3, "TxtProductID", "Product ID", requirement, "ProductID");
    frameBox(4, "TxtFixedAssetID", "Fixed Asset ID", requirement, "FixedAssetID");
    frameBox(5, "TxtDesc", "Description", requirement, "Description", -1);
    fg->addWidget(new QLabel(QStringLiteral("Req. By Date"), frame), 6, 0);
    DTPicker1 = controls::dateBox(frame, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    fg->addWidget(DTPicker1, 6, 1);
    frameBox(7, "TxtEstBudget", "Est. Budget", requirement, "EstBudget");
    frameBox(8, "TxtQty", "Qty", requirement, "Quantity");
    frameBox(9, "TxtReason", "Reason", requirement, "Reason", -1);
    fg->setColumnStretch(1, 1); // the boxes widen, past their captions
    // The pickers ask with 61 to 64 from the update window and with 71 to 74 from the new one.
    const int base = update_ ? 60 : 70;
    // Ties a picker button to the frame row of the box it serves. The button names do not follow
    // the rows: Command3 belongs to the type in row 1, Command1 to the product in row 3.
    struct Picker {
        const char* button;
        int row;
        const char* table;
        const char* fields;
        int request;
    };
    const Picker pickers[] = {
        {"Command1", 3, "SProduct", "ProductID,Name", base + 2},
        {"Command2", 4, "SFixedAssetType", "FixAssetTypeID,Description", base + 3},
        {"Command3", 1, "DWorkRequirement", "Type,Description", base + 1},
        {"Command4", 2, "SDeliverable", "DeliverableID,Name", base + 4},
    };
    for (const Picker& p : pickers) {
        QPushButton* b = button(p.button, "...");
        // Has to come before besideItsBox, which puts a layout in this cell; after that widget()
        // would give null for it.
        setTabOrder(fg->itemAtPosition(p.row, 1)->widget(), b); // Tab goes on to the button beside its box
        besideItsBox(fg, p.row, b);
        // The picker is captured by copy because the array is gone once onLoad returns, while a
        // click comes later. The texts it points to are literals and outlive it.
        connect(b, &QPushButton::clicked, this, [this, p] {
            lookup::ask(ctx_, *this, QLatin1String(p.table), QLatin1String(p.fields), p.request);
        });
    }
    auto* select = button("Command5", "&Select");
    select->setEnabled(false); // has no action
    auto* upd = button("CmdUpdate", "&Update");
    auto* cancel = button("CmdCancel", "&Cancel");
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {select, upd, cancel})
        row->addWidget(b);
    g->addLayout(row, 1, 0);
    g->setColumnStretch(0, 1); // the frame takes the window's width
    connect(findChild<QLineEdit*>(QStringLiteral("TxtWorkReqID")), &QLineEdit::textChanged, this,
            [this] { idChanged(); });
    connect(upd, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// Emptying the ID fires idChanged, which stops at its length test. In the update window that does
// not reset pending_, so a caller must do it. The date box is left alone.
void WorkRequirementWindow::clearBoxes() {
    for (const char* b : {"TxtWorkReqID", "TxtType", "TxtDeliverableID", "TxtProductID", "TxtFixedAssetID",
                          "TxtDesc", "TxtEstBudget", "TxtQty", "TxtReason"})
        setTextOf(b, QString());
}

void WorkRequirementWindow::idChanged() {
    // In the update window a loaded requirement stays ready to save while its ID box is edited:
    // storedId_ still names the row, and the box supplies the ID that goes into the record.
    if (!update_) pending_ = false;
    const QString id = textOf("TxtWorkReqID");
    if (id.size() < 6) return;
    const auto r =
        checkKey(ctx_,
                 {update_ ? KeyMustBe::Stored : KeyMustBe::New,
                  update_ ? QStringLiteral("Data Not Found !") : QStringLiteral("Data Already Exist !"),
                  QStringLiteral("Error"),
                  update_ ? nullptr : findChild<QLineEdit*>(QStringLiteral("TxtType")), nullptr, failed()},
                 [&] { return findWorkRequirement(ctx_.db, id); });
    // A refused ID ends here without becoming pending. The new window keeps what was typed, so the
    // user can alter the ID and lose nothing else.
    if (!r) {
        // A missing requirement empties the boxes, the id too, for the next try.
        if (update_ && r.lookedUp) {
            // Reset here because the nested idChanged that clearBoxes sets off leaves pending_ as
            // it is in the update window.
            pending_ = false;
            clearBoxes();
        }
        return;
    }
    pending_ = true;
    if (!update_) return;
    // Taken from the row and not from the box, so save() names the requirement just as it is
    // stored, whatever the user types into the ID box later.
    storedId_ = r.row->id;
    shown_ = *r.row;
    setTextOf("TxtType", r.row->type);
    setTextOf("TxtDeliverableID", r.row->deliverableId);
    setTextOf("TxtProductID", r.row->productId);
    setTextOf("TxtFixedAssetID", r.row->fixedAssetId);
    setTextOf("TxtDesc", r.row->description);
    if (r.row->requiredBy.isValid()) DTPicker1->setDate(r.row->requiredBy);
    setTextOf("TxtEstBudget", r.row->estBudget);
    setTextOf("TxtQty", r.row->quantity);
    setTextOf("TxtReason", r.row->reason);
}

// Needs pending_, which idChanged sets once the ID has passed its check. The update passes
// storedId_ to find the row, the record from the boxes, and the row as last shown for noticing a
// change by someone else.
void WorkRequirementWindow::save() {
    if (!pending_) {
        warn(update_ ? QStringLiteral("Data Not Found !")
                     : QStringLiteral("Nothing to save: type a new id first."));
        return;
    }
    // The ten values go in by position, in the order of the record's fields and not that of the
    // boxes. Budget and quantity travel as the text typed, without the number check the type
    // window makes.
    const WorkRequirement r{
        textOf("TxtWorkReqID"),    textOf("TxtType"),  textOf("TxtDeliverableID"),   textOf("TxtProductID"),
        textOf("TxtFixedAssetID"), textOf("TxtDesc"),  controls::dateOf(*DTPicker1), textOf("TxtEstBudget"),
        textOf("TxtQty"),          textOf("TxtReason")};
    try {
        if (update_)
            changeWorkRequirement(ctx_.db, storedId_, r, shown_ ? &*shown_ : nullptr);
        else
            addWorkRequirement(ctx_.db, r);
    } catch (const db::RowChangedMeanwhile& m) {
        // The message names storedId_, because the ID box may already hold another text.
        warn(db::changedMeanwhileMessage(QStringLiteral("work requirement %1").arg(storedId_), m.removed()));
        // The requirement as it now stands; one that went leaves nothing to save.
        if (m.removed()) {
            // With pending_ off, a further Update is refused until another stored ID has been
            // looked up.
            pending_ = false;
            clearBoxes();
            return;
        }
        // If the box still holds this ID, setting it fires no signal, so idChanged is called as
        // well; otherwise the stored values would not be read again and shown_ would stay out of
        // date.
        setTextOf("TxtWorkReqID", storedId_);
        idChanged();
        return;
    } catch (const CatalogueRefused& e) {
        tell(e);
        return;
    } catch (const db::Error& e) {
        tell(e);
        return;
    }
    unloadForm();
}

// ---- Card print ---------------------------------------------------------------------

QString FrmProductRecepy::cardFormula(const QString& from, const QString& to) {
    // Typed ids stay one value each, whatever they hold.
    return QStringLiteral("{SWorkEffort.WorkEffortID} in %1 to %2 And {SWorkEffort.SubWE} = 0")
        .arg(report::FormulaText(from), report::FormulaText(to));
}

void FrmProductRecepy::onLoad() {
    setWindowTitle(QStringLiteral("Print Card"));
    auto* g = new QGridLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Print"), this);
    auto* fg = new QGridLayout(frame);
    g->addWidget(frame, 0, 0);
    g->setColumnStretch(0, 1); // the frame takes the room of a wider window
    // The first pass makes Text1, the start of the range, and the second Text2, its end. print()
    // reads them by these names, so the order of the captions and names must stay matched.
    for (int i = 0; i < 2; ++i) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(i == 0 ? QStringLiteral("Text1") : QStringLiteral("Text2"));
        holding(e, "SWorkEffort", "WorkEffortID");
        fg->addWidget(new QLabel(i == 0 ? QStringLiteral("From WE") : QStringLiteral("To WE"), frame), i, 0);
        fg->addWidget(e, i, 1);
    }
    auto* print = button("Command1", "PRINT");
    fg->addWidget(print, 2, 1);
    // Inside onLoad the name print means the local button, so the method has to be called through
    // this.
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
}

// Sends the range of work effort IDs to the report as a selection formula. Crystal's "in ... to
// ..." includes both ends, so the same ID in both boxes selects that one work effort, provided its
// SubWE is 0.
void FrmProductRecepy::print() {
    report::ReportRequest r;
    // The doubled backslashes are C++ escapes; the path handed over is \report\WEDetail.rpt.
    r.templatePath = QStringLiteral("\\report\\WEDetail.rpt");
    r.selectionFormula = cardFormula(textOf("Text1"), textOf("Text2"));
    r.control = QStringLiteral("CrystalReport1");
    // The window stays open for the next range whether or not this one went out;
    // a failed request has told the user why.
    (void)ctx_.reports.runReport(r);
}

} // namespace planning

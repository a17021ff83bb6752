#include "masterform/MasterForm.h"

#include "controls/ButtonEx.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"
#include "db/RowAsRead.h"
#include "db/Schema.h"
#include "platform/SharedPlace.h"
#include "platform/WindowShape.h"

#include "platform/Guard.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <stdexcept>

namespace masterform {

// The grid: every row and column of the record set, as the table returns them.
class MasterGridModel : public QAbstractTableModel {
public:
    explicit MasterGridModel(MasterRecords& rec, QObject* parent) : QAbstractTableModel(parent), rec_(rec) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : rec_.rowCount(); }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(rec_.columns().size());
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        try {
            return rec_.displayText(i.column(), rec_.value(i.row(), i.column()));
        } catch (const std::overflow_error&) {
            return {}; // an amount past the range: told when its row is shown in the boxes
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal) return rec_.columnName(section);
        return {};
    }
    void refresh() {
        beginResetModel();
        endResetModel();
    }

private:
    MasterRecords& rec_;
};

namespace {

// A typing limit that leaves text written by code alone, and upper case for
// typed letters.
class TypingRule : public QValidator {
public:
    TypingRule(QLineEdit* box, int maxLength, bool upper) : QValidator(box), max_(maxLength), upper_(upper) {
        platform::connectGuarded(box, &QLineEdit::textChanged, this,
                                 [this](const QString& t) { shown_ = int(t.size()); });
    }
    State validate(QString& input, int&) const override {
        if (upper_) input = input.toUpper();
        // Longer than the limit only refuses what makes the text grow.
        if (max_ > 0 && input.size() > max_ && input.size() > shown_) return Invalid;
        return Acceptable;
    }

private:
    int max_;
    bool upper_;
    int shown_ = 0; // length of the text as last accepted or set
};

} // namespace

MasterForm::MasterForm(core::AppContext& ctx) : ctx_(ctx), rec_(ctx.db) {}
MasterForm::~MasterForm() = default;

QAbstractButton* MasterForm::makeButton(const QString& name, const QString& caption, QWidget* parent) {
    QAbstractButton* b = nullptr;
    if (ownerDrawn_) {
        b = new controls::ButtonEx(caption, parent);
    } else {
        auto* p = new QPushButton(caption, parent);
        p->setAutoDefault(false);
        b = p;
    }
    b->setObjectName(name);
    return b;
}

void MasterForm::buildPattern(const PatternLayout& l) {
    ownerDrawn_ = l.ownerDrawnButtons;
    main_ = new QVBoxLayout(this);

    entry_ = new QGroupBox(l.entryCaption, this);
    entry_->setObjectName(l.entryFrame);
    auto* entryLayout = new QVBoxLayout(entry_);
    grid_ = new QTableView(entry_);
    grid_->setObjectName(QStringLiteral("DataGrid1"));
    model_ = new MasterGridModel(rec_, grid_);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid only shows: rows are moved with the navigation buttons and Find.
    // It scrolls (wheel, scroll bars), but a click picks no row.
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->viewport()->installEventFilter(new platform::FunctionFilter(grid_, [](QObject*, QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;
        default:
            return false;
        }
    }));
    grid_->setVisible(l.grid);
    entryLayout->addWidget(grid_, 1);
    boxColumns_ = new QHBoxLayout();
    boxes_ = new QFormLayout();
    boxColumns_->addLayout(boxes_);
    entryLayout->addLayout(boxColumns_);
    main_->addWidget(entry_);

    auto* nav = new QHBoxLayout();
    const std::pair<const char*, const char*> navs[] = {
        {"CmdFirst", "<<"}, {"CmdPrev", "<"}, {"CmdNext", ">"}, {"CmdLast", ">>"}};
    for (const auto& [name, caption] : navs) {
        auto* p = new QPushButton(QString::fromLatin1(caption), this);
        p->setAutoDefault(false);
        p->setObjectName(QString::fromLatin1(name));
        // Hidden while a row is edited (where they follow the state), they
        // keep their room: the grid and the boxes above them stay where they are.
        QSizePolicy sp = p->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        p->setSizePolicy(sp);
        nav->addWidget(p);
        navButtons_.push_back(p);
    }
    nav->addStretch();
    main_->addLayout(nav);

    bar_ = new QGroupBox(l.commandCaption, this);
    bar_->setObjectName(l.commandBar);
    // The browsing buttons and the editing ones take turns in one place: the
    // bar keeps its width, and the boxes and the grid theirs, in both states.
    auto* barLayout = new platform::SharedPlace(bar_);
    auto* browseRow = new QHBoxLayout;
    auto* editRow = new QHBoxLayout;
    barLayout->addRow(browseRow);
    barLayout->addRow(editRow);
    auto* add = makeButton(QStringLiteral("CmdAdd"), l.addCaption, bar_);
    auto* edit = makeButton(QStringLiteral("CmdEdit"), l.editCaption, bar_);
    auto* del = makeButton(QStringLiteral("CmdDel"), l.deleteCaption, bar_);
    auto* find = makeButton(l.findButton, l.findCaption, bar_);
    auto* exit = makeButton(QStringLiteral("CmdExit"), l.exitCaption, bar_);
    auto* save = makeButton(QStringLiteral("CmdSave"), l.saveCaption, bar_);
    auto* cancel = makeButton(QStringLiteral("CmdCancel"), l.cancelCaption, bar_);
    for (QAbstractButton* b : {add, edit, del, find, exit})
        browseRow->addWidget(b);
    for (QAbstractButton* b : {save, cancel})
        editRow->addWidget(b);
    main_->addWidget(bar_);
    browseButtons_ = {add, edit, del, find, exit};
    if (l.navigationFollowsState)
        browseButtons_.insert(browseButtons_.end(), navButtons_.begin(), navButtons_.end());
    editButtons_ = {save, cancel};

    connect(add, &QAbstractButton::clicked, this, [this] { cmdAdd(); });
    connect(edit, &QAbstractButton::clicked, this, [this] { editFromStored(); });
    connect(del, &QAbstractButton::clicked, this, [this] { cmdDelete(); });
    connect(find, &QAbstractButton::clicked, this, [this] { cmdFind(); });
    connect(exit, &QAbstractButton::clicked, this, [this] { cmdExit(); });
    connect(save, &QAbstractButton::clicked, this, [this] { cmdSave(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { cmdCancel(); });
    connect(navButtons_[0], &QAbstractButton::clicked, this, [this] { cmdFirst(); });
    connect(navButtons_[1], &QAbstractButton::clicked, this, [this] { cmdPrevious(); });
    connect(navButtons_[2], &QAbstractButton::clicked, this, [this] { cmdNext(); });
    connect(navButtons_[3], &QAbstractButton::clicked, this, [this] { cmdLast(); });
}

QAbstractButton* MasterForm::button(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

void MasterForm::bindBox(QWidget* box, const QString& label, int position, const BoxOptions& o) {
    auto* host = new QWidget(entry_);
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    box->setParent(host);
    // As wide as what it holds; a box of long text or a memo takes the room of its row.
    row->addWidget(box);
    lastRowHost_ = host;
    QLabel* l = nullptr;
    if (!label.isNull()) {
        l = new QLabel(label, entry_);
        l->setObjectName(o.labelName.isEmpty() ? QStringLiteral("Lbl") + box->objectName() : o.labelName);
        l->setBuddy(box);
    }
    if (l)
        boxes_->addRow(l, host);
    else
        boxes_->addRow(host);
    if (o.hidden) {
        host->setVisible(false);
        if (l) l->setVisible(false);
    }
    bindings_.push_back({box, position, o});
}

QLineEdit* MasterForm::addBox(const QString& name, const QString& label, int position, const BoxOptions& o) {
    auto* e = new QLineEdit(entry_);
    e->setObjectName(name);
    e->setAlignment(o.align | Qt::AlignVCenter);
    if (o.maxLength > 0 || o.upperCase) e->setValidator(new TypingRule(e, o.maxLength, o.upperCase));
    bindBox(e, label, position, o);
    return e;
}

QTextEdit* MasterForm::addMemo(const QString& name, const QString& label, int position, const BoxOptions& o) {
    auto* t = new QTextEdit(entry_);
    t->setObjectName(name);
    t->setAcceptRichText(false);
    t->setTabChangesFocus(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setFixedHeight(platform::twipsToPixels(615));
    bindBox(t, label, position, o);
    return t;
}

QComboBox* MasterForm::addCombo(const QString& name, const QString& label, int position,
                                const QStringList& items, bool editable, const BoxOptions& o) {
    auto* c = new QComboBox(entry_);
    c->setObjectName(name);
    c->setEditable(editable);
    c->addItems(items);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    bindBox(c, label, position, o);
    return c;
}

QDateTimeEdit* MasterForm::addDate(const QString& name, const QString& label, int position,
                                   const BoxOptions& o) {
    // Its least date, the toolkit's own, stands for a row without the date.
    auto* d =
        controls::dateBox(entry_, name.toLatin1().constData(), ctx_.clock, {.none = QDate(1752, 9, 14)});
    bindBox(d, label, position, o);
    return d;
}

namespace {
constexpr int kRowsInOneColumn = 10;

// The day a stored date names, invalid for none.
QDate dayOf(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs).date();
}
} // namespace

// The windows add their boxes one under the other. A long list would make the
// window taller than a laptop screen and leave the grid no room: from eleven
// shown boxes on, the second half goes into a column of its own.
void MasterForm::setVisible(bool visible) {
    if (visible && !columnsSplit_ && boxes_) {
        declareBoxes();
        columnsSplit_ = true;
        auto shownRow = [this](int r) {
            QLayoutItem* f = boxes_->itemAt(r, QFormLayout::FieldRole);
            if (!f) f = boxes_->itemAt(r, QFormLayout::SpanningRole);
            return f && f->widget() && !f->widget()->isHidden();
        };
        int shown = 0;
        for (int r = 0; r < boxes_->rowCount(); ++r)
            shown += shownRow(r) ? 1 : 0;
        if (shown > kRowsInOneColumn) {
            int cut = 0;
            for (int seen = 0; cut < boxes_->rowCount() && seen < (shown + 1) / 2; ++cut)
                seen += shownRow(cut) ? 1 : 0;
            auto* second = new QFormLayout();
            while (boxes_->rowCount() > cut) {
                const QFormLayout::TakeRowResult r = boxes_->takeRow(cut);
                QWidget* label = r.labelItem ? r.labelItem->widget() : nullptr;
                QWidget* field = r.fieldItem ? r.fieldItem->widget() : nullptr;
                delete r.labelItem;
                delete r.fieldItem;
                if (label && field)
                    second->addRow(label, field);
                else if (field || label)
                    second->addRow(field ? field : label);
            }
            boxColumns_->addSpacing(platform::twipsToPixels(240));
            boxColumns_->addLayout(second);
        }
        tabThroughBoxesFirst();
    }
    platform::Form::setVisible(visible);
}

// Each bound box shows its column of the table the window keeps, by its
// position there: it opens as wide as the column's values, unless the window
// declared what it holds itself.
void MasterForm::declareBoxes() {
    const db::SchemaRegistry* schema = db::SchemaRegistry::catalogue();
    const db::TableDef* table = schema && !rec_.table().isEmpty() ? schema->findTable(rec_.table()) : nullptr;
    if (!table) return;
    for (const Binding& b : bindings_) {
        if (platform::declaredLength(*b.box) > 0 || b.position < 0) continue;
        // The column the record set has there, else the table's own at that place.
        QString column = rec_.columnName(b.position);
        if (column.isEmpty() && b.position < int(table->columns.size()))
            column = table->columns[size_t(b.position)].name;
        if (!column.isEmpty() && table->column(column)) core::holdsColumn(*b.box, table->name, column);
    }
}

// The pattern made its buttons before the window added its boxes, so the
// buttons came first in the focus chain: a window that opens with its boxes
// enabled gave the focus to "<<", and Tab went from the last command up to the
// first box. The boxes go first now, in their own order, then the navigation
// buttons and the command bar below them. The toolkit keeps the chain a ring
// and moves a control only behind one that takes focus, so the frame takes
// focus for the moves: it stands first in the chain, ahead of every button.
void MasterForm::tabThroughBoxesFirst() {
    std::vector<QWidget*> controls;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!entry_->isAncestorOf(w) || w->focusPolicy() == Qt::NoFocus) continue;
        // A box made of parts (a drop-down's line, a date's line) moves with its box.
        QWidget* outer = w;
        for (QWidget* p = w->parentWidget(); p && p != entry_; p = p->parentWidget())
            if (p->focusPolicy() != Qt::NoFocus) outer = p;
        if (std::find(controls.begin(), controls.end(), outer) == controls.end()) controls.push_back(outer);
    }
    const Qt::FocusPolicy framePolicy = entry_->focusPolicy();
    entry_->setFocusPolicy(Qt::TabFocus);
    QWidget* before = entry_;
    for (QWidget* w : controls) {
        setTabOrder(before, w);
        before = w;
    }
    entry_->setFocusPolicy(framePolicy);
}

void MasterForm::addBeside(QWidget* w) {
    if (!lastRowHost_) return;
    w->setParent(lastRowHost_);
    lastRowHost_->layout()->addWidget(w);
}

void MasterForm::ButtonEnable(bool flag) {
    editing_ = !flag;
    for (auto* b : browseButtons_)
        b->setVisible(flag);
    for (auto* b : editButtons_)
        b->setVisible(!flag);
    if (entry_) entry_->setEnabled(!flag);
    applyReadOnly();
    afterButtonEnable(flag);
}

void MasterForm::applyReadOnly() {
    for (const auto& b : bindings_)
        if (b.options.readOnlyInEdit)
            if (auto* e = qobject_cast<QLineEdit*>(b.box)) e->setReadOnly(editing_ && !rec_.adding());
}

void MasterForm::openSource(const QString& sql, const db::Params& params) {
    rec_.open(sql, params);
    hiddenColumns_.clear();
    model_->refresh();
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->setColumnHidden(c, false);
    showCurrent();
    ButtonEnable(true);
}

void MasterForm::hideGridColumns(const QList<int>& positions) {
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->setColumnHidden(c, positions.contains(c));
}

void MasterForm::showCurrent() {
    filling_ = true;
    QString refused;
    for (const auto& b : bindings_) {
        QString text;
        try {
            text = rec_.displayText(b.position, rec_.current(b.position));
        } catch (const std::overflow_error& e) {
            refused = QString::fromUtf8(e.what()); // an amount past the range is no figure to show
        }
        if (auto* d = qobject_cast<QDateTimeEdit*>(b.box))
            controls::setDate(*d, dayOf(rec_.current(b.position)));
        else if (auto* e = qobject_cast<QLineEdit*>(b.box))
            e->setText(text);
        else if (auto* t = qobject_cast<QTextEdit*>(b.box))
            t->setPlainText(text);
        else if (auto* c = qobject_cast<QComboBox*>(b.box)) {
            if (c->isEditable())
                c->setEditText(text);
            else
                c->setCurrentIndex(c->findText(text));
        }
    }
    filling_ = false;
    if (model_) {
        model_->refresh();
        if (rec_.hasCurrent())
            grid_->selectRow(rec_.position());
        else
            grid_->clearSelection();
    }
    if (!refused.isEmpty()) ctx_.ui.message(refused, {}, platform::Icon::Stop);
}

QString MasterForm::boxText(const QString& name) const {
    QWidget* w = findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return {};
}

void MasterForm::setBoxText(const QString& name, const QString& text) {
    QWidget* w = findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    }
}

std::vector<ColumnValue> MasterForm::boxValues() const {
    std::vector<ColumnValue> out;
    for (const auto& b : bindings_) {
        if (auto* d = qobject_cast<QDateTimeEdit*>(b.box)) {
            const QDate day = controls::dateOf(*d);
            out.push_back(
                {b.position, day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate))});
            continue;
        }
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(b.box))
            text = e->text();
        else if (auto* t = qobject_cast<QTextEdit*>(b.box))
            text = t->toPlainText();
        else if (auto* c = qobject_cast<QComboBox*>(b.box))
            text = c->currentText();
        out.push_back({b.position, text});
    }
    return out;
}

void MasterForm::selectAll(const QString& boxName) {
    if (auto* e = findChild<QLineEdit*>(boxName)) {
        e->setFocus();
        e->selectAll();
    }
}

void MasterForm::setNavigationEnabled(bool on) {
    for (auto* b : navButtons_)
        b->setEnabled(on);
}

void MasterForm::showSaveRefused() {
    ctx_.ui.message(kSaveRefused, {}, platform::Icon::Stop);
}

QString MasterForm::figureRefusal(int position, const QString& text) const {
    // The box's label names the field as the clerk sees it, else the column.
    QString field = rec_.columnName(position);
    for (const auto& b : bindings_) {
        if (b.position != position) continue;
        for (const QLabel* l : findChildren<QLabel*>())
            if (l->buddy() == b.box && !l->text().trimmed().isEmpty()) {
                field = l->text().remove(QLatin1Char('&')).trimmed();
                if (field.endsWith(QLatin1Char(':'))) field.chop(1);
                field = field.trimmed();
            }
    }
    return rec_.valueRefusal(position, text, field);
}

void MasterForm::showSaveRefused(const SaveOutcome& r, const QString& otherwise) {
    const QString figure = r.position >= 0 ? figureRefusal(r.position, r.typed) : QString();
    ctx_.ui.message(figure.isEmpty() ? otherwise : figure, {}, platform::Icon::Stop);
}

void MasterForm::showValueRefused(int position, const QString& typed) {
    SaveOutcome r;
    r.kind = SaveOutcome::Kind::Refused;
    r.position = position;
    r.typed = typed;
    showSaveRefused(r);
}

SaveOutcome MasterForm::saveRow(const std::vector<std::pair<QString, QVariant>>& extra,
                                const MasterRecords::NewRowStep& inTransaction) {
    return saveRow(extra, inTransaction, {}, {});
}

SaveOutcome MasterForm::saveRow(const std::vector<std::pair<QString, QVariant>>& extra,
                                const MasterRecords::NewRowStep& inTransaction,
                                const QList<int>& ownPositions, const MasterRecords::RowStep& ownWrite) {
    std::vector<ColumnValue> values = boxValues();
    std::erase_if(values, [&](const ColumnValue& v) { return ownPositions.contains(v.position); });
    for (const auto& [column, value] : extra) {
        const int p = rec_.columnOf(column);
        if (p < 0) continue;
        std::erase_if(values, [p](const ColumnValue& v) { return v.position == p; });
        values.push_back({p, value});
    }
    const SaveOutcome r =
        rec_.adding() ? rec_.saveNew(values, inTransaction, ownWrite) : rec_.saveCurrent(values, ownWrite);
    if (r.kind == SaveOutcome::Kind::Refused) showSaveRefused(r);
    showMeanwhile(r);
    return r;
}

bool MasterForm::showMeanwhile(const SaveOutcome& r) {
    if (r.kind == SaveOutcome::Kind::Held) {
        ctx_.ui.message(db::heldMessage(recordWord_), {}, platform::Icon::Exclamation);
        return true;
    }
    if (!r.meanwhile()) return false;
    const bool removed = r.kind == SaveOutcome::Kind::RemovedMeanwhile;
    ctx_.ui.message(db::changedMeanwhileMessage(recordWord_, removed), {}, platform::Icon::Exclamation);
    if (removed && editing())
        cmdCancel();
    else
        showCurrent();
    return true;
}

void MasterForm::cmdAdd() {
    ButtonEnable(false);
    rec_.addNew();
    applyReadOnly();
    showCurrent();
}

void MasterForm::cmdEdit() {
    ButtonEnable(false);
}

bool MasterForm::readCurrentAgain() {
    if (!rec_.hasCurrent() || rec_.adding()) return true;
    bool stored = true;
    try {
        stored = rec_.refreshCurrent();
    } catch (const db::Error& e) {
        ctx_.ui.message(db::clerkMessage(e, e.message()), {}, platform::Icon::Stop);
        return false;
    }
    showCurrent();
    if (!stored) {
        ctx_.ui.message(db::changedMeanwhileMessage(recordWord_, true), {}, platform::Icon::Exclamation);
        return false;
    }
    return true;
}

void MasterForm::editFromStored() {
    if (readCurrentAgain()) cmdEdit();
}

void MasterForm::cmdSave() {
    if (!saveRow().ok()) return;
    ButtonEnable(true);
    showCurrent();
}

void MasterForm::cmdCancel() {
    if (rec_.adding()) rec_.cancelNew();
    ButtonEnable(true);
    showCurrent(); // an edited row shows its stored values again
}

void MasterForm::cmdDelete() {
    if (!rec_.hasCurrent()) return; // nothing to delete: no question either
    if (ctx_.ui.message(deletePrompt_, {}, platform::Icon::Question, platform::Buttons::YesNo) !=
        platform::Answer::Yes)
        return;
    const SaveOutcome r = rec_.deleteCurrent();
    if (showMeanwhile(r)) return;
    if (!r.ok())
        ctx_.ui.message(QStringLiteral("The record could not be deleted.\n%1").arg(r.detail), {},
                        platform::Icon::Stop);
    showCurrent();
}

void MasterForm::cmdFind() {
    std::optional<QString> answer;
    if (findForm_ == FindForm::InputId) {
        answer = ctx_.ui.input(kInputId);
        rec_.requery();
        showCurrent();
        if (!answer || answer->isEmpty()) return;
        rec_.requery();
    } else {
        answer = ctx_.ui.input(kSearchPrompt, kSearchTitle);
        if (!answer || answer->isEmpty()) return;
        rec_.requery();
    }
    const bool found = rec_.find(*answer);
    showCurrent();
    if (!found)
        ctx_.ui.message(findForm_ == FindForm::InputId ? kNotFound : kNotFound2, {}, platform::Icon::Stop);
}

void MasterForm::findByQuery(const QString& byKeySql, const QString& allSql) {
    const auto answer = ctx_.ui.input(kSearchPrompt, kSearchTitle);
    if (!answer || answer->isEmpty()) return;
    try {
        openSource(byKeySql, {*answer});
        if (rec_.empty()) {
            ctx_.ui.message(kNotFound2, {}, platform::Icon::Stop);
            openSource(allSql);
        }
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

void MasterForm::cmdFirst() {
    rec_.moveFirst();
    showCurrent();
}
void MasterForm::cmdPrevious() {
    rec_.movePrevious();
    showCurrent();
}
void MasterForm::cmdNext() {
    rec_.moveNext();
    showCurrent();
}
void MasterForm::cmdLast() {
    rec_.moveLast();
    showCurrent();
}

void MasterForm::cmdExit() {
    unloadForm();
}

} // namespace masterform

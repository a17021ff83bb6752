#include "platform/GridColumns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace platform {

namespace {

// Rows measured: those in sight, at most this many.
constexpr int kRowsMeasured = 40;
// A row: its line of text and 2 px above and below it.
constexpr int kRowMargin = 4;

// Whether the clerk is editing a cell of the view (its editor commits).
bool editing(const QAbstractItemView& v) {
    struct Open : QAbstractItemView {
        static auto stateOf() { return &Open::state; }
        static bool isEditing(State s) { return s == EditingState; }
    };
    return Open::isEditing((v.*Open::stateOf())());
}

// Watches one grid: refits its columns inside it after the program fills it,
// follows a new model. What the clerk does with it (scrolling, widening a
// column, editing a cell, sorting, the window resized) refits nothing. The
// grid itself keeps its size: a wider column scrolls.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableView& grid) : QObject(&grid), grid_(grid) {
        grid.viewport()->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A model set after the grid was made shows at the next paint at the
        // latest; a grid first shown (a page of tabs) shows what it was given.
        if (e->type() == QEvent::Paint && grid_.model() != model_) {
            follow();
            later();
        } else if (e->type() == QEvent::Show) {
            later();
        }
        return false;
    }

private:
    void follow() {
        if (model_) disconnect(model_, nullptr, this, nullptr);
        model_ = grid_.model();
        if (!model_) return;
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { later(); });
        connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { later(); });
        // Values the program writes into rows it has (a grid refilled row by
        // row); a cell the clerk edits is the clerk's.
        connect(model_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                    if (editing(grid_)) return;
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole))
                        later();
                });
    }
    // After the grid itself has taken in the change.
    void later() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            fitColumns(grid_);
        });
    }
    QTableView& grid_;
    QPointer<QAbstractItemModel> model_;
    bool pending_ = false;
};

} // namespace

int rowHeight(const QTableView& grid) {
    return grid.fontMetrics().height() + kRowMargin;
}

int columnNeed(const QTableView& grid, int column, QString* widest) {
    const QAbstractItemModel* m = grid.model();
    if (!m) return 0;
    int need = 0;
    // The heading, as the header lays it out.
    if (const QHeaderView* h = grid.horizontalHeader(); h && !h->isHidden()) {
        need = h->sectionSizeHint(column);
        if (widest) *widest = m->headerData(column, Qt::Horizontal).toString();
    }
    if (m->rowCount() == 0) return std::min(need, kMostFittedWidth);
    const int first = std::max(0, grid.rowAt(0));
    // A grid not shown yet (its window opening) has no rows in sight: its
    // first rows, as many as a grid shows, are measured.
    int last = grid.isVisible() ? grid.rowAt(grid.viewport()->height() - 1) : -1;
    if (last < 0) last = m->rowCount() - 1;
    last = std::min({last, first + kRowsMeasured - 1, m->rowCount() - 1});
    // The item's own margins, as the style draws its text.
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    for (int r = first; r <= last; ++r) {
        const QModelIndex ix = m->index(r, column);
        const QVariant v = ix.data(Qt::DisplayRole);
        if (!v.isValid()) continue;
        QString text = v.toString();
        if (auto* d = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForIndex(ix)))
            text = d->displayText(v, grid.locale());
        const QVariant font = ix.data(Qt::FontRole);
        // The text is laid out at fractional widths: two pixels more than its rounded width.
        const QFontMetrics fm(font.isValid() ? font.value<QFont>() : grid.font());
        const int w = fm.horizontalAdvance(text) + 2 + margins;
        if (w > need) {
            need = w;
            if (widest) *widest = text;
        }
    }
    return std::min(need, kMostFittedWidth);
}

void fitColumns(QTableView& grid) {
    if (!grid.model()) return;
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        // A hidden column, or one the window set to no width, stays out of sight.
        if (grid.isColumnHidden(c) || grid.columnWidth(c) <= 0) continue;
        if (grid.horizontalHeader()->sectionResizeMode(c) != QHeaderView::Interactive &&
            grid.horizontalHeader()->sectionResizeMode(c) != QHeaderView::Fixed)
            continue; // the header sizes it itself
        const int need = columnNeed(grid, c);
        if (grid.columnWidth(c) < need) grid.setColumnWidth(c, need);
    }
}

void keepColumnsFitted(QTableView& grid) {
    static const char* const kFitted = "columnsFitted";
    if (grid.property(kFitted).toBool()) return;
    grid.setProperty(kFitted, true);
    new ColumnFitter(grid);
    fitColumns(grid);
}

} // namespace platform

#include "platform/ControlWidths.h"

#include "platform/GridColumns.h"
#include "platform/WindowShape.h"
#include "platform/private/ShapeMarks_p.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QTextOption>
#include <QTreeView>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const QString kCodeCharacters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The item's own margins around a value, as the style draws its text, and two
// pixels for a text laid out at fractional widths.
int itemMargins(const QWidget& view) {
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 2;
}

int scrollBarRoom(const QAbstractScrollArea& view) {
    if (view.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return 0;
    return view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
}

} // namespace

qreal codeCharacter(const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(kCodeCharacters) / qreal(kCodeCharacters.size());
}

int boxNeed(const QLineEdit& box, int text) {
    // The box's size hint holds the width of 17 "x" for its text and its frame and margins around.
    const int around = box.sizeHint().width() - 17 * QFontMetrics(box.font()).horizontalAdvance(u'x');
    return around + text + 3; // and the cursor, and a text laid out at fractional widths
}

int lengthNeed(const QLineEdit& box, int length) {
    const QFont& font = box.font();
    // At least one of the widest capitals, so that a flag ("W") shows whole.
    // A twentieth more than the average, for a code of wide letters ("MTR-IN/020126-001").
    const qreal text =
        std::max(length * codeCharacter(font) * 1.05, QFontMetricsF(font).horizontalAdvance(u'W'));
    return boxNeed(box, int(std::ceil(text)));
}

QString sampleValue(ValueKind kind, int length) {
    switch (kind) {
    case ValueKind::Code: {
        // Capitals and digits, as wide as a code of that length on average.
        QString s;
        for (int i = 0; i < length; ++i)
            s += i % 2 ? u'0' : u'N';
        return s;
    }
    case ValueKind::Number:
        return QStringLiteral("9999999.99");
    case ValueKind::Date:
        return QStringLiteral("28/12/2026");
    case ValueKind::DateTime:
        return QStringLiteral("28/12/2026 23:59:59");
    case ValueKind::Flag:
        return QStringLiteral("W");
    }
    return {};
}

int columnsNeed(const QTableView& grid, const QList<ColumnShape>& columns) {
    const QHeaderView* shown = grid.horizontalHeader();
    // The headings measured as the grid's own header measures them.
    QStandardItemModel headings(0, int(columns.size()));
    for (int c = 0; c < columns.size(); ++c)
        headings.setHeaderData(c, Qt::Horizontal, columns[c].heading);
    QHeaderView header(Qt::Horizontal);
    header.setFont(shown->font());
    header.setSortIndicatorShown(shown->isSortIndicatorShown());
    header.setModel(&headings);
    const int margins = itemMargins(grid);
    const QFontMetrics fm(grid.font());
    int need = 0;
    for (int c = 0; c < columns.size(); ++c) {
        int fit = fm.horizontalAdvance(columns[c].sample) + margins;
        if (!shown->isHidden()) fit = std::max(fit, header.sectionSizeHint(c));
        // A new column starts at the header's default width, and is widened to
        // its values (at most kMostFittedWidth), never narrowed.
        need += std::max(shown->defaultSectionSize(), std::min(fit, kMostFittedWidth));
    }
    if (const QHeaderView* v = grid.verticalHeader(); !v->isHidden()) {
        // Rows numbered up to two digits.
        QStandardItemModel rows(99, 1);
        QHeaderView numbers(Qt::Vertical);
        numbers.setFont(v->font());
        numbers.setModel(&rows);
        need += std::max(numbers.sizeHint().width(), v->minimumWidth());
    }
    return need + 2 * grid.frameWidth() + scrollBarRoom(grid);
}

void reserveColumns(QTableView& grid, const QList<ColumnShape>& columns) {
    // Taken in as the grid's preferred width when its window opens; its least
    // width stays a few columns.
    grid.setProperty(marks::kReservedColumns, columnsNeed(grid, columns));
}

int lineWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption o;
    o.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1 << 20);
    layout.endLayout();
    return int(std::ceil(line.naturalTextWidth()));
}

QSize listNeed(const QAbstractItemView& list, const QList<ColumnShape>& columns, int rows) {
    const QFontMetrics fm(list.font());
    const int margins = itemMargins(list);
    int width = 0;
    if (qobject_cast<const QTreeView*>(&list)) {
        for (const ColumnShape& c : columns)
            width += fm.horizontalAdvance(c.sample) + margins;
    } else {
        // An entry's parts parted by tabs, laid out as the list draws an
        // entry: each part from the next tab stop past the one before.
        QStringList parts;
        for (const ColumnShape& c : columns)
            parts << c.sample;
        width = lineWidth(parts.join(QLatin1Char('\t')), list.font()) + margins;
    }
    const int frame = 2 * list.frameWidth();
    return QSize(width + frame + scrollBarRoom(list), rows * (fm.height() + 4) + frame);
}

} // namespace platform

#pragma once
// Figures a clerk reads: a quantity or an amount shows at its scale, in plain
// decimal digits. This measure reads every text a window shows and names each
// figure written as the binary double rather than as the clerk's decimal.
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// The figures of a text that a clerk should never see: one in exponent form
// ("5e+05", "-1.4210854715202004e-14") or with a binary tail (more decimals
// than the quantity scale, a run such as 999999 or 000000 among its decimals:
// "0.0999999999999996"). Dates, codes and other texts are no figures.
QStringList badFigures(const QString& text);

// One line for each such figure the window shows in sight: its title, labels,
// boxes, buttons, drop-down entries, group and tab titles, lists, memos, and
// the headings and cells of its grids' rows in sight as the grid draws them.
QStringList figureFaults(QWidget& window);

} // namespace testsupport

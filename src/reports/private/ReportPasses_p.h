#pragma once
// Private to the reports library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_REPORTS
#error "reports/private/ReportPasses_p.h is private to its library"
#endif
// Inside the report engine: the pass that only counts a report's pages, shared by
// the passes that print and save a report and by the preview's pages.
#include "reports/ReportLayout.h"

namespace reports::detail {

// Counts the pages of one pass over the rows, formatting nothing on them, and
// gathers the totals that sections show ahead of their rows when some do.
// progress (when given) hears of every page and may cancel.
Counted countPages(const Template& t, const OpenRows& open, const QDateTime& printedAt,
                   const ProgressFn& progress);

} // namespace reports::detail

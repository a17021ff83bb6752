#pragma once
// What a report was run for, in words its reader knows: the selection formula
// with its field names bare and its dates as days ("SchedStartDate In 01/12/2013
// To 15/12/2013"). A template shows it where a text holds {Selection}.
#include "reports/ReportTemplate.h"

namespace reports {

QString readableSelection(const QString& formula);
// The template with every {Selection} of its texts replaced for this formula.
Template withSelection(Template t, const QString& formula);

} // namespace reports

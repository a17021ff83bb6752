// Windows of the reports and monitors.
#include "core/AppContext.h"

void registerWindows_reports(core::AppContext&) {}

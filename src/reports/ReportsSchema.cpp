// Tables and views of the reports and monitors.
#include "db/Schema.h"

void registerSchema_reports(db::SchemaRegistry&) {}

#pragma once
// The master-data window pattern under the names inventory's windows use.
#include "masterform/MasterForm.h"

namespace inventory {

using masterform::BoxOptions;
using masterform::ColumnValue;
using masterform::FindForm;
using masterform::MasterForm;
using masterform::MasterRecords;
using masterform::PatternLayout;
using masterform::SaveOutcome;

} // namespace inventory

#include "core/AppContext.h"

namespace core {

// Users and divisions, the access dialog, the look-up dialog and the desktop helpers.
void registerAdminForms(AppContext&) {}

} // namespace core

#include "db/Schema.h"

namespace core {

// Tables of the window gate and the administration windows.
void registerAdminSchema(db::SchemaRegistry&) {}

} // namespace core

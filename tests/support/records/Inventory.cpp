// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records inventoryRecords() {
    return {};
}

} // namespace testsupport

// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records coreRecords() {
    return {};
}

} // namespace testsupport

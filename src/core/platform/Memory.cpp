#include "platform/Memory.h"

#include <cstdlib> // names the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepFreedMemory() {
#if defined(__GLIBC__)
    // Blocks up to 16 MB come from the program's heap, not from a mapping of
    // their own that is given back as it is freed (a window's picture is
    // 1-8 MB), and up to 32 MB free at the heap's end are kept.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 32 * 1024 * 1024);
#endif
}

} // namespace platform

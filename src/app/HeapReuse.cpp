#include "HeapReuse.h"

#include <cstdlib> // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace movra::app {

void ReuseFreedHeapMemory() {
#if defined(__GLIBC__)
    // Blocks below 4 MB come from the heap, and up to 16 MB freed at its top stay there.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

} // namespace movra::app

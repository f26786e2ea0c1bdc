#pragma once
// The start-up reads and decodes several release files into temporary buffers of a megabyte or
// more. Left to its defaults, the C library maps each such buffer afresh and gives it back when
// it is freed, so the next one faults in and zeroes new pages again (about a thousand faults,
// some 2 ms of every start). Served from the heap and kept there when freed, the pages of one
// buffer are reused by the next, at the price of a few megabytes kept for the process.

namespace movra::app {

// Called first thing in main, before any large allocation.
void ReuseFreedHeapMemory();

} // namespace movra::app

#pragma once
// Marks the functions the position library exports by name. Everything else in the library
// is hidden.

#if defined(POSNAR_BUILDING)
#define POSNAR_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define POSNAR_EXPORT extern "C"
#endif

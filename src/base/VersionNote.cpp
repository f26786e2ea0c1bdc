// The version note every program and library of ours carries (see FileVersion.h). This file
// is linked as an object into each binary that uses the file primitives, so the note cannot
// be dropped with an unused archive member.

#include "base/FileVersion.h"

#include <cstdint>

namespace {

struct TVersionNote {
    std::uint32_t namesz;
    std::uint32_t descsz;
    std::uint32_t type;
    char name[12]; // "Quintrel" and its zero, padded to 4 bytes
    std::uint32_t desc[13];
};
static_assert(sizeof(TVersionNote) == 12 + 12 + movra::base::kFixedFileInfoSize);

constexpr std::uint32_t kMs = (MOVRA_VERSION_MAJOR << 16) | MOVRA_VERSION_MINOR;
constexpr std::uint32_t kLs = (MOVRA_VERSION_PATCH << 16) | 0;

[[gnu::used, gnu::section(".note.quintrel.version"),
  gnu::aligned(4)]] const TVersionNote kVersionNote = {
    9,
    52,
    movra::base::kVersionNoteType,
    "Quintrel",
    {movra::base::kFixedFileInfoSignature, 0x00010000, kMs, kLs, kMs, kLs, 0, 0, 0, 0, 0, 0, 0}};

} // namespace

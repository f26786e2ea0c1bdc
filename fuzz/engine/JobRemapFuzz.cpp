// The job-title remap file: parsing never fails, what it parses writes back and reads back to
// the same entries, and every parsed old title is found again by the lookup.
#include "engine/JobRemapFile.h"
#include "engine/TJobRemap.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::engine;
    const auto entries = ParseJobRemap(std::span(data, size));
    if (ParseJobRemap(EncodeJobRemap(entries)) != entries)
        std::abort();
    const TJobRemap remap(entries);
    for (const auto& e : entries)
        if (remap.CheckTitle(e.oldTitle).empty())
            std::abort();
    remap.CheckTitle(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

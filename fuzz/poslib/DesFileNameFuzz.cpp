// The parser of user-modified description file names (names found in the description folder
// or opened by the user). A parsed name built again from its title part and code parses to
// the same key.
#include "poslib/TDesFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::poslib;
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto key = ParseDesFileName(name);
    if (!key)
        return 0;
    if (key->titlePart.size() > 10)
        std::abort();
    if (key->code < 0 || key->code > 99999)
        return 0;
    TPosDataRec rec{};
    rec.name.Set(key->titlePart);
    rec.tolvane = key->code;
    if (ParseDesFileName(DesFileBaseName(rec)) != key)
        std::abort();
    return 0;
}

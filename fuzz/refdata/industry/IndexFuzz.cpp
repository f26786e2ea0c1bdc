// The industry index file: three entry tables and two scrambled outline sections. Whatever
// decodes must parse as outlines and survive a round trip through the writer.
#include "codec/FormatError.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/TSicFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata;
    using namespace movra::refdata::industry;
    try {
        const auto file = DecodeSicIndexFile(std::span(data, size));
        ParseOutline(file.codeOutline);
        ParseOutline(file.nameOutline);
        if (DecodeSicIndexFile(EncodeSicIndexFile(file)) != file)
            std::abort();
        FindSicEntry(file.primary, "0000");
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}

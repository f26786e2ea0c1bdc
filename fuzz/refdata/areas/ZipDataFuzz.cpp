// The suite library's ZIP code file. Whatever decodes must survive a round trip through the
// writer, and a search for any code must land on a record of the file.
#include "refdata/areas/ZipData.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata;
    using namespace movra::refdata::areas;
    try {
        const auto records = DecodeZipFile(std::span(data, size));
        const auto again = DecodeZipFile(EncodeZipFile(records));
        if (again.size() != records.size())
            std::abort();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (again[i].zip.Get() != records[i].zip.Get() ||
                again[i].poCity.Get() != records[i].poCity.Get() ||
                again[i].tolvaneCityCode != records[i].tolvaneCityCode)
                std::abort();
        for (const auto& r : records) {
            const int at = FindZipRecord(records, r.zip.Get());
            if (at < 0 || records[static_cast<std::size_t>(at)].zip.Get() != r.zip.Get())
                std::abort();
        }
        const int near = FindZipRecord(records, "5");
        if (records.empty() ? near != -1 : (near < 0 || near >= int(records.size())))
            std::abort();
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}

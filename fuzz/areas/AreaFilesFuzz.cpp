// The area database files. The first byte picks the reader (0 countries, 1 states,
// 2 counties, 3 areas, 4 name updates); the rest is the file. Whatever decodes must survive
// a round trip through the writer.
#include "refdata/AreaFiles.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

// A format error is the one refusal accepted from all five readers; a failed comparison aborts,
// and other exceptions escape and stop the run, save the one caught around the name updates.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata;
    if (size == 0)
        return 0;
    // An input of one byte still runs its reader, on an empty file.
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    try {
        // The remainder gives every byte value a reader: 7 % 5 = 2 takes the counties.
        switch (data[0] % 5) {
        case 0: {
            const auto f = DecodeCountryFile(file);
            if (DecodeCountryFile(EncodeCountryFile(f)) != f)
                std::abort();
            LoadCountries(f);
            break;
        }
        case 1: {
            // The written bytes are compared with a second pass, not with the input, so a file may
            // decode and be written differently.
            const auto bytes = EncodeStateFile(DecodeStateFile(file));
            if (EncodeStateFile(DecodeStateFile(bytes)) != bytes)
                std::abort();
            break;
        }
        case 2: {
            const auto bytes = EncodeCountyFile(DecodeCountyFile(file));
            if (EncodeCountyFile(DecodeCountyFile(bytes)) != bytes)
                std::abort();
            break;
        }
        case 3: {
            const auto areas = DecodeAreaFile(file);
            if (DecodeAreaFile(EncodeAreaFile(areas)) != areas)
                std::abort();
            // The results are dropped; this only checks that decoded areas convert without
            // crashing.
            for (const auto& a : areas)
                MakeCityRec(a);
            break;
        }
        default: {
            const auto u = ParseAreaNameUpdates(
                std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
            // Covers updates that parse but cannot be written; the first parse stays outside, so
            // its own std::invalid_argument is not excused.
            try {
                if (ParseAreaNameUpdates(FormatAreaNameUpdates(u)) != u)
                    std::abort();
            } catch (const std::invalid_argument&) {
            }
        }
        }
    } catch (const movra::posformat::EFormatError&) {
    }
    return 0;
}

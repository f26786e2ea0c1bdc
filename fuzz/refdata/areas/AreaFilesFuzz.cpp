// The area database files. The first byte picks the reader (0 countries, 1 states,
// 2 counties, 3 areas, 4 name updates); the rest is the file. Whatever decodes must survive
// a round trip through the writer.
#include "refdata/areas/AreaFiles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata;
    using namespace movra::refdata::areas;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    try {
        switch (data[0] % 5) {
        case 0: {
            // Compared as bytes: a rate read as NaN never equals itself.
            const auto f = DecodeCountryFile(file);
            const auto bytes = EncodeCountryFile(f);
            if (EncodeCountryFile(DecodeCountryFile(bytes)) != bytes)
                std::abort();
            LoadCountries(f);
            break;
        }
        case 1: {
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
            // The direct decoder into city records must give what the file records give,
            // record for record, and fail with the same message.
            std::vector<TCityDataRec> direct;
            std::string directError;
            try {
                direct = DecodeCityFile(file);
            } catch (const std::exception& e) {
                directError = e.what();
            }
            std::vector<TAreaFileRecord> areas;
            try {
                areas = DecodeAreaFile(file);
            } catch (const std::exception& e) {
                if (directError != e.what())
                    std::abort();
                throw;
            }
            if (!directError.empty() || direct.size() != areas.size())
                std::abort();
            for (std::size_t i = 0; i < areas.size(); ++i) {
                const TCityDataRec made = MakeCityRec(areas[i]);
                if (std::memcmp(&made, &direct[i], sizeof made) != 0)
                    std::abort();
            }
            if (DecodeAreaFile(EncodeAreaFile(areas)) != areas)
                std::abort();
            break;
        }
        default: {
            const auto u = ParseAreaNameUpdates(
                std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
            try {
                if (ParseAreaNameUpdates(FormatAreaNameUpdates(u)) != u)
                    std::abort();
            } catch (const std::invalid_argument&) {
            }
        }
        }
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}

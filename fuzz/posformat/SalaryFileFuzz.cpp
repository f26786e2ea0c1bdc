// The salary file reader: header, record by record, and the strict decoder's round trip.
#include "codec/FormatError.h"
#include "posformat/SalaryFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::posformat;
    using namespace movra::codec;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        DecodeSalaryHeader(bytes);
        for (std::size_t at = kSalaryHeaderSize; at + kSalaryRecordSize <= size;
             at += kSalaryRecordSize)
            DecodeSalaryRecord(bytes.subspan(at, kSalaryRecordSize), 1 + at / kSalaryRecordSize);
    } catch (const EFormatError&) {
    }
    try {
        const auto file = DecodeSalaryFile(bytes);
        const auto again = EncodeSalaryFile(file);
        // The header's bytes after the date are not kept; the records are byte-exact.
        if (again.size() != size ||
            !std::equal(again.begin() + kSalaryHeaderSize, again.end(), data + kSalaryHeaderSize))
            std::abort();
    } catch (const EFormatError&) {
    }
    return 0;
}

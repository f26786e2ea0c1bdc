// The *.ZUL reader: the version, the data date and the profile record of any of the layouts
// the program converts. Whatever decodes must come back byte for byte through the writer of
// the current layout.
#include "codec/ByteCursor.h"
#include "codec/FormatError.h"
#include "refdata/profile/OrgFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata;
    using namespace movra::refdata::profile;
    namespace pf = movra::posformat;
    try {
        movra::codec::TByteReader in(std::span(data, size), "fuzz.zul");
        const std::int32_t version = in.I32("version");
        if (!OrgRecordSize(version))
            return 0;
        in.F64("data date");
        const TOrgDiskData d =
            version == kZulVersion ? DecodeOrgDiskData(in) : DecodeOlderOrgRecord(version, in);
        const auto bytes = EncodeZulFile(kZulVersion, 0, d);
        movra::codec::TByteReader again(bytes, "again.zul");
        again.I32("version");
        again.F64("data date");
        if (!SameOrgDiskData(DecodeOrgDiskData(again), d) || !again.AtEnd())
            std::abort();
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}

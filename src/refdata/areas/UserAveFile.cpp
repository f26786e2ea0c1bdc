/*
 * Turns user-average records into their fixed byte layout and back, field by field at explicit
 * offsets, so the padding of the structs in memory plays no part. Each decoder checks the length
 * of its input through Require before it reads, while the encoders rely on the caller's buffer
 * being large enough. A whole record is put together from the string, member-list and area-record
 * routines. Records of the older size can be read, but writing gives the current size.
 */
#include "refdata/areas/UserAveFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace movra::refdata::areas {

namespace {

// Copies with memcpy because fields lie at odd offsets such as 61, where reading through a cast
// pointer would be misaligned. There is no bounds check here, so callers use Require first.
template <class T> T Load(std::span<const std::uint8_t> bytes, std::size_t at) {
    // The bytes are taken in the machine's own order and the file is little-endian; a big-endian
    // build stops here instead of reading swapped numbers.
    static_assert(std::endian::native == std::endian::little);
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

template <class T> void Store(std::span<std::uint8_t> bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void Require(std::span<const std::uint8_t> bytes, std::size_t n) {
    if (bytes.size() < n)
        throw std::out_of_range("a user-defined average record is cut short");
}

} // namespace

std::size_t UserAveRecordSize(double headerDate) {
    // The boundary day itself counts as new: 40633.9 gives 6502 bytes, 40634 gives 6550.
    return headerDate < kUserAveNewLayoutDate ? kOldUserAveRecordSize : kUserAveRecordSize;
}

std::string DecodeAreaString(std::span<const std::uint8_t> slot) {
    Require(slot, 61);
    const std::size_t n = std::min<std::size_t>(slot[0], 60);
    return std::string(reinterpret_cast<const char*>(slot.data() + 1), n);
}

void EncodeAreaString(std::string_view text, std::span<std::uint8_t> slot) {
    const std::size_t n = std::min<std::size_t>(text.size(), 60);
    // Zeroing all 61 bytes keeps the tail of a longer earlier name out of the file. The slot must
    // have at least 61 bytes, which is not checked.
    std::fill(slot.begin(), slot.begin() + 61, std::uint8_t{0});
    slot[0] = static_cast<std::uint8_t>(n);
    std::memcpy(slot.data() + 1, text.data(), n);
}

double DecodeHeaderDate(std::span<const std::uint8_t> bytes) {
    Require(bytes, kUserAveHeaderSize);
    return Load<double>(bytes, 0);
}

void EncodeHeaderDate(double date, std::span<std::uint8_t> bytes) {
    Store(bytes, 0, date);
}

std::array<std::uint8_t, kCityRecSize> EncodeCityRec(const TCityDataRec& rec) {
    std::array<std::uint8_t, kCityRecSize> out{};
    std::span<std::uint8_t> b(out);
    EncodeAreaString(std::string_view(rec.city.text, std::min<std::size_t>(rec.city.len, 60)), b);
    b[61] = rec.cntryIdx;
    Store(b, 62, rec.StateIdx);
    Store(b, 64, rec.CountyIdx);
    for (std::size_t l = 0; l < kSalaryLevels; ++l) {
        // Each level takes 8 bytes, so level 1 has its salary pair at 76 and 80 and its second
        // pair at 140 and 144. Bytes 66, 67 and 203 are not written and stay zero.
        Store(b, 68 + 8 * l, rec.salEq[l].coef);
        Store(b, 72 + 8 * l, rec.salEq[l].intr);
        Store(b, 132 + 8 * l, rec.colEq[l].coef);
        Store(b, 136 + 8 * l, rec.colEq[l].intr);
    }
    Store(b, 196, rec.latitude);
    Store(b, 198, rec.longitude);
    Store(b, 200, rec.cityCode);
    b[202] = rec.userDef;
    return out;
}

TCityDataRec DecodeCityRec(std::span<const std::uint8_t> b) {
    Require(b, kCityRecSize);
    TCityDataRec rec{};
    rec.city.Set(DecodeAreaString(b));
    rec.cntryIdx = b[61];
    rec.StateIdx = Load<std::int16_t>(b, 62);
    rec.CountyIdx = Load<std::int16_t>(b, 64);
    for (std::size_t l = 0; l < kSalaryLevels; ++l) {
        rec.salEq[l].coef = Load<float>(b, 68 + 8 * l);
        rec.salEq[l].intr = Load<float>(b, 72 + 8 * l);
        rec.colEq[l].coef = Load<float>(b, 132 + 8 * l);
        rec.colEq[l].intr = Load<float>(b, 136 + 8 * l);
    }
    rec.latitude = Load<std::uint16_t>(b, 196);
    rec.longitude = Load<std::uint16_t>(b, 198);
    rec.cityCode = Load<std::uint16_t>(b, 200);
    // Any nonzero byte becomes 1, so encoding the record again may not give back the same byte.
    rec.userDef = b[202] != 0 ? 1 : 0;
    return rec;
}

std::array<std::uint8_t, kUserAveMemberListSize> EncodeMemberList(const TUserAveMembers& members) {
    std::array<std::uint8_t, kUserAveMemberListSize> out{};
    for (std::size_t s = 0; s < kUserAveMemberSlots; ++s)
        EncodeAreaString(members[s], std::span(out).subspan(61 * s, 61));
    return out;
}

TUserAveMembers DecodeMemberList(std::span<const std::uint8_t> bytes) {
    Require(bytes, kUserAveMemberListSize);
    TUserAveMembers members;
    for (std::size_t s = 0; s < kUserAveMemberSlots; ++s)
        members[s] = DecodeAreaString(bytes.subspan(61 * s, 61));
    return members;
}

TUserAveRecord DecodeUserAveRecord(std::span<const std::uint8_t> bytes, std::size_t recordSize) {
    Require(bytes, recordSize);
    TUserAveRecord r;
    r.name = DecodeAreaString(bytes);
    r.count = Load<std::uint16_t>(bytes, kUserAveCountAt);
    r.members = DecodeMemberList(bytes.subspan(kUserAveMembersAt, kUserAveMemberListSize));
    // An older record has only 6502 - 6346 = 156 bytes left here, too few for the 204-byte area
    // record, so its average stays zero.
    if (recordSize == kUserAveRecordSize)
        r.average = DecodeCityRec(bytes.subspan(kUserAveAverageAt, kCityRecSize));
    return r;
}

std::vector<std::uint8_t> EncodeUserAveRecord(const TUserAveRecord& record) {
    // A record read at 6502 bytes comes out at 6550, so it cannot be written back over its old
    // place without running into the next one.
    std::vector<std::uint8_t> out(kUserAveRecordSize, 0);
    std::span<std::uint8_t> b(out);
    EncodeAreaString(record.name, b);
    Store(b, kUserAveCountAt, record.count);
    const auto members = EncodeMemberList(record.members);
    std::copy(members.begin(), members.end(), out.begin() + kUserAveMembersAt);
    const auto average = EncodeCityRec(record.average);
    std::copy(average.begin(), average.end(), out.begin() + kUserAveAverageAt);
    return out;
}

} // namespace movra::refdata::areas

#pragma once
// A fast 64-bit checksum of a byte range, for the system's own derived files (caches): it tells
// a damaged copy from a good one at several gigabytes a second. It is the XXH64 function with
// seed 0 (four lanes of multiply-rotate rounds over 32-byte stripes), so any implementation of
// that function reads the same values. It is no defence against someone who means harm.

#include <cstdint>
#include <span>

namespace movra::codec {

std::uint64_t FastChecksum(std::span<const std::uint8_t> bytes);

} // namespace movra::codec

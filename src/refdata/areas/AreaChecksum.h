#pragma once
// The area cache's content check: a 64-bit value of a byte range, made to run at the speed the
// bytes come from memory, so that checking a cache costs little more than reading it. It tells
// a damaged copy from a good one (every bit of every word counts, and where it stands too); it
// is no defence against someone who means harm.
//
// The bytes are taken as 64-byte stripes of eight little-endian words (the last stripe padded
// with zeros, the length mixed in at the end). Each of eight lanes keeps two sums: the plain
// sum of its words, and the sum of the products of the two halves of each word mixed with a
// key that changes from stripe to stripe (so that stripes exchanged are noticed). Where the
// processor has 256-bit vector instructions a stripe takes a few of them; elsewhere the same
// value is reckoned word by word.

#include <cstdint>
#include <span>

namespace movra::refdata::areas {

std::uint64_t AreaCacheChecksum(std::span<const std::uint8_t> bytes);

// The same value reckoned word by word whatever the processor has (the way of a machine
// without the vector instructions), so that the two ways can be compared.
std::uint64_t AreaCacheChecksumWordByWord(std::span<const std::uint8_t> bytes);

} // namespace movra::refdata::areas

#pragma once
// Blocks of organization profile files as older versions of the program wrote them, for the
// tests of their conversion (the readers live with the views that own the blocks).

#include <cstdint>
#include <string>
#include <vector>

namespace movra::datakit {

// The Geographic List of a profile of version 6,592,652 or older: one 172-byte record per area
// name (a length byte and at most 60 characters of Windows-1252 text, the rest zero), at most
// 100 of them, then, when there are fewer, the terminator record named "^^^~~~ENDAREALIST".
std::vector<std::uint8_t> OlderAreaListBlock(const std::vector<std::string>& names);

} // namespace movra::datakit

#pragma once
// Reads RTF as the description builders and word processors write it into a TDocument.
// Control words the reader does not know are skipped, as are ignorable destinations ("\*")
// and the destinations that hold no visible text (style sheet, information, pictures,
// headers and footers, list tables). \'hh escapes use the document's code page (\ansicpg,
// Windows-1252 when absent) or the font's character set; \uN escapes skip their fallback.
// Input of any content ends in a document or an ERtfError; never in a crash.

#include "rtf/RtfDocument.h"

#include <stdexcept>
#include <string_view>

namespace movra::rtf {

class ERtfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises ERtfError "The file is not in rich text format." when the bytes do not start with
// "{\rtf" (after leading white space).
TDocument ReadRtf(std::string_view bytes);

// Groups nested deeper than this are read for their braces only.
inline constexpr int kMaxGroupDepth = 256;

} // namespace movra::rtf

#pragma once
// Reads RTF as the description builders and word processors write it into a TDocument.
// Control words the reader does not know are skipped, as are ignorable destinations ("\*")
// and the destinations that hold no visible text (style sheet, information, pictures,
// headers and footers, list tables). \'hh escapes use the document's code page (\ansicpg,
// Windows-1252 when absent) or the font's character set; \uN escapes skip their fallback.
// Input of any content ends in a document or an ERtfError; never in a crash.

#include "platform/MovraError.h"
#include "rtf/RtfDocument.h"

#include <string_view>

namespace movra::rtf {

class ERtfError : public platform::EMovraError {
public:
    using platform::EMovraError::EMovraError;
};

// Raises ERtfError "The file is not in rich text format." when the bytes do not start with
// "{\rtf" (after leading white space).
TDocument ReadRtf(std::string_view bytes);

// Groups nested deeper than this are read for their braces only.
inline constexpr int kMaxGroupDepth = 256;

} // namespace movra::rtf

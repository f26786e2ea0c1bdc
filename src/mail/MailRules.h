#pragma once
// The rules of the e-mail and export dialog that need no window: header checks, address lists,
// the size caption, the names proposed for exported files, the maker's addresses in the To
// field and which attachment files are deleted afterwards.

#include "base/MyExceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace movra::mail {

// A field of a message that cannot be sent as it stands (a line break in a header, an address
// that is none). The text names the field and is shown as it stands.
class EMailError : public base::EMyException {
public:
    using EMyException::EMyException;
};

// Raises EMailError when `value` holds a line break or another control character: a header
// that could start a header of its own. `field` names it ("Subject").
void CheckHeaderText(std::string_view field, std::string_view value);

// The addresses of a To, CC or BCC field as the user typed them: separated by ";" or ",",
// blanks around them dropped, each either "name@host" or "Name <name@host>" (the bare address
// comes back). Raises EMailError naming the field and the address for one that is no address
// (no "@", blanks or control characters inside, a quote or angle bracket out of place, a
// leading "-").
std::vector<std::string> SplitAddresses(std::string_view field, std::string_view text);

// "Attachments (1,503 kb)": the caption of the attachment group for `bytes` checked, in whole
// kilobytes (rounded toward zero) with "," between groups of three digits; "Exports" in export
// mode.
std::string AttachmentCaption(bool exportMode, std::uint64_t bytes);

// The file name proposed for exporting a preview tab: its caption with every "/" made "-".
std::string ExportFileName(std::string_view tabCaption);

// The To field after checking (add) or unchecking (remove) a maker's address box: added with
// "; " after a field that is not empty and does not hold it yet; removed together with a "; "
// before it; a leading "; " left over is dropped.
std::string ToggleAddress(std::string_view to, std::string_view address, bool add);

// A fixed document of the program folder (the file's own name, not its folder's, in lower case
// holds "abouttolvane", "method" or "disclaimer"): never deleted with the rendered attachments.
bool IsFixedDocument(std::string_view fileName);

// The maker's addresses for this product.
inline constexpr const char* kDataManagerAddress = "datamanager.quintrel@tolvane.example";
inline constexpr const char* kProgrammingManagerAddress = "programming.quintrel@tolvane.example";
inline constexpr const char* kSupportAddress = "support.quintrel@tolvane.example";

} // namespace movra::mail

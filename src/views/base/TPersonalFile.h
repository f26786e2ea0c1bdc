#pragma once
// The personal report file ("TOLVANE.PRF", or any "*.prf" the user saves): the eleven fields of
// TPersonalDetails, each 61 bytes (a length byte 0..60 and 60 bytes of Windows-1252 text),
// 671 bytes in all, no header and no checksum. Bytes past a field's length are written as
// zeros and never read.
//
// "TOLVANE.PRF" is the built-in default file: loading it sets the default-file flag, and it is
// never written unless the name the user chose carries a "`", which is removed.

#include "views/base/TBaseView.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace movra::views::base {

inline constexpr std::size_t kPersonalFileSize = 671;
inline constexpr std::size_t kPersonalFieldCapacity = 60;
inline constexpr const char* kDefaultPersonalFile = "TOLVANE.PRF";
inline constexpr const char* kPersonalReadOnlyMessage = "TOLVANE.PRF is a read-only file.";
// The empty form of the Phone and Fax edit masks.
inline constexpr const char* kEmptyPhoneMask = "(   )    -                 ";

// Fields longer than 60 bytes are cut.
std::array<std::uint8_t, kPersonalFileSize> EncodePersonalFile(const TPersonalDetails& details);
// nullopt unless the bytes are exactly 671 and every length byte is at most 60. The default
// flag of the result is false.
std::optional<TPersonalDetails> DecodePersonalFile(std::span<const std::uint8_t> bytes);

// Whether a file name is the default file's (letters compared without case).
bool IsDefaultPersonalFile(const std::filesystem::path& file);

// Reads a personal file; the default flag is set exactly when it is "TOLVANE.PRF". Raises
// base::EMyException "<file> is not a personal report file." for a damaged file and the
// stream errors of base::TMyFileStream for one that cannot be read.
TPersonalDetails LoadPersonalFile(const std::filesystem::path& file);

// Saves atomically. A "`" anywhere in the file name is removed and allows writing the default
// file; otherwise a file named "TOLVANE.PRF" is refused (false: nothing written; show
// kPersonalReadOnlyMessage). `written` receives the path written. Stream errors raise; the old
// file is then intact.
bool SavePersonalFile(const std::filesystem::path& chosen, const TPersonalDetails& details,
                      std::filesystem::path& written);

// The Phone and Fax values as the dialog shows them: a value that is blank or shorter than 14
// characters (after blanks beyond the 27th character are cut) becomes the empty mask.
std::string PhoneForMask(const std::string& value);

} // namespace movra::views::base

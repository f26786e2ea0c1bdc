/*
 * Turns the personal details into fixed-size bytes and back, and reads and writes them as files.
 * Loading passes what was read through the decoder, which alone decides whether the content is
 * valid; saving settles the target name first, then encodes and hands the bytes to an atomic
 * write. The phone helper works on single values and touches no file.
 */
#include "views/base/TPersonalFile.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace movra::views::base {

namespace {
// Field i starts at i * 61: the Phone, index 8, has its length at byte 488 and its text from byte
// 489.
constexpr std::size_t kFieldSize = kPersonalFieldCapacity + 1;
}

std::array<std::uint8_t, kPersonalFileSize> EncodePersonalFile(const TPersonalDetails& d) {
    std::array<std::uint8_t, kPersonalFileSize> b{};
    for (std::size_t i = 0; i < d.fields.size(); ++i) {
        const std::string& f = d.fields[i];
        // The cut keeps the copy inside the field's own 61 bytes and the length within one byte.
        const std::size_t n = std::min(f.size(), kPersonalFieldCapacity);
        b[i * kFieldSize] = static_cast<std::uint8_t>(n);
        std::memcpy(b.data() + i * kFieldSize + 1, f.data(), n);
    }
    return b;
}

std::optional<TPersonalDetails> DecodePersonalFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kPersonalFileSize)
        return std::nullopt;
    TPersonalDetails d;
    d.defaultFile = false;
    for (std::size_t i = 0; i < d.fields.size(); ++i) {
        const std::uint8_t n = bytes[i * kFieldSize];
        // Checked before the text is taken, since a larger length would run into the next field
        // or, for the last one, past the end.
        if (n > kPersonalFieldCapacity)
            return std::nullopt;
        d.fields[i].assign(reinterpret_cast<const char*>(bytes.data() + i * kFieldSize + 1), n);
    }
    return d;
}

bool IsDefaultPersonalFile(const std::filesystem::path& file) {
    return platform::AsciiUpperCopy(file.filename().string()) == kDefaultPersonalFile;
}

TPersonalDetails LoadPersonalFile(const std::filesystem::path& file) {
    movra::base::TMyFileStream in(file.string(), movra::base::TFileMode::fmOpenRead);
    // One byte more than a valid file holds, so that a longer file gives 672 bytes and fails the
    // size test instead of passing as its first 671.
    std::array<std::uint8_t, kPersonalFileSize + 1> buf{};
    const std::size_t n = in.Read(buf.data(), buf.size());
    auto d = DecodePersonalFile(std::span(buf.data(), n));
    if (!d)
        throw movra::base::EMyException(file.string() + " is not a personal report file.");
    d->defaultFile = IsDefaultPersonalFile(file);
    return *d;
}

bool SavePersonalFile(const std::filesystem::path& chosen, const TPersonalDetails& details,
                      std::filesystem::path& written) {
    std::string name = chosen.filename().string();
    const bool override = name.find('`') != std::string::npos;
    std::erase(name, '`');
    // The default-name test below uses the name without its "`", so the mark must be looked for
    // before it is erased.
    const std::filesystem::path target = chosen.parent_path() / name;
    if (!override && IsDefaultPersonalFile(target))
        return false;
    const auto bytes = EncodePersonalFile(details);
    movra::base::SaveFileAtomic(
        target.string(),
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Reached only when the write did not raise; after a refusal or an error the caller's path is
    // unchanged.
    written = target;
    return true;
}

std::string PhoneForMask(const std::string& value) {
    std::string v = value;
    if (v.size() > 27) {
        const auto last = v.find_last_not_of(' ');
        // Only blanks are cut: 30 characters whose last non-blank is the 29th shrink to 29, and a
        // value of blanks alone shrinks to 27.
        v.resize(std::max<std::size_t>(27, last == std::string::npos ? 0 : last + 1));
    }
    const bool blank = v.find_first_not_of(' ') == std::string::npos;
    return blank || v.size() < 14 ? std::string(kEmptyPhoneMask) : v;
}

} // namespace movra::views::base

#include "platform/LocalMessages.h"

#include <algorithm>
#include <stdexcept>

namespace movra::platform {

namespace {

constexpr std::uint8_t kMagic0 = 'Q';
constexpr std::uint8_t kMagic1 = 'M';
constexpr std::uint8_t kVersion = 1;

// Lowest byte first, whatever the machine's own order: 1024 is written as 0, 4, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The span must hold at least 4 bytes. The casts come before the shifts because a byte promoted to
// int could overflow into the sign bit at 24.
std::uint32_t GetU32(std::span<const std::uint8_t> b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

TFrameParse Invalid(std::string error) {
    TFrameParse r;
    r.status = TFrameParse::TStatus::Invalid;
    r.error = std::move(error);
    return r;
}

} // namespace

// Fields that the kind doesn't use are ignored: an Activate frame is sent without payload even if
// message or data is filled.
std::vector<std::uint8_t> EncodeFrame(const TFrame& frame) {
    std::vector<std::uint8_t> payload;
    switch (frame.kind) {
    case TFrameKind::Activate:
        break;
    case TFrameKind::PostMessage:
        if (frame.message < kFirstPrivateMessage || frame.message > kLastPrivateMessage)
            throw std::invalid_argument("Message " + std::to_string(frame.message) +
                                        " is not 1024..1029");
        PutU32(payload, static_cast<std::uint32_t>(frame.message));
        break;
    case TFrameKind::CopyData:
        if (frame.data.size() > kMaxFramePayload)
            throw std::invalid_argument("Copy data is larger than a frame may carry");
        payload = frame.data;
        break;
    // An enum can hold a value outside its named ones, so this stops such a kind from being sent.
    default:
        throw std::invalid_argument("Unknown frame kind");
    }
    std::vector<std::uint8_t> out{kMagic0, kMagic1, kVersion,
                                  static_cast<std::uint8_t>(frame.kind)};
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Meant for input that may arrive in pieces: each header byte is checked once present, and a
// default result is returned while the header or payload is incomplete.
TFrameParse ParseFrame(std::span<const std::uint8_t> bytes) {
    // Reject a wrong start as soon as it is visible, so a stray peer is not waited for.
    if ((bytes.size() > 0 && bytes[0] != kMagic0) || (bytes.size() > 1 && bytes[1] != kMagic1))
        return Invalid("not a message frame");
    if (bytes.size() > 2 && bytes[2] != kVersion)
        return Invalid("unknown frame version " + std::to_string(bytes[2]));
    // The raw byte is checked before it is cast to TFrameKind below.
    if (bytes.size() > 3 && (bytes[3] < 1 || bytes[3] > 3))
        return Invalid("unknown frame kind " + std::to_string(bytes[3]));
    if (bytes.size() < kFrameHeaderSize)
        return {};
    const auto kind = static_cast<TFrameKind>(bytes[3]);
    const std::uint32_t length = GetU32(bytes.subspan(4, 4));
    // Judging the length from the header alone refuses an oversized frame without waiting for its
    // payload.
    if (length > kMaxFramePayload)
        return Invalid("frame payload of " + std::to_string(length) + " bytes is over the limit");
    if (kind == TFrameKind::Activate && length != 0)
        return Invalid("an activate frame carries no payload");
    if (kind == TFrameKind::PostMessage && length != 4)
        return Invalid("a message frame carries exactly 4 bytes");
    // The subtraction can't wrap, because a short header has already returned.
    if (bytes.size() - kFrameHeaderSize < length)
        return {};
    const auto payload = bytes.subspan(kFrameHeaderSize, length);
    TFrameParse r;
    r.frame.kind = kind;
    if (kind == TFrameKind::PostMessage) {
        // A number too large for the signed type turns negative and fails the range test.
        r.frame.message = static_cast<std::int32_t>(GetU32(payload));
        if (r.frame.message < kFirstPrivateMessage || r.frame.message > kLastPrivateMessage)
            return Invalid("message " + std::to_string(r.frame.message) + " is not 1024..1029");
    } else if (kind == TFrameKind::CopyData) {
        r.frame.data.assign(payload.begin(), payload.end());
    }
    r.status = TFrameParse::TStatus::Complete;
    // Counts this frame only, so bytes after it can be parsed as the next one.
    r.used = kFrameHeaderSize + length;
    return r;
}

std::vector<TFrame> TFrameReader::Add(std::span<const std::uint8_t> bytes) {
    std::vector<TFrame> frames;
    if (ended_)
        return frames;
    bytes = bytes.first(std::min(bytes.size(), Room()));
    taken_ += bytes.size();
    partial_.insert(partial_.end(), bytes.begin(), bytes.end());
    std::size_t used = 0;
    for (;;) {
        TFrameParse r = ParseFrame(std::span(partial_).subspan(used));
        if (r.status == TFrameParse::TStatus::Invalid) {
            ended_ = true;
            break;
        }
        if (r.status == TFrameParse::TStatus::Incomplete)
            break;
        frames.push_back(std::move(r.frame));
        used += r.used;
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(used));
    if (taken_ >= limit_)
        ended_ = true;
    if (ended_)
        partial_.clear();
    return frames;
}

std::optional<int> KvrTabIndex(std::span<const std::uint8_t> bytes) {
    // The text ends at the first NUL character or, when a sender left it out, at the end of the
    // data (an odd last byte is no character).
    std::vector<char16_t> text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (c == 0)
            break;
        text.push_back(c);
        if (text.size() > 5)
            break; // nothing past the fifth character matters
    }
    const auto lower = [](char16_t c) {
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    };
    // The first three letters match in either case. The fourth character may be anything, and the
    // fifth selects the index: "KVR 2" gives 2, "kvr:x" gives 0, "KVR 7" gives nullopt.
    if (text.size() < 3 || lower(text[0]) != u'k' || lower(text[1]) != u'v' ||
        lower(text[2]) != u'r')
        return std::nullopt;
    if (text.size() <= 4)
        return std::nullopt;
    const char16_t fifth = text[4];
    const int value = (fifth >= u'0' && fifth <= u'9') ? fifth - u'0' : 0;
    if (value > 2)
        return std::nullopt;
    return value;
}

// A zero high byte is right for ASCII input only. With the closing NUL, "KVR 1" takes 12 bytes,
// and KvrTabIndex reads 1 from them.
std::vector<std::uint8_t> Utf16Text(std::string_view ascii) {
    std::vector<std::uint8_t> out;
    for (char c : ascii) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

} // namespace movra::platform

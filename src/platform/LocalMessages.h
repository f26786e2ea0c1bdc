#pragma once
// Messages between the system's processes of one user over the instance socket, and the
// parsers of what they carry. Both parsers are pure functions over untrusted bytes.
//
// A frame is: "QM", version byte 1, kind byte, payload length (32-bit little-endian, at most
// kMaxFramePayload), payload. Kinds:
//   Activate     no payload: bring the running instance's main window to the front;
//   PostMessage  4-byte little-endian window message number, 1024..1029;
//   CopyData     the copied bytes (the main window reads them as a "KVR" text).
// The byte layout is described in docs/formats/local-messages.md.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::platform {

enum class TFrameKind : std::uint8_t { Activate = 1, PostMessage = 2, CopyData = 3 };

inline constexpr std::size_t kFrameHeaderSize = 8;
inline constexpr std::size_t kMaxFramePayload = 64 * 1024;
// Largest number of bytes one peer may send in one connection: a few full frames.
inline constexpr std::size_t kMaxConnectionBytes = 4 * (kFrameHeaderSize + kMaxFramePayload);
inline constexpr std::int32_t kFirstPrivateMessage = 1024;
inline constexpr std::int32_t kLastPrivateMessage = 1029;

struct TFrame {
    TFrameKind kind = TFrameKind::Activate;
    std::int32_t message = 0;       // PostMessage only
    std::vector<std::uint8_t> data; // CopyData only

    static TFrame Activate() { return {}; }
    static TFrame Post(std::int32_t message) { return {TFrameKind::PostMessage, message, {}}; }
    static TFrame Copy(std::vector<std::uint8_t> bytes) {
        return {TFrameKind::CopyData, 0, std::move(bytes)};
    }
    bool operator==(const TFrame&) const = default;
};

struct TFrameParse {
    enum class TStatus { Complete, Incomplete, Invalid };
    TStatus status = TStatus::Incomplete;
    TFrame frame;         // when Complete
    std::size_t used = 0; // bytes of the input the frame took, when Complete
    std::string error;    // when Invalid
};

// Encodes a frame; raises std::invalid_argument for a message number outside 1024..1029 or a
// payload over the cap (the same rules the parser applies).
std::vector<std::uint8_t> EncodeFrame(const TFrame& frame);

// Parses the first frame of `bytes`. Incomplete when more bytes could still make a valid frame.
TFrameParse ParseFrame(std::span<const std::uint8_t> bytes);

// The frames of one connection, gathered from the pieces in which its bytes arrive. A
// malformed frame, or more than `limit` bytes in all, ends the connection: the frames complete
// before it are kept, and nothing more is taken.
class TFrameReader {
public:
    explicit TFrameReader(std::size_t limit = kMaxConnectionBytes) : limit_(limit) {}

    // Takes the next bytes (at most Room() of them; the rest is dropped) and returns the frames
    // they complete.
    std::vector<TFrame> Add(std::span<const std::uint8_t> bytes);
    // True once the connection must be closed.
    bool Ended() const { return ended_; }
    // How many more bytes the connection may send.
    std::size_t Room() const { return ended_ ? 0 : limit_ - taken_; }

private:
    std::vector<std::uint8_t> partial_; // the start of a frame still incomplete
    std::size_t taken_ = 0;
    std::size_t limit_;
    bool ended_ = false;
};

// The tab a copy-data text selects. The bytes are a NUL-terminated UTF-16 (little-endian)
// text; when its first three characters are "KVR" in any case and it is longer than four
// characters, its fifth character read as a digit (anything else counts as 0) gives the tab;
// only 0, 1 and 2 select one. Everything else gives nothing.
std::optional<int> KvrTabIndex(std::span<const std::uint8_t> bytes);

// The UTF-16 little-endian bytes of an ASCII text with its terminating NUL (tests, senders).
std::vector<std::uint8_t> Utf16Text(std::string_view ascii);

} // namespace movra::platform

#include "poslib/TPeltCodeHelp.h"

#include "base/TMyFileStream.h"
#include "codec/ReleaseFiles.h"

namespace movra::poslib {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& folder, const char* name) {
    const auto path = codec::FindReleaseFile(folder, name).value_or(folder / name);
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(bytes.data(), bytes.size());
    stream.Close();
    return bytes;
}

} // namespace

const std::array<std::vector<const char*>, 3>& WorkerFunctions() {
    static const std::array<std::vector<const char*>, 3> columns = {{
        {"SYNTHESIZING", "COORDINATING", "ANALYZING", "COMPILING", "COMPUTING", "COPYING",
         "COMPARING"},
        {"MENTORING", "NEGOTIATING", "INSTRUCTING", "SUPERVISING", "DIVERTING", "PERSUADING",
         "SPEAKING-SIGNALLING", "SERVING", "TAKING INSTRUCTIONS-HELPING"},
        {"SETTING UP", "PRECISION WORKING", "OPERATING-CONTROLLING", "DRIVING-OPERATING",
         "MANIPULATING", "TENDING", "FEEDING-OFFBEARING", "HANDLING"},
    }};
    return columns;
}

TPeltCodeHelp TPeltCodeHelp::Read(const std::filesystem::path& dataFolder) {
    const auto index = ReadFile(dataFolder, posformat::kDotIndexFileName);
    const auto outline = ReadFile(dataFolder, posformat::kDotOutlineFileName);
    return TPeltCodeHelp(posformat::DecodeDotFiles(outline, index));
}

std::string TPeltCodeHelp::CalculatedCode(int node, int data, int people, int things) const {
    std::string code = std::string("???.???") + "-???";
    if (node >= 0 && static_cast<std::size_t>(node) < nodes_.size())
        code.replace(0, 3, nodes_[static_cast<std::size_t>(node)].digits);
    const int digits[] = {data, people, things};
    for (std::size_t i = 0; i < 3; ++i)
        if (digits[i] >= 0 && static_cast<std::size_t>(digits[i]) < WorkerFunctions()[i].size())
            code[4 + i] = static_cast<char>('0' + digits[i]);
    return code;
}

std::string PeltPattern(std::string_view shownCode) {
    std::string out;
    for (char c : shownCode)
        if (c != '.' && c != '-')
            out += c;
    return out;
}

} // namespace movra::poslib

// The description builders over arbitrary stretch bytes. The first two bytes choose the
// options (bits of byte 0) and the form (byte 1: short, levels, compact, British, hybrid); the
// rest is the stretch. Every document must be whole: braces balanced outside escapes, and the
// document cut for ReadLongDescription no longer than its limit.
#include "poslib/TDescriptionBuilder.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

void CheckWhole(const std::string& rtf) {
    if (!rtf.starts_with("{\\rtf1"))
        std::abort();
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i; // an escaped character or the first letter of a control word
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            if (--depth < 0)
                std::abort();
            if (depth == 0 && i + 1 != rtf.size())
                std::abort(); // text after the document's end
        }
    }
    if (depth != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::poslib;
    if (size < 2)
        return 0;
    static const std::vector<std::string> words = {"B,bee", "COLOR,colour", "FS,ef",
                                                   "ORGANIZATION,organisation", "PAR,pear"};
    TDesOptions options{};
    for (int i = 0; i < 8; ++i)
        options.flags[i] = (data[0] >> i) & 1;
    const bool shortDoc = data[1] & 1, levels = data[1] & 2, compact = data[1] & 4;
    TDescriptionContent content;
    content.rec.name.Set("FUZZ / TITLE  ");
    content.rec.dot = (data[1] & 16) ? -1 : 160167054;
    content.rec.tolvane = 123;
    content.rec.C3.Set(size > 3 ? std::string{char(data[2]), char(data[3])} : "Z1");
    content.paragraphs = RawParagraphs(std::span(data + 2, size - 2));
    content.altTitles = "AUDITOR; EXAMINER";
    content.dataDate = 43101;
    if (data[1] & 8)
        content.british.emplace(words);
    const auto writer = compact ? WriteCompactDescription(content, shortDoc)
                                : WriteFullDescription(content, options, shortDoc, levels);
    CheckWhole(writer.Finish());
    const std::string cut = writer.FinishWithin(kLongDescriptionMax);
    if (cut.size() > kLongDescriptionMax)
        std::abort();
    CheckWhole(cut);
    return 0;
}

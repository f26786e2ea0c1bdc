// Settings store text: any bytes parse without harm, and what is understood writes back in a
// form that reads the same.
#include "platform/TSettingsDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace movra::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TSettingsDocument doc = ParseSettings(text);
    for (const auto& key : doc.keys) {
        if (!doc.KeyExists(key.path) || doc.FindKey(key.path) != &key)
            std::abort();
        for (const auto& value : key.values)
            if (TSettingsDocument::FindValue(key, value.name) != &value)
                std::abort();
    }
    const std::string written = SerializeSettings(doc);
    const TSettingsDocument again = ParseSettings(written);
    if (again.skippedLines != 0 || SerializeSettings(again) != written)
        std::abort();
    return 0;
}

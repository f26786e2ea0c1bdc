// The record reader over real files: the input is cut into an index (its first 25600
// bytes), a record file and an overlay file (the rest, both), written to a private folder;
// then every code of the index is looked up, for Canada so the overlay is searched too.
// Every failure must be one of the reader's named errors.
#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "platform/TMessages.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/TSicFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace {

namespace fs = std::filesystem;

// A private folder for the process, removed at exit (never freed, so the exit handler can
// still use it).
const fs::path& Folder() {
    static const fs::path* folder = [] {
        std::string tmpl = (fs::temp_directory_path() / "refdata-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        auto* path = new fs::path(tmpl);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return path;
    }();
    return *folder;
}

void Write(const char* name, std::span<const std::uint8_t> bytes) {
    std::ofstream out(Folder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata;
    using namespace movra::refdata::industry;
    static movra::platform::TScriptedMessages messages;
    messages.shown.clear();

    const std::span<const std::uint8_t> all(data, size);
    const std::size_t cut = size < kSicIndexTableSize ? size : kSicIndexTableSize;
    Write(kSicIndexFileName, all.first(cut));
    Write(kSicRecordFileName, all.subspan(cut));
    Write(kSicIntlFileName, all.subspan(cut));
    try {
        TSicFile file(Folder(), messages);
        const auto& index = file.PrimaryIndex();
        for (std::size_t i = 0; i < 32 && index[i].offset != -1; ++i) {
            TSicDataRecord record;
            if (file.ReadSicData(IndexCodeText(index[i].code), indSIC, record, kCountryCanada) &&
                record.des.len > kSicDesCapacity)
                std::abort();
        }
    } catch (const movra::base::EStreamError&) {
    } catch (const movra::codec::EFormatError&) {
    } catch (const EInOutError&) {
    }
    // The record decoders on their own.
    try {
        DecodeSicRecordFile(all);
    } catch (const movra::codec::EFormatError&) {
    }
    DecodeSicIntlFile(all);
    return 0;
}

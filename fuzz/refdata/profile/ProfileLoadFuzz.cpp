// The whole load of an organization profile file, through the real path: the input is written
// as a *.ZUL file of a profile folder and loaded by the profile over a real area database and
// industry file, with two views' blocks registered (a text, then a list of numbers). An older
// version converts the folder first (backup copy, rewrite), as at the first start of a new
// release.
//
// A load that fails leaves the profile, its file name, its calculation settings and both views'
// blocks as they were, and the user's file either untouched or, when it was converted, its
// original in the backup folder. A load that succeeds leaves a profile in an area the database
// has, with settings in range and the file in the current version; saving it and loading it
// again gives the same profile and blocks.
//
// With PROFILELOAD_WRITE_SEEDS=<folder> in the environment the harness first writes its seed
// inputs there: a saved profile in every version the program converts, and damaged forms.
#include "AreaReleaseFixture.h"
#include "DataDateFake.h"
#include "MovraTestSupport.h"
#include "base/FileUtils.h"
#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "codec/ByteCursor.h"
#include "platform/TMessages.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/profile/OrgAreas.h"
#include "refdata/profile/OrgFile.h"
#include "refdata/profile/TOrgData.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace movra::refdata;
using namespace movra::refdata::profile;
using movra::base::TMyFileStream;

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

// Boxes are answered with their default button.
class TQuietMessages : public movra::platform::TMessages {
public:
    movra::platform::TModalResult Show(const movra::platform::TMessageRequest& r) override {
        ++shown;
        return movra::platform::DefaultAnswer(r);
    }
    int shown = 0;
};

industry::TSicDataRecord Industry(const char* sic, const char* des, char typ) {
    auto r = industry::ZeroSicRecord();
    industry::SetField(r.sic, sic);
    industry::SetField(r.pba, sic);
    industry::SetField(r.naic, "000000");
    industry::SetField(r.sec, sic);
    industry::SetField(r.ntee, "000");
    r.typ = typ;
    r.des.Set(des);
    return r;
}

// Two views' blocks: a text of up to 255 bytes, then up to 64 numbers.
struct TBlocks {
    std::string text;
    std::vector<std::int32_t> numbers;
    bool operator==(const TBlocks&) const = default;

    void Register(TOrgData& org) {
        org.AddLoadSaveProcs(
            [this](TMyFileStream& s, bool ok, bool, std::int32_t) {
                text.clear();
                if (!ok)
                    return;
                std::uint8_t n = 0;
                s.ReadBuffer(&n, 1);
                std::string t(n, '\0');
                s.ReadBuffer(t.data(), n);
                text = t;
            },
            [this](TMyFileStream& s) {
                const auto n = static_cast<std::uint8_t>(text.size());
                s.WriteBuffer(&n, 1);
                s.WriteBuffer(text.data(), n);
            },
            1);
        org.AddLoadSaveProcs(
            [this](TMyFileStream& s, bool ok, bool, std::int32_t) {
                numbers.clear();
                if (!ok)
                    return;
                std::uint8_t n = 0;
                s.ReadBuffer(&n, 1);
                if (n > 64)
                    throw movra::base::EMyException("Too many numbers in the list block.");
                std::vector<std::int32_t> v(n);
                s.ReadBuffer(v.data(), v.size() * sizeof(std::int32_t));
                numbers = v;
            },
            [this](TMyFileStream& s) {
                const auto n = static_cast<std::uint8_t>(numbers.size());
                s.WriteBuffer(&n, 1);
                s.WriteBuffer(numbers.data(), numbers.size() * sizeof(std::int32_t));
            },
            2);
    }
    // As the save procedures write them (the numbers in this machine's order, little-endian).
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        out.push_back(static_cast<std::uint8_t>(text.size()));
        for (const char c : text)
            out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(numbers.size()));
        for (const std::int32_t n : numbers)
            for (int k = 0; k < 4; ++k)
                out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(n) >> (8 * k)));
        return out;
    }
};

const TBlocks kStartBlocks{"benchmark list", {7, -1, 40000}};

struct TWorld {
    movra::test::TTempSettings settings;
    movra::test::TTempDir root{"quintrel-profileload"};
    fs::path industryDir = root.Path() / "industry";
    fs::path areaDir = root.Path() / "areas";
    fs::path profiles = root.Path() / "profiles";
    fs::path saved = root.Path() / "saved";
    TQuietMessages messages;
    movra::test::TDataDateFake dataDate{43101.0};
    std::unique_ptr<industry::TSicFile> sic;
    std::unique_ptr<areas::TAreaDBase> db;
    std::unique_ptr<TAreaDBaseOrgAreas> areas;
    std::unique_ptr<TOrgData> org;
    TBlocks blocks;

    TWorld() {
        for (const fs::path& d : {industryDir, areaDir, profiles, saved})
            fs::create_directories(d);
        const std::vector<industry::TSicDataRecord> records{
            Industry("0000", "National Average", 'R'), Industry("6020", "Commercial Banks", 'A'),
            Industry("8211", "Elementary Schools", 'E')};
        industry::TSicIndexFile index;
        const std::pair<std::uint16_t, int> entries[] = {{0, 0}, {6020, 1}, {8211, 2}};
        for (std::size_t i = 0; i < std::size(entries); ++i) {
            index.primary[i].code = entries[i].first;
            index.primary[i].offset =
                entries[i].second * static_cast<std::int32_t>(industry::kSicRecordSize);
        }
        index.byName = index.primary;
        index.codeOutline = "All Industries\r\n";
        index.nameOutline = "All Industries\r\n";
        WriteAll(industryDir / industry::kSicIndexFileName, industry::EncodeSicIndexFile(index));
        WriteAll(industryDir / industry::kSicRecordFileName,
                 industry::EncodeSicRecordFile(records));
        WriteAll(industryDir / industry::kSicIntlFileName, industry::EncodeSicIntlFile({}));
        sic = std::make_unique<industry::TSicFile>(industryDir, messages);

        test::WriteAreaRelease(areaDir);
        areas::TAreaDBaseOptions o;
        o.dataFolder = areaDir;
        o.readSettings = false;
        o.searchSibling = false;
        db = std::make_unique<areas::TAreaDBase>(o);
        db->SetVData();
        areas = std::make_unique<TAreaDBaseOrgAreas>(*db);
        org = std::make_unique<TOrgData>(*sic, *areas, dataDate, messages);
        blocks.Register(*org);
        // Sorts the views' blocks by their order; the profile file named in the settings (none)
        // gives the default profile.
        org->Initialize(false);
    }

    // A full profile in Portland, Oregon, banking industry.
    TOrgDiskData Sample() {
        TOrgDiskData d = ZeroOrgDiskData();
        d.CoName.Set("Acme Savings");
        d.City = areas->FindArea("Portland, Oregon").value_or(areas->USNationalAverage());
        sic->ReadSicData("6020", industry::indSIC, d.SicData, 193);
        d.Revenue = 250000000.0;
        d.Assets = 1500000000.0;
        d.FYBudget = 5000000.0;
        SetRates(d, {3.1f, 3.2f, 3.3f, 3.4f, 3.5f, 3.6f, 3.7f, 3.8f});
        d.SalCalcType = 1;
        d.HiPct = 8;
        d.LoPct = 2;
        d.CurPayPeriod = 3;
        return d;
    }

    void Reset() {
        org->SetDefaults();
        org->SetModified(false);
        blocks = kStartBlocks;
    }
};

void WriteSeeds(TWorld& w, const fs::path& dir) {
    fs::create_directories(dir);
    const TOrgDiskData d = w.Sample();
    const TBlocks b{"Acme benchmark", {101, 205, 9}};
    const auto blocks = b.Bytes();
    for (std::int32_t v = kZulOldestVersion; v <= kZulVersion; ++v)
        WriteAll(dir / ("v" + std::to_string(v) + ".zul"), EncodeZulFile(v, 43101.0, d, blocks));
    auto current = EncodeZulFile(kZulVersion, 43101.0, d, blocks);
    WriteAll(dir / "cut-in-blocks.zul", {current.begin(), current.end() - 5});
    WriteAll(dir / "cut-in-record.zul", {current.begin(), current.begin() + 2000});
    WriteAll(dir / "no-blocks.zul", EncodeZulFile(kZulVersion, 43101.0, d));
    TOrgDiskData lost = d;
    lost.City.city.Set("Atlantis, Oregon");
    industry::SetField(lost.SicData.sic, "9999");
    WriteAll(dir / "lost-area-and-industry.zul",
             EncodeZulFile(kZulVersion - 2, 43101.0, lost, blocks));
    TBlocks many = b;
    many.numbers.assign(65, 1);
    WriteAll(dir / "bad-second-block.zul", EncodeZulFile(kZulVersion, 43101.0, d, many.Bytes()));
}

TWorld& World() {
    static TWorld w;
    static const bool seeds = [] {
        if (const char* dir = std::getenv("PROFILELOAD_WRITE_SEEDS"); dir && *dir)
            WriteSeeds(w, dir);
        return true;
    }();
    (void)seeds;
    return w;
}

std::int32_t VersionOf(const std::vector<std::uint8_t>& bytes) {
    movra::codec::TByteReader in(bytes, "version");
    return in.I32("version");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TWorld& w = World();
    TOrgData& org = *w.org;
    std::error_code ec;
    fs::remove_all(w.profiles, ec);
    fs::create_directories(w.profiles);
    const fs::path file = w.profiles / "fuzz.zul";
    const std::vector<std::uint8_t> input(data, data + size);
    WriteAll(file, input);

    w.Reset();
    const TOrgDiskData before = org.Data;
    const TOrgCalcValues calcBefore = org.CalcValues();
    if (!org.LoadFromDisk(file.string())) {
        if (!SameOrgDiskData(org.Data, before) || !org.FileName.empty() ||
            !(org.CalcValues() == calcBefore) || !(w.blocks == kStartBlocks) || org.Modified())
            std::abort();
        const auto now = ReadAll(file);
        if (now != input) {
            // Converted and then turned down: the original is in the backup folder.
            const std::string backup =
                movra::base::BackupFolderFor(file.string(), movra::base::kBackupSub) + "fuzz.zul." +
                std::to_string(VersionOf(input));
            if (ReadAll(backup) != input)
                std::abort();
        }
        return 0;
    }
    if (org.FileName != file.string() || org.Modified())
        std::abort();
    const auto now = ReadAll(file);
    if (now.size() < kZulBlocksAt || VersionOf(now) != kZulVersion)
        std::abort();
    if (!w.areas->FindArea(org.Data.City.city.Get()))
        std::abort();
    const TOrgCalcValues calc = org.CalcValues();
    if (calc.SalCalcType > 1 || calc.HiPct < 1 || calc.HiPct > 9 || calc.LoPct < 1 ||
        calc.LoPct > 9 || calc.CurPayPeriod > 4)
        std::abort();

    // Saved and loaded again, the profile and the blocks are the same.
    const TOrgDiskData loaded = org.Data;
    const TBlocks loadedBlocks = w.blocks;
    const std::string again = (w.saved / "again.zul").string();
    org.SaveToDisk(again);
    w.Reset();
    if (!org.LoadFromDisk(again) || !SameOrgDiskData(org.Data, loaded) ||
        !(org.CalcValues() == calc) || !(w.blocks == loadedBlocks))
        std::abort();
    return 0;
}

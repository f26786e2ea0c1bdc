#include "poslib/TDesFiles.h"

#include "DescriptionTestSupport.h"
#include "platform/Folders.h"
#include "platform/TRegistry.h"
#include "poslib/TDescriptionBuilder.h"
#include "poslib/TPosFilter.h"
#include "poslib/TPosSearch.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

// The braces zero every field first, so whatever is not set here has a known value.
TPosDataRec Rec(std::string_view title, std::int32_t code) {
    TPosDataRec rec{};
    rec.name.Set(title);
    rec.tolvane = code;
    return rec;
}

// The stream is a temporary, so the file is written and closed by the end of the statement and is
// on disk when the caller goes on.
void Touch(const std::filesystem::path& path) {
    std::ofstream(path) << "{\\rtf1 x}";
}

TEST(DesFileNames, BuiltFromTitlePartAndFiveDigitCode) {
    struct Case {
        const char* title;
        std::int32_t code;
        const char* name;
    };
    // The title part is always ten characters wide: longer titles are cut, shorter ones padded
    // with spaces, and slashes and backslashes become underscores. AUDITOR/EXAMINER gives
    // AUDITOR_EX. With the prefix of 6, the separator, five digits and the extension of 4, each
    // name has 26 characters.
    const Case cases[] = {
        {"AUDITOR/EXAMINER", 123, "MOVRA_AUDITOR_EX_00123.RTF"},
        {"COOK", 7, "MOVRA_COOK      _00007.RTF"},
        {"A\\B", 99999, "MOVRA_A_B       _99999.RTF"},
        {"", 0, "MOVRA_          _00000.RTF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesFileBaseName(Rec(c.title, c.code)), c.name) << c.title;
        EXPECT_EQ(DesFileBaseName(Rec(c.title, c.code)).size(), kDesFileNameLength);
    }
}

TEST(DesFileNames, ParsedOnlyWhenTheNameHasTheBuiltShape) {
    struct Case {
        const char* file;
        std::optional<TDesFileKey> key;
    };
    // Any directory part is dropped, with either kind of slash, and letter case is ignored, so
    // movra_cook gives COOK. Padding is trimmed from the title. The code field must be exactly
    // five characters that read as a number; a minus sign takes one of them, so -0007 is -7, while
    // 0x007 is refused.
    const Case cases[] = {
        {"MOVRA_COOK      _00007.RTF", TDesFileKey{"COOK", 7}},
        {"movra_cook      _00007.rtf", TDesFileKey{"COOK", 7}},
        {"/home/u/desc/MOVRA_AUDITOR_EX_00123.RTF", TDesFileKey{"AUDITOR_EX", 123}},
        {"C:\\desc\\MOVRA_AUDITOR_EX_00123.RTF", TDesFileKey{"AUDITOR_EX", 123}},
        {"MOVRA_COOK      _000007.RTF", std::nullopt}, // 27 characters
        {"MOVRA_COOK      _0007.RTF", std::nullopt},
        {"MOVRX_COOK      _00007.RTF", std::nullopt},
        {"MOVRA_COOK      _0x007.RTF", std::nullopt},
        {"MOVRA_COOK      _-0007.RTF", TDesFileKey{"COOK", -7}},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDesFileName(c.file), c.key) << c.file;
}

// The hybrid job sorts to index 1 and pushes the loaded positions back by one. AUDITOR/EXAMINER
// has id 1 but index 2, and the two COOK positions have ids 2 and 3 but indices 3 and 4. A mix-up
// of id and index therefore shows as a wrong file.
class TDesFilesTest : public test::TDescriptionFixture {
protected:
    void SetUp() override {
        Load(
            {{"AUDITOR/EXAMINER", 160167054, 123}, {"COOK", 313381010, 7}, {"COOK", 313381011, 8}});
        // A hybrid job sorted in front: indices and ids of the positions now differ.
        db.AddToPositionsData("ALPHA BLEND", 900);
        std::filesystem::create_directories(desDir);
        db.Shared().desFolder.Set(desDir.string());
    }

    // The data folder belongs to the base fixture, which is constructed before this member, so its
    // path can be used here.
    std::filesystem::path desDir = data.Path() / "descriptions";
    // A recheck time of zero makes this listing look for folder changes on every call, so the
    // tests need not wait.
    TDesFolderListing listing{std::chrono::milliseconds(0)};
};

TEST_F(TDesFilesTest, ReverseLookupGivesTheIdOfTheNamedPosition) {
    struct Case {
        const char* file;
        std::uint16_t id;
    };
    // Title part and code must both fit the same position. COOK with 00123 gives 0 because that
    // code belongs to AUDITOR/EXAMINER, and CO with 00007 gives 0 because a mere prefix of the
    // title is not enough.
    const Case cases[] = {
        {"MOVRA_COOK      _00007.RTF", 2}, {"movra_cook      _00008.rtf", 3},
        {"MOVRA_AUDITOR_EX_00123.RTF", 1}, {"MOVRA_COOK      _000007.RTF", 0},
        {"MOVRA_COOK      _00123.RTF", 0}, {"MOVRA_CO        _00007.RTF", 0},
    };
    for (const auto& c : cases) {
        TPosDataRec rec = Rec("UNCHANGED", 42);
        // Starts at neither 0 nor an expected id, so a result of 0 proves that the lookup wrote
        // it. Title and code must come through unchanged.
        rec.id = 77;
        PosRecFromFileName(db, rec, c.file);
        EXPECT_EQ(+rec.id, c.id) << c.file;
        EXPECT_EQ(rec.name.Get(), "UNCHANGED");
        EXPECT_EQ(+rec.tolvane, 42);
    }
}

TEST_F(TDesFilesTest, FileNameAndModifiedFollowTheFolder) {
    const std::string folder = desDir.string() + "/";
    // The last argument says how the number is meant: false for an index, true for an id. Index 3
    // is the COOK with code 7, and id 1 on the next line is AUDITOR/EXAMINER. The name is given
    // even though no such file exists yet.
    EXPECT_EQ(MovraDesFileName(db, listing, 3, false), folder + "MOVRA_COOK      _00007.RTF");
    EXPECT_EQ(MovraDesFileName(db, listing, 1, true), folder + "MOVRA_AUDITOR_EX_00123.RTF");
    EXPECT_FALSE(MovraDesModified(db, listing, 2, true));

    Touch(desDir / "MOVRA_COOK      _00007.RTF");
    // Only id 2 has a file now. Id 3 has the same title but code 8, so it must stay unmodified.
    EXPECT_TRUE(MovraDesModified(db, listing, 2, true));
    EXPECT_FALSE(MovraDesModified(db, listing, 3, true));
    // A name in other letter case counts, and is the name given back.
    Touch(desDir / "movra_auditor_ex_00123.rtf");
    EXPECT_TRUE(MovraDesModified(db, listing, 1, true));
    EXPECT_EQ(MovraDesFileName(db, listing, 1, true), folder + "movra_auditor_ex_00123.rtf");
    // A folder of that name is no description.
    std::filesystem::create_directory(desDir / "MOVRA_COOK      _00008.RTF");
    EXPECT_FALSE(MovraDesModified(db, listing, 3, true));

    // Another folder is read at once.
    db.Shared().desFolder.Set(data.Str());
    EXPECT_FALSE(MovraDesModified(db, listing, 2, true));
    // A block without a folder never lists the root of the file system.
    movra::test::TTempSettings settings;
    db.Shared().desFolder.Set("");
    // With an empty setting the lookup falls back to the user's folder. The temporary settings
    // above keep a folder stored by the real user out of the result.
    EXPECT_TRUE(DesFolder(db).starts_with(platform::UserFolder())) << DesFolder(db);
}

TEST_F(TDesFilesTest, ListingIsReadOnceForAWholeListAndAgainWhenTheFolderChanges) {
    // An hour is far longer than the test runs, so this listing never rechecks on its own.
    TDesFolderListing slow{std::chrono::hours(1)};
    Touch(desDir / "MOVRA_COOK      _00007.RTF");
    int modified = 0;
    for (int round = 0; round < 50; ++round)
        for (std::uint16_t index = 1; index <= db.Shared().count; ++index)
            modified += MovraDesModified(db, slow, index, false);
    // One position has a file, so each of the 50 rounds adds 1. The single read shows that the
    // cost does not grow with the number of positions asked about.
    EXPECT_EQ(modified, 50);
    EXPECT_EQ(slow.Reads(), 1u);

    // Within the recheck time a new file is not seen unless the listing is invalidated.
    Touch(desDir / "MOVRA_COOK      _00008.RTF");
    EXPECT_FALSE(MovraDesModified(db, slow, 3, true));
    slow.Invalidate();
    EXPECT_TRUE(MovraDesModified(db, slow, 3, true));

    // A listing that rechecks reads again only after the folder changed.
    EXPECT_TRUE(MovraDesModified(db, listing, 2, true));
    // Taken after the listing is up to date, so the next question must leave it as it is and the
    // removal must raise it by exactly one.
    const unsigned reads = listing.Reads();
    EXPECT_TRUE(MovraDesModified(db, listing, 3, true));
    EXPECT_EQ(listing.Reads(), reads);
    std::filesystem::remove(desDir / "MOVRA_COOK      _00007.RTF");
    EXPECT_FALSE(MovraDesModified(db, listing, 2, true));
    EXPECT_EQ(listing.Reads(), reads + 1);
}

TEST_F(TDesFilesTest, FilterSeesModifiedDescriptions) {
    Touch(desDir / "MOVRA_COOK      _00007.RTF");
    TPosFilterSettings settings;
    settings.DescriptionKind = 0;
    TFilterContext context;
    // The filter knows nothing of folders; it asks through this callback, which uses the overload
    // that takes a record. The callback holds references to the database and the listing, so both
    // must outlive the context.
    context.hasModifiedDescription = [&](const TPosDataRec& rec) {
        return MovraDesModified(db, listing, rec);
    };
    std::vector<std::string> passing;
    for (std::uint16_t index = 1; index <= db.Shared().count; ++index)
        if (PassesFilter(db.Record(index), settings, false, false, context))
            passing.push_back(db.Record(index).name.Get() +
                              std::to_string(db.Record(index).tolvane));
    // The code is appended because two positions are called COOK; only the one with code 7 has a
    // file.
    EXPECT_EQ(passing, std::vector<std::string>{"COOK7"});
}

class TDesFolderAtLoadTest : public ::testing::Test {
protected:
    void SetValue(const std::string& folder) {
        platform::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kMovraSettingsKey, true));
        registry.WriteString(kDesDirectoryValue, folder);
    }

    movra::test::TTempSettings settings;
    test::TPrivateBlock block;
    platform::TScriptedMessages messages;
    TPosDatabase db{messages, block.name};
};

TEST_F(TDesFolderAtLoadTest, SettingChoosesTheFolderAndAMissingOneFallsBackWithABox) {
    const std::string user = platform::UserFolder();
    // The stored folder always ends in one slash, while the message names the user's folder as the
    // platform gives it. Both forms are therefore needed below.
    const std::string userDir = user.ends_with('/') ? user : user + "/";
    const std::string chosen = (settings.Root() / "chosen").string();
    std::filesystem::create_directories(chosen);
    struct Case {
        std::optional<std::string> value;
        std::string folder;
        std::vector<std::string> boxes;
    };
    // The case without a value has to come first: SetValue is never undone, so a later one would
    // still find the previous folder.
    const std::vector<Case> cases = {
        {std::nullopt, userDir, {}},
        {chosen, chosen + "/", {}},
        {chosen + "/", chosen + "/", {}},
        {"/no/such/folder",
         userDir,
         {"The directory /no/such/folder which is set to contain position descriptions cannot be "
          "found. Defaulting to " +
          user}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(none)"));
        if (c.value)
            SetValue(*c.value);
        messages.shown.clear();
        // Blanks the options, so that the comparison below can succeed only if
        // InitDescriptionFolder fills in the defaults.
        db.Shared().desOptions = TDesOptions{};
        InitDescriptionFolder(db);
        EXPECT_EQ(db.Shared().desFolder.Get(), c.folder);
        EXPECT_EQ(messages.Texts(), c.boxes);
        const TDesOptions start = DefaultDesOptions();
        EXPECT_EQ(std::memcmp(&db.Shared().desOptions, &start, sizeof start), 0);
    }
}

TEST(PositionFilterIndustry, SetOrgSicAndStateFillsTheFilterAndUseIndustryIsShared) {
    TIndustryRelevance relevance;
    TPosFilterSettings settings;
    for (const auto& [code, filterCode] : std::vector<std::pair<std::string, std::string>>{
             {"54112", "5411"}, {"54", "54"}, {"", ""}, {"!123", "!123"}}) {
        // The relevance object keeps the full code, while the filter gets at most four characters:
        // 54112 becomes 5411, and 54 stays as it is. Both objects live through all the cases, so
        // the empty code also shows that an old value is cleared.
        SetOrgSicAndState(relevance, settings, code, "NY");
        EXPECT_EQ(relevance.IndustryCode(), code);
        EXPECT_EQ(settings.IndustryCode, filterCode);
    }
    TPosSharedData* shared = new TPosSharedData{};
    SetUseIndustry(settings, *shared, true);
    EXPECT_EQ(+shared->industryFilter, 1);
    shared->industryFilter = 0; // another process (the organization dialog) clears it
    // The settings hold their own copy of the flag, so a change made in the shared block reaches
    // them only through this call.
    LoadUseIndustry(settings, *shared);
    EXPECT_FALSE(settings.UseIndustry);
    delete shared;
}

TEST(PositionFilterIndustry, AnswersFollowEachChangeOfIndustryAndState) {
    // The answers are kept per industry and state: a change must not leave old ones behind.
    TIndustryRelevance relevance;
    // Both industries list the position, but the state matrix gives it 3 for 5411 in NY and 0 for
    // 8062. So 8062 is typical with no state and not in NY, and 5411 fails in TX, which has no
    // entry.
    const std::vector<posformat::TJobIndustryEntry> map = {{5411, 160167054}, {8062, 160167054}};
    const std::vector<posformat::TStateMatrixEntry> matrix = {{{'N', 'Y'}, 5411, 3},
                                                              {{'N', 'Y'}, 8062, 0}};
    relevance.SetMaps(posformat::TIndustryMaps(map, matrix));
    TPosDataRec rec{};
    rec.dot = 160167054;
    struct Case {
        const char* code;
        const char* state;
        bool typical;
    };
    const Case cases[] = {
        {"5411", "NY", true},  {"8062", "NY", false}, {"8062", "", true},
        {"5411", "TX", false}, {"54", "NY", false},   {"0000", "NY", true}, // no industry: default
        {"5411", "NY", true},
    };
    for (const auto& c : cases) {
        relevance.SetOrgSicAndState(c.code, c.state);
        // The second question may be answered from what the first one stored, and both must agree.
        // The table ends with its first case again, after other answers have come between.
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(relevance.PosInAreaAndSic(rec, true, {}), c.typical)
                << c.code << " " << c.state;
    }
    rec.dot = -1; // hybrid jobs are never typical
    // The last case left 5411 in NY set, where the ordinary position was typical, so the false
    // here comes from the code -1 alone.
    EXPECT_FALSE(relevance.PosInAreaAndSic(rec, true, {}));
}

} // namespace
} // namespace movra::poslib

// The main program's hybrid list over a fake position library: default weights and the weight
// checks, the file's load rules (ids, registration, renaming, damaged lines, components that no
// longer exist), saves that never lose the user's file, and the replacement of a component.
// The figures of hybrid jobs are tested over the sample release (tests/session).
#include "CalcLookupsFake.h"
#include "MovraTestSupport.h"
#include "engine/THybrids.h"
#include "platform/AsciiText.h"
#include "posformat/HybridFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace movra::engine {
namespace {

namespace fs = std::filesystem;

// A position library in memory that holds ordinary positions and registered hybrids in one map, as
// the list under test expects to find both by title. A dot of -1 tells the hybrids from the
// positions.
class TFakePositions final : public THybridPositions {
public:
    std::map<std::string, posformat::TPosDataRec> byTitle; // capitals
    // A log of the successful registrations in their order. Unregister does not shorten it, so
    // tests can count what was registered even after a deletion.
    std::vector<std::pair<std::string, std::uint16_t>> registered;
    std::size_t room = 100000; // registrations the shared data still take

    // The code is 100000 + id, so ACCOUNTANT with id 1 shows up as 100001 in a saved file. A test
    // can tell by this number that a code was looked up and not copied from the input. A title
    // added again replaces its former record.
    void Add(const std::string& title, std::uint16_t id, std::int8_t xaxis = 5) {
        posformat::TPosDataRec r{};
        r.name.Set(title);
        r.id = id;
        r.dot = 100000 + id;
        r.xaxis = xaxis;
        byTitle[platform::AsciiUpperCopy(title)] = r;
    }
    // Finds registered hybrids as well as positions, without regard to ASCII case; the deletion
    // test relies on this to see that a hybrid's name is gone.
    std::optional<posformat::TPosDataRec> FindExact(std::string_view title) const override {
        const auto it = byTitle.find(platform::AsciiUpperCopy(title));
        return it == byTitle.end() ? std::nullopt : std::optional(it->second);
    }
    // Searches by id and passes over hybrids (dot -1), so a hybrid cannot be built as if it were a
    // position. When nothing matches, rec keeps what the caller had in it.
    bool BuildPosRec(std::uint16_t id, TAllPosDataRec& rec) const override {
        for (const auto& [t, r] : byTitle)
            if (r.id == id && r.dot != -1) {
                rec = {};
                rec.name = r.name;
                rec.id = id;
                rec.dotCode = r.dot;
                rec.xAxis = r.xaxis;
                return true;
            }
        return false;
    }
    // With no room left it returns false before touching the map or the log, so a refused name
    // stays unknown to FindExact.
    bool Register(std::string_view name, std::uint16_t id) override {
        if (room == 0)
            return false;
        --room;
        registered.emplace_back(name, id);
        posformat::TPosDataRec r{};
        r.name.Set(name);
        r.id = id;
        r.dot = -1;
        byTitle[platform::AsciiUpperCopy(name)] = r;
        return true;
    }
    // Removes the name only; the room used by the registration is not given back.
    void Unregister(std::string_view name) override {
        byTitle.erase(platform::AsciiUpperCopy(name));
    }
};

// The order of the members matters: the engine is constructed from dir, lookups and boxes, and
// file from dir, so those must be declared before them.
struct THybridsFixture : ::testing::Test {
    test::TTempDir dir;
    test::TTempSettings settings; // the backup copy goes into a scratch data home
    test::TCalcLookupsFake lookups;
    platform::TScriptedMessages boxes;
    TCalcSalary engine{dir.Path(), lookups, boxes};
    TFakePositions positions;
    fs::path file = dir.Path() / posformat::kHybridFileName;

    THybridsFixture() {
        positions.Add("ACCOUNTANT", 1);
        positions.Add("AUDITOR", 2);
        positions.Add("CLERK", 3, 2);
        positions.Add("SALES DIRECTOR", 4, 60);
    }
    // A new list has not read the file; a test calls LoadFromFile itself. Lists made in one test
    // share the positions, the message boxes and the file.
    std::unique_ptr<THybrids> List() {
        return std::make_unique<THybrids>(engine, positions, boxes, file);
    }
    void WriteFile(const std::string& bytes) const { dir.Write(file.filename(), bytes); }
    // Opened as binary so that the CR LF line ends can be compared byte for byte.
    std::string ReadFile(const fs::path& f) const {
        std::ifstream in(f, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Only the title is filled in. The code that later appears in the file must therefore be found
    // in the library by title.
    static posformat::TPosDataRec Pos(const char* title) {
        posformat::TPosDataRec r{};
        r.name.Set(title);
        return r;
    }
};

TEST(HybridWeights, DefaultWeightsSumToOne) {
    // Each weight is 1/n rounded to three places, and the trailing components take up the
    // difference in steps of 0.001. For six, 6 x 0.167 = 1.002, so the last two get 0.166; for
    // three, 3 x 0.333 = 0.999, so the last gets 0.334. An empty list here means that only the sum
    // is checked.
    const std::map<int, std::vector<double>> want{
        {3, {0.333, 0.333, 0.334}},
        {6, {0.167, 0.167, 0.167, 0.167, 0.166, 0.166}},
        {7, {0.143, 0.143, 0.143, 0.143, 0.143, 0.143, 0.142}},
        {16, {}}, // 1/16 = 0.0625 rounds to the even 0.062; eight get 0.063
    };
    for (const auto& [n, weights] : want) {
        SCOPED_TRACE(n);
        THybridData h;
        // The library is an empty temporary that is gone after this statement, so nothing further
        // down may look a title up in it. The weights do not depend on the title being known.
        h.Positions.resize(static_cast<std::size_t>(n), TPositionObj(TFakePositions{}, "X", 0, 0));
        h.SetDefaultWeights();
        double sum = 0;
        for (std::size_t i = 0; i < h.Positions.size(); ++i) {
            sum += h.Positions[i].Weight;
            if (!weights.empty()) {
                EXPECT_NEAR(h.Positions[i].Weight, weights[i], 1e-12) << i;
            }
        }
        EXPECT_NEAR(sum, 1.0, 1e-9);
        EXPECT_TRUE(THybrids::WeightOK(sum));
    }
}

TEST(HybridWeights, RowOneCarriesTheRoundingOfTheWeightedSalaries) {
    // 50,001 and 60,000 at 50 % each: 25,000.5 + 30,000 = 55,000.5 unrounded, 55,001 rounded.
    EXPECT_EQ(THybrids::RoundingCorrected({25000.5, 30000}), (std::vector<double>{25000, 30000}));
    // With no rows there is no first row to carry a correction, and the result is empty too.
    EXPECT_EQ(THybrids::RoundingCorrected({}), std::vector<double>{});
}

TEST_F(THybridsFixture, WeightChecksAndTheirQuestion) {
    for (const auto& [total, ok, warns] :
         {std::tuple{0.9995, true, false}, {0.998, false, true}, {1.0005, true, false}}) {
        SCOPED_TRACE(total);
        auto list = List();
        THybridData& h = list->New("MIX");
        // A single component carries the whole total as its weight. Being off by 0.0005 on either
        // side passes as rounding; being off by 0.002 does not.
        h.Positions.emplace_back(positions, "ACCOUNTANT", total, 0);
        EXPECT_EQ(THybrids::WeightOK(total), ok);
        boxes.shown.clear();
        boxes.Answer(platform::mrYes);
        // The hybrid is found without regard to case, while the name requested after a yes is the
        // stored one, MIX.
        EXPECT_EQ(list->CheckWeightingTotal("mix"), !warns);
        ASSERT_EQ(boxes.shown.size(), warns ? 1u : 0u);
        if (warns) {
            EXPECT_EQ(boxes.shown[0].request.text,
                      std::string(kHybridWeightWarning) + "\r\r" + kViewHybridTabNow);
            EXPECT_EQ(list->RequestedHybridName, "MIX");
        }
        // For a total that passes, the queued answer was not used. The boxes outlive the loop, so
        // a leftover would answer a question of the next round.
        boxes.answers.clear();
    }
}

TEST_F(THybridsFixture, LoadRulesAtStart) {
    // The name of the second hybrid is a position title (and so is that name with 2); the
    // third lacks its last weight; the fourth has a component that no longer exists.
    positions.Add("AUDITOR2", 9);
    // The last entry has an empty name and is dropped together with its component line, which is
    // why four names are expected from five.
    WriteFile("MINE\r\nACCOUNTANT\t1\t0.600\tAUDITOR\t2\t0.400\t\r\n"
              "AUDITOR\r\nCLERK\t3\t1.000\t\r\n"
              "SHORT\r\nACCOUNTANT\t1\t0.500\tCLERK\t3\t\r\n"
              "GONE\r\nNO SUCH TITLE\t777\t1.000\t\r\n"
              "\r\nACCOUNTANT\t1\t1\t\r\n");
    auto list = List();
    // True is the load at program start, which registers the hybrids with the position library; a
    // reload with false does not.
    list->LoadFromFile(true);
    // AUDITOR is a position and AUDITOR2 was added above, so the first free number is 3.
    EXPECT_EQ(list->FillList(), (std::vector<std::string>{"MINE", "AUDITOR3", "SHORT", "GONE"}));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{DuplicateHybridNameText("AUDITOR", "AUDITOR3")}));
    for (std::size_t i = 0; i < list->Data.size(); ++i)
        EXPECT_EQ(list->Data[i]->ID, 20000 + i);
    ASSERT_EQ(positions.registered.size(), 4u);
    EXPECT_EQ(positions.registered[1], (std::pair<std::string, std::uint16_t>{"AUDITOR3", 20001}));
    // Only the component without a weight is dropped; the hybrid itself and its first component
    // stay.
    EXPECT_EQ(list->FindData("short")->Positions.size(), 1u);
    const THybridData& gone = *list->FindData("GONE");
    EXPECT_TRUE(gone.Error());
    // 99 is the axis of a hybrid with a component in error, whereas MINE takes the 5 that its two
    // components share.
    EXPECT_EQ(gone.XAxis(), 99);
    EXPECT_EQ(list->FindData("MINE")->XAxis(), 5);
    // The renaming rewrote the file; the component in error keeps its title with code 0.
    EXPECT_FALSE(list->Modified);
    const std::string saved = ReadFile(file);
    // The file gave CLERK the number 3, and the saved line has 100003: the component was matched
    // by its title and written with the code found in the library.
    EXPECT_NE(saved.find("AUDITOR3\r\nCLERK\t100003\t1.000\t\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("GONE\r\nNO SUCH TITLE\t0\t1.000\t\r\n"), std::string::npos);
    // A new hybrid follows the largest id.
    EXPECT_EQ(list->New("NEXT").ID, 20004);
    EXPECT_EQ(list->New("AFTER").ID, 20005);
}

TEST_F(THybridsFixture, ReloadTakesRegisteredIdsAndNeverHandsOneOutTwice) {
    // Registered before the load, so that the reload finds a known name with an id and has to take
    // it over.
    positions.Register("LIB ONE", 20007);
    // Two hybrids of one name: only the first can be the registered one.
    WriteFile("LIB ONE\r\nACCOUNTANT\t1\t1.000\t\r\nLib One\r\nCLERK\t3\t1.000\t\r\n");
    auto list = List();
    list->LoadFromFile(false);
    ASSERT_EQ(list->Data.size(), 2u);
    EXPECT_EQ(list->Data[0]->ID, 20007);
    // The names differ only in case and so count as one name. The id belongs to the first hybrid,
    // and the second must get another.
    EXPECT_NE(list->Data[1]->ID, 20007);
    // The one entry is the test's own Register call at the top.
    EXPECT_EQ(positions.registered.size(), 1u) << "a reload registers nothing";
    const std::uint16_t next = list->New("THIRD").ID;
    EXPECT_NE(next, list->Data[0]->ID);
    EXPECT_NE(next, list->Data[1]->ID);
}

TEST_F(THybridsFixture, TenThousandHybridsAndFullPositionData) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += "H" + std::to_string(i) + "\r\nACCOUNTANT\t1\t1.000\t\r\n";
    WriteFile(bytes);
    positions.room = 10;
    auto list = List();
    list->LoadFromFile(true);
    EXPECT_EQ(list->Data.size(), 10000u);
    // Ids run on from 20000 even for the 9,990 hybrids that the library refused: 20000 + 9999 =
    // 29999. A refused registration does not drop the hybrid from the list.
    EXPECT_EQ(list->Data.back()->ID, 29999);
    EXPECT_EQ(positions.registered.size(), 10u);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kPositionMaximum})) << "one box, not 9990";
}

TEST_F(THybridsFixture, AFileThatCannotBeReadIsNeverWrittenOver) {
    // A folder where the file should be cannot be read (whoever runs the test).
    fs::create_directory(file);
    auto list = List();
    // Something unsaved has to be in the list before the failing load, to show that the load does
    // not clear it first.
    list->New("KEPT");
    EXPECT_THROW(list->LoadFromFile(false), std::exception);
    EXPECT_EQ(list->FillList(), std::vector<std::string>{"KEPT"}) << "the list stays as it was";
    // After a failed read the list does not stand for what is on disk, so saving is refused.
    // Modified stays true, so the unsaved hybrid is still known to be unsaved.
    EXPECT_THROW(list->SaveToFile(), EHybridError);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(list->Modified);

    // A list that read its file saves it, keeping the former file beside it.
    fs::remove(file);
    WriteFile("MINE\r\nACCOUNTANT\t1\t1.000\t\r\n");
    // A fresh list is used because the first one is still marked by its failed read.
    auto other = List();
    other->LoadFromFile(true);
    other->AddPos("MINE", Pos("CLERK"), 0);
    other->SaveToFile();
    // The backup holds the former bytes unchanged, with the old number 1, while the new file has
    // the looked-up codes and the added component with its weight of 0.000.
    EXPECT_EQ(ReadFile(dir.Path() / posformat::kHybridBackupName),
              "MINE\r\nACCOUNTANT\t1\t1.000\t\r\n");
    EXPECT_EQ(ReadFile(file), "MINE\r\nACCOUNTANT\t100001\t1.000\tCLERK\t100003\t0.000\t\r\n");
}

TEST_F(THybridsFixture, ComponentsAddedReplacedAndRemoved) {
    auto list = List();
    // Adding to a hybrid that does not exist shows a message and clears InsertPosOk, the flag a
    // caller reads to learn whether the component went in.
    list->AddPos("NONE", Pos("CLERK"), 0.5);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kSelectHybridFirst}));
    EXPECT_FALSE(list->InsertPosOk);
    list->New("MIX");
    list->AddPos("MIX", Pos("ACCOUNTANT"), 0.6);
    list->AddPos("MIX", Pos("AUDITOR"), 0.4);
    EXPECT_TRUE(list->InsertPosOk);
    // Replacing AUDITOR by ACCOUNTANT asks; declined, AUDITOR stays with its weight.
    boxes.Answer(platform::mrNo);
    list->ModifyPos(1, "MIX", Pos("ACCOUNTANT"));
    EXPECT_FALSE(list->InsertPosOk);
    EXPECT_EQ(list->FindData("MIX")->Positions[1].Title, "AUDITOR");
    // CLERK is not yet in the hybrid, so no question comes and no answer is queued. The
    // replacement takes over the position in the list and the weight of 0.4.
    list->ModifyPos(1, "MIX", Pos("CLERK"));
    EXPECT_EQ(list->FindData("MIX")->Positions[1].Title, "CLERK");
    EXPECT_EQ(list->FindData("MIX")->Positions[1].Weight, 0.4);
    EXPECT_EQ(list->WeightLabel("MIX").text, "Weighting Total: 100.0 %");
    // Removing a component does not spread its weight over the others: 0.4 remains, and the label
    // turns red because the total no longer passes.
    list->RemovePos("MIX", 0);
    EXPECT_EQ(list->WeightLabel("MIX").text, "Weighting Total: 40.0 %");
    EXPECT_TRUE(list->WeightLabel("MIX").red);
    // The deletion works on SelectedName, not on an argument, so the name has to be set first.
    list->SelectedName = "MIX";
    list->DeleteSelecedHybrid();
    EXPECT_EQ(list->Find("MIX"), -1);
    // The name must leave the position library along with the list, or it would still be found as
    // a title.
    EXPECT_FALSE(positions.FindExact("MIX"));
    EXPECT_THROW(list->AllPosDataRec("MIX"), EHybridError);
    EXPECT_THROW(list->XAxis("MIX"), EHybridError);
}

} // namespace
} // namespace movra::engine

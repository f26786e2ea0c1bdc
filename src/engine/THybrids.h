#pragma once
// THybrids: the main program's hybrid jobs. A hybrid job is a position the user composes from
// surveyed positions (its components), each with a weight; its salary is the weighted sum of
// the components' salaries. The list is read from and written to the user's "MovraWin.hyb"
// (posformat/HybridFile.h), each hybrid is registered in the shared position data under an id
// of 20000 and up (so the position finder lists it and every view can select it), and the
// salary engine prices it through this list (TCalcSeams, wired by session::TRunContext).
//
// Units: weights are fractions (0.5 = 50 %); figures are annual, in the currency of the area
// the engine holds; Param and Size are the engine's (Param: years of experience or the size in
// currency units; Size: millions, 0 to derive it from Param).
//
// Failures: looking up an unknown hybrid for salary, x-axis or combined record raises
// EHybridError with the system's text. A file that cannot be read raises the file's error and
// leaves the list as it was; a list whose file could not be read is not saved over it (the
// user's hybrids on disk are never replaced by what is not them). Single-threaded.

#include "base/MyExceptions.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"
#include "posformat/HybridFile.h"
#include "posformat/PosRecords.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::engine {

class EHybridError : public base::EMyException {
public:
    using EMyException::EMyException;
};

inline constexpr const char* kHybridSalaryError = "Error in Hybrid salary calculation.";
inline constexpr const char* kHybridXAxisError = "Error in Hybrid x-axis calculation.";
inline constexpr const char* kHybridRecordError = "Error in Hybrid get record procedure.";
inline constexpr const char* kSelectHybridFirst = "Please first select a hybrid.";
inline constexpr const char* kTitleInHybrid = "This title already exists in hybrid.  Add anyway?";
inline constexpr const char* kHybridHasError =
    "This hybrid cannot be loaded because it contains an error.  Please see the Hybrid Jobs tab "
    "for more details.";
inline constexpr const char* kHybridNotInArea =
    "This hybrid cannot be loaded because some positions in this hybrid are not available in "
    "the selected area.  Please see the Hybrid Jobs tab for more details.";
inline constexpr const char* kHybridWeightWarning =
    "Warning: The Weighting Total for this hybrid does not add up to 100%.  Please see the "
    "Hybrid Jobs tab for more details.";
inline constexpr const char* kViewHybridTabNow =
    "Would you like to view the Hybrid Jobs tab now? (You can view it at any time by selecting "
    "from the View -> Hybrid Job Detail menu.)";
inline constexpr const char* kPositionMaximum = "Position maximum has been exceeded.";
// Hybrid names (and so their registered titles) hold at most this many characters.
inline constexpr std::size_t kHybridNameMax = 70;

// "The hybrid position name, <old>, is a duplicate.  Modifying the hybrid name to <new>."
std::string DuplicateHybridNameText(std::string_view oldName, std::string_view newName);

// What the hybrid list requires of the position library. The run implements it over the
// library (session); tests over their fixtures.
class THybridPositions {
public:
    virtual ~THybridPositions() = default;
    // The exact title search: the first position whose title in capitals is `title` in
    // capitals (hybrid jobs registered included); nullopt when there is none.
    virtual std::optional<posformat::TPosDataRec> FindExact(std::string_view title) const = 0;
    // The salary record of a surveyed position, with the builder's box for a position without
    // survey data; false when the record cannot be built.
    virtual bool BuildPosRec(std::uint16_t id, TAllPosDataRec& rec) const = 0;
    // Registers a hybrid job in the shared position data; false when the data hold the
    // maximum number of positions (nothing is shown: the list tells the user).
    virtual bool Register(std::string_view name, std::uint16_t id) = 0;
    virtual void Unregister(std::string_view name) = 0;
};

// What the hybrid list asks of the main program. Optional but for profileArea.
struct THybridHooks {
    // The organization profile's area (HybridOkInArea, AnnualSal).
    std::function<TCityDataRec()> profileArea;
    // True while the main window shows the "Hybrid Jobs" view. Empty: never.
    std::function<bool()> hybridViewShown;
    // The user asked to see the hybrid in the "Hybrid Jobs" tab (message 1029). Empty: nobody
    // is told (the request is still kept in RequestedHybridName).
    std::function<void(const std::string& name)> showHybridTab;
};

class TPositionObj {
public:
    // Looks the component up by its exact title: a surveyed position gets its salary record; no
    // such position, a hybrid job or a record that cannot be built leaves it in error. `dot` is
    // not used (components are found by title).
    TPositionObj(const THybridPositions& positions, std::string title, double weight,
                 std::int32_t dot);

    std::string Title;
    double Weight = 0;
    TAllPosDataRec AllData{}; // an empty name: the component is in error

    bool Error() const { return AllData.name.len == 0; }
    // Whether the component's position has international data for the area's country and is
    // offered there.
    bool OkInArea(TCalcSalary& engine, const TCityDataRec& city) const;
    // The weighted incentive and total in the area the engine holds (0 and 0 in error).
    void IncentiveAndTotal(TCalcSalary& engine, float Param, float Size, double& Incentive,
                           double& Total) const;
    // The component's middle base salary at the hybrid's x-axis in the profile's area (0 in
    // error); `sizeUnits` is the profile's size in currency units.
    double AnnualSal(TCalcSalary& engine, const TCityDataRec& profileArea, int hybridXAxis,
                     double sizeUnits) const;
};

class THybridData {
public:
    std::string Name;
    std::vector<TPositionObj> Positions;
    std::uint16_t ID = 0;
    bool TrendPctModified = false;

    const TPositionObj* PositionObj(std::size_t i) const {
        return i < Positions.size() ? &Positions[i] : nullptr;
    }
    double WeightTotal() const;
    void SetDefaultWeights();
    void RemovePos(std::size_t index);
    void Clear() { Positions.clear(); }
    // The smallest x-axis above 0 among the components; 99 when there is none.
    int XAxis() const;
    // 174 zero bytes with the name, dotCode -1, the id and the x-axis.
    TAllPosDataRec AllPosDataRec() const;
    bool Error() const;
    bool OkInArea(TCalcSalary& engine, const TCityDataRec& city) const;
    void IncentiveAndTotal(TCalcSalary& engine, float Param, float Size, double& Incentive,
                           double& Total);
};

// The label text of a weight total and whether it is shown in red.
struct TWeightLabel {
    std::string text;
    bool red = false;
};

class THybrids {
public:
    // `engine`, `positions` and `messages` must outlive the list. `file` is the hybrid-jobs
    // file (HybridFileName).
    THybrids(TCalcSalary& engine, THybridPositions& positions, platform::TMessages& messages,
             std::filesystem::path file, THybridHooks hooks = {});

    std::vector<std::unique_ptr<THybridData>> Data;
    bool Modified = false;
    bool InsertPosOk = false;
    bool SuppressHybridOkInAreaMes = false;
    int LargestPosId = 0;
    // The hybrid the "Hybrid Jobs" view shows (by name); empty: none.
    std::string SelectedName;
    // The hybrid the user last asked to see in the "Hybrid Jobs" tab.
    std::string RequestedHybridName;
    // What the list asks of the main program; the program may complete it after the list is
    // made.
    THybridHooks Hooks;

    const std::filesystem::path& HybridFileName() const { return file_; }

    // Reads the file (a missing file changes nothing). With `programStarting` a hybrid whose
    // name is already a position title is renamed (with its box) and every hybrid is
    // registered. Raises the file's read error, EHybridError when the ids run out; the list
    // is then as it was.
    void LoadFromFile(bool programStarting);
    // Writes the file when Modified (see the format page): the previous file copied to
    // MovraWin.hyb.bak beside it, the new one saved atomically, then copied to the backup
    // folder. Raises the write error; the old file is then intact and Modified stays set.
    void SaveToFile();

    int Find(std::string_view name) const;
    THybridData* FindData(std::string_view name) const;
    // Creates and registers a hybrid without components (the name cut to 70 characters).
    THybridData& New(std::string_view name);
    void AddPos(std::string_view name, const posformat::TPosDataRec& pos, double weight);
    void InsertPos(std::size_t index, std::string_view name, const posformat::TPosDataRec& pos,
                   double weight);
    void ModifyPos(std::size_t index, std::string_view name, const posformat::TPosDataRec& pos);
    void RemovePos(std::string_view name, std::size_t index);
    void DeleteSelecedHybrid();
    std::vector<std::string> FillList() const;
    double WeightTotal(std::string_view name) const;
    static bool WeightOK(double weightTotal);
    TWeightLabel WeightLabel(std::string_view name) const;
    void SetDefaultWeights(std::string_view name);
    THybridData* Hybrid() const { return FindData(SelectedName); }
    int XAxis(std::string_view name) const;
    TAllPosDataRec AllPosDataRec(std::string_view name) const;
    // The hybrid's figures: the sum of the weighted figures of its components, each priced in
    // the area the engine holds at the same Param and Size; afterwards the engine's position is
    // the hybrid's combined record again.
    void IncentiveAndTotal(std::string_view name, float Param, float Size, double& Incentive,
                           double& Total);
    bool HybridOkInArea(std::string_view name);
    bool HybridOkInArea2(const TCityDataRec& city, std::string_view name);
    bool CheckWeightingTotal(std::string_view name);
    // The trend labels of a hybrid: the percentage from the data date to the planning date
    // and its yearly rate. The organization's size goes to the engine in millions.
    void TrendPct(std::string_view name, double& Pct, double& Annualized, bool& modified);
    std::uint16_t GetNextPosId();

    // The component salary of the "Hybrid Jobs" view, weighted (and rounded when asked).
    double Salary(const THybridData& hybrid, std::size_t component, bool roundV) const;
    double Salary(const THybridData& hybrid, bool roundV) const;
    // The weighted salaries the view shows per component: row 1 carries the difference between
    // the unrounded and the rounded sum, so that the shown rows add up to the shown total.
    std::vector<double> WeightedSalaries(const THybridData& hybrid) const;
    // The same correction of given weighted salaries: row 1 gets the sum of the values less
    // the sum of the values rounded to whole units (halves away from zero).
    static std::vector<double> RoundingCorrected(std::vector<double> weighted);

private:
    void Ask(const THybridData& hybrid, const std::string& text);
    std::optional<std::uint16_t> RegisteredHybridId(std::string_view name) const;
    bool IdInUse(std::uint16_t id, const THybridData* except) const;

    TCalcSalary& engine_;
    THybridPositions& positions_;
    platform::TMessages& messages_;
    std::filesystem::path file_;
    // Why the file could not be read at the last load (empty: it was read, or is missing).
    std::string loadError_;
};

} // namespace movra::engine

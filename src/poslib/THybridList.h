#pragma once
// The position library's own copy of the hybrid jobs, for its "Edit Hybrid Jobs" dialog: the
// user's "MovraWin.hyb" (posformat/HybridFile.h) read when the dialog opens and written when
// it closes; the main program reloads its list afterwards (message 1027). Components carry
// their title, Pelt code, weight and x-axis only (no salary record). New and deleted hybrids
// are registered and unregistered in the shared position block at once.
//
// A component whose position no longer exists keeps its title (and is written back with it),
// so that opening the editor never removes what the user put into a hybrid. Texts are
// Windows-1252. Read and write errors of the file raise with the file error's text.

#include "posformat/HybridFile.h"
#include "poslib/TPosDatabase.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace movra::poslib {

inline constexpr const char* kLibTitleInHybrid =
    "This title (or its alternate) already exists in hybrid.  Add anyway?";
inline constexpr const char* kLibSelectHybridFirst = "Please first select a hybrid.";

struct THybridComponent {
    std::string Title;
    double Weight = 0;
    std::int32_t DotCode = 0;
    std::int8_t XAxis = 0; // 0 for a component whose position no longer exists
};

struct THybridJob {
    std::string Name;
    int ID = 0;
    std::vector<THybridComponent> Positions;
};

// The file beside the user's other files: the user folder's MovraWin.hyb.
std::filesystem::path DefaultHybridFile();

class THybridList {
public:
    // `db` must outlive the list; its messages show the list's boxes.
    THybridList(TPosDatabase& db, std::filesystem::path file);

    std::vector<THybridJob> Data;
    int LargestPosId = 0;
    // The hybrid the dialog's name list shows; empty: none.
    std::string SelectedName;

    const std::filesystem::path& HybridFileName() const { return file_; }

    // Reads the file (a missing one gives an empty list); hybrids without a name or without
    // components are dropped; each takes the id under which it is registered. Raises the read
    // error and leaves the list as it was.
    void LoadFromFile();
    // Writes every hybrid (the former file copied to MovraWin.hyb.bak beside it first), saved
    // atomically. Raises the write error; the former file is then intact.
    void SaveToFile() const;

    int Find(std::string_view name) const;
    THybridJob* FindJob(std::string_view name);
    THybridJob* Hybrid() { return FindJob(SelectedName); }
    // Creates and registers a hybrid without components.
    void New(std::string_view name);
    void AddPos(std::string_view name, const TPosDataRec& pos, double weight);
    void InsertPos(std::size_t index, std::string_view name, const TPosDataRec& pos, double weight);
    // A position with a title replaces component `index` (unless it is a duplicate the user
    // declines: the old component then stays); without one only the weight changes.
    void ModifyPos(std::size_t index, std::string_view name, const TPosDataRec& pos, double weight);
    void RemovePos(std::string_view name, std::size_t index);
    // Removes and unregisters the selected hybrid.
    void DeleteSelected();
    std::vector<std::string> FillList() const;
    // One row a component of the hybrid: its title and its weight as "60.0%".
    std::vector<std::pair<std::string, std::string>> FillListView(std::string_view name) const;
    double WeightTotal(std::string_view name) const;
    static bool WeightOK(double weightTotal) { return weightTotal > 0.999 && weightTotal < 1.001; }
    // "Total Weight: " + the total in percent with one decimal + "%"; red when not WeightOK.
    std::string WeightLabel(std::string_view name) const;
    void SetDefaultWeights(std::string_view name);
    // The selected hybrid's first component's x-axis; 0 without one.
    int XAxis();
    std::uint16_t GetNextPosId();

private:
    THybridComponent Component(std::string title, double weight, std::int32_t dot) const;
    bool IdInUse(int id) const;

    TPosDatabase& db_;
    std::filesystem::path file_;
};

} // namespace movra::poslib

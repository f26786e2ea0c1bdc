/*
 * Backs the table base with plain in-memory rows, so grid tests can fill, edit, sort and search a
 * table and then look at what arrived. Row numbers count from 1 in the methods, while the vectors
 * count from 0. Overrides that add or remove a row keep the vector's length unchanged. Two further
 * overrides log their calls and still run the base's rules.
 */
#pragma once
// A table of texts for the tests of the table base and its grid: rows of five texts (row
// number, title and three figures), column 4 shown only to the clipboard.
#include "views/table/TTableBase.h"

#include <algorithm>
#include <string>
#include <vector>

namespace movra::views::table::test {

class TTextTable : public TTableBase {
public:
    std::vector<std::array<std::string, 5>> rows;
    std::vector<int> reported; // rows given to CheckRowChange
    std::vector<std::pair<int, std::string>> assigned;

    TTextTable(int capacity, platform::TMessages& m, TTableRunState& s, TTableSeams seams = {})
        : TTableBase(capacity, m, s, 1, std::move(seams)), rows(std::size_t(capacity)) {}

    void Set(int row, std::string title, std::string a = "", std::string b = "") {
        rows[std::size_t(row - 1)] = {"", std::move(title), std::move(a), std::move(b), ""};
    }
    std::string Title(int row) const { return rows[std::size_t(row - 1)][1]; }

    bool CalcRow(int) override { return true; }
    // The last row drops off to make room, so its texts are lost.
    void InsertRow(int row) override {
        rows.insert(rows.begin() + row - 1, std::array<std::string, 5>{});
        rows.pop_back();
    }
    void DeleteRow(int row) override {
        rows.erase(rows.begin() + row - 1);
        rows.emplace_back();
    }
    void ClearTable() override { rows.assign(rows.size(), {}); }
    // Column 0 is worked out from the row, so the stored first text is never returned.
    std::string GetGridData(int col, int row, bool) const override {
        return col == 0 ? std::to_string(row) : rows[std::size_t(row - 1)][std::size_t(col)];
    }
    bool GetUserMod(int) const override { return false; }
    int GetPosId(int) const override { return 0; }
    // Each entry of order is the old 1-based row for that place: {3, 1, 2} brings old row 3 to the
    // top. The copy is needed because rows are overwritten while being read.
    void AssignSortedTable(const std::vector<int>& order) override {
        auto old = rows;
        for (std::size_t i = 0; i < order.size(); ++i)
            rows[i] = old[std::size_t(order[i] - 1)];
    }
    int FindText(const std::string& txt, int start) override {
        // An empty text repeats the previous search.
        if (!txt.empty())
            CurrentFindText = txt;
        for (int r = std::max(start, 1); r <= Capacity(); ++r)
            if (!CurrentFindText.empty() && Title(r).find(CurrentFindText) != std::string::npos)
                return r;
        return -1;
    }
    int TableColumns() const override { return 5; }
    int VisibleColumns() const override { return 4; }
    std::array<std::string, 3> HeaderLines(int col) const override {
        return {"H" + std::to_string(col), " two ", "three"};
    }
    void CheckRowChange(int row, bool force) override {
        reported.push_back(row);
        TTableBase::CheckRowChange(row, force);
    }
    void AssignEditVal(int col, int row) override {
        // The base runs first, so the log holds PostEditVal as the base leaves it.
        TTableBase::AssignEditVal(col, row);
        assigned.emplace_back(col, PostEditVal);
    }
};

} // namespace movra::views::table::test

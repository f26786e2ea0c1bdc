#pragma once
// What the "Browse Industries" dialog shows and does, without the window: the outline of the
// chosen order, the selected node, the three code fields (Skarn, NAICS or NACE, SEC), the
// field look-ups and the text search. The dialog shows this state and hands the user's
// actions to it; the boxes it asks for are returned as texts.

#include "refdata/industry/TIndustryCrosswalk.h"
#include "refdata/industry/TIndustryOutline.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace movra::refdata::industry {

class TSicFile;

enum class TBrowserField { Skarn, Naics, Sec };

struct TBrowserCodes {
    std::string skarn; // at most 4 characters
    std::string naics; // at most 6: a NACE code outside the United States and Canada
    std::string sec;   // at most 4
    friend bool operator==(const TBrowserCodes&, const TBrowserCodes&) = default;
};

inline constexpr const char* kSearchButton = "Search";
inline constexpr const char* kNextSearchButton = "Next Search";
inline constexpr const char* kSearchNotFound = "Search text not found";

class TIndustryBrowser {
public:
    // `countryId` is the organization's country: outside the United States and Canada the
    // middle field is a NACE code. The references must outlive the browser.
    TIndustryBrowser(TSicFile& sicFile, const TIndustryCrosswalk& crosswalk,
                     std::uint8_t countryId);

    // Loads the code outline, takes the three codes and selects the Skarn code's node (the
    // first node when it has none). Raises the index file's errors. The text of a box to show
    // is returned (never for the opening itself: an unknown code selects the first node).
    void Open(const TBrowserCodes& codes);

    TOutlineOrder Order() const { return order_; }
    // Loads the other outline; a Skarn code in the field is looked up again. Returns the text
    // of the box to show, if any.
    std::optional<std::string> SetOrder(TOutlineOrder order);
    const TIndustryOutline& Outline() const { return outline_; }

    int Selected() const { return selected_; }
    // Selects a node and shows its entry's codes in the fields.
    void Select(int node);
    // The fields as shown; the dialog writes typed text into them before a look-up.
    TBrowserCodes fields;
    // "NAICS:" in the United States and Canada, else "NACE:".
    std::string MiddleLabel() const;
    bool OkEnabled() const { return !fields.skarn.empty(); }

    // Looks the field's text up in its scheme, selects its industry's node and shows its
    // codes. On failure returns scheme + " code not found." and refills the fields from the
    // selected node.
    std::optional<std::string> LookupField(TBrowserField field);

    // The search, from the search position: a hit selects its node and moves the position
    // past it (the button reads "Next Search"); no hit returns "Search text not found" and
    // resets the search.
    std::optional<std::string> Search(std::string_view text);
    void ResetSearch();
    const char* SearchButtonText() const {
        return searchFrom_ > 0 ? kNextSearchButton : kSearchButton;
    }

    // "Close All Folders": the selection moves to its top-level node, whose codes are shown.
    void CloseAllFolders();
    // Whether a double click on the node closes the dialog with OK.
    bool DoubleClickAccepts(int node) const;

private:
    void ShowNode(int node);
    void LoadOutline();
    std::string NaceOf(const std::string& skarn);

    TSicFile& sicFile_;
    const TIndustryCrosswalk& crosswalk_;
    std::uint8_t country_;
    TOutlineOrder order_ = TOutlineOrder::Code;
    TIndustryOutline outline_;
    int selected_ = -1;
    std::size_t searchFrom_ = 0;
};

} // namespace movra::refdata::industry

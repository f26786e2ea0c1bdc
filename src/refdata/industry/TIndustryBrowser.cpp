/*
 * Keeps an industry outline, its selected node and the three code fields in step for a dialog. A
 * look-up runs from a typed field through the crosswalk to a Skarn code, from there to a node of
 * the outline, and back into the fields by way of Select and ShowNode. Node numbers hold for the
 * loaded outline alone, so Open and SetOrder load it before they look anything up. A failed
 * look-up or search keeps the selection and returns a text.
 */
#include "refdata/industry/TIndustryBrowser.h"

#include "refdata/industry/TSicFile.h"

#include <fmt/format.h>

namespace movra::refdata::industry {

TIndustryBrowser::TIndustryBrowser(TSicFile& sicFile, const TIndustryCrosswalk& crosswalk,
                                   std::uint8_t countryId)
    : sicFile_(sicFile), crosswalk_(crosswalk), country_(countryId) {}

std::string TIndustryBrowser::MiddleLabel() const {
    return UsesNaics(country_) ? "NAICS:" : "NACE:";
}

void TIndustryBrowser::LoadOutline() {
    outline_ = TIndustryOutline::Read(sicFile_.DataFolder(), order_);
    selected_ = -1;
    ResetSearch();
}

void TIndustryBrowser::Open(const TBrowserCodes& codes) {
    order_ = TOutlineOrder::Code;
    LoadOutline();
    fields = codes;
    // The returned text serves here as a failure flag and is dropped. An empty outline gives -1,
    // which clears the fields.
    if (LookupField(TBrowserField::Skarn))
        Select(outline_.Size() > 0 ? 0 : -1);
}

std::optional<std::string> TIndustryBrowser::SetOrder(TOutlineOrder order) {
    if (order == order_)
        return std::nullopt;
    // Copied because the fields are cleared below, so that NAICS and SEC texts from the old
    // outline do not linger if the look-up fails.
    const std::string skarn = fields.skarn;
    order_ = order;
    LoadOutline();
    fields = {};
    fields.skarn = skarn;
    if (skarn.empty()) {
        Select(outline_.Size() > 0 ? 0 : -1);
        return std::nullopt;
    }
    auto box = LookupField(TBrowserField::Skarn);
    // LoadOutline set the selection to -1 and a failed look-up leaves it there, so the first node
    // is taken while the text still goes to the caller.
    if (box && selected_ < 0)
        Select(outline_.Size() > 0 ? 0 : -1);
    return box;
}

std::string TIndustryBrowser::NaceOf(const std::string& skarn) {
    TIndustryCodes codes;
    codes.sic = skarn;
    if (crosswalk_.GetIndustryCodes(codes, csSkarn, sicFile_))
        return codes.nace;
    return "00";
}

void TIndustryBrowser::ShowNode(int node) {
    if (node < 0 || static_cast<std::size_t>(node) >= outline_.Size()) {
        fields = {};
        return;
    }
    const auto& n = outline_.Node(static_cast<std::size_t>(node));
    const bool naics = UsesNaics(country_);
    // Nodes below the top show their own entry's codes, zero-padded: a SEC number 52 becomes
    // "0052". Node 0 stands for the national average. Other top-level nodes are headings and blank
    // the fields, which turns OkEnabled off.
    if (n.depth >= 1) {
        fields.skarn = IndexCodeText(n.entry.code);
        fields.sec = fmt::format("{:04}", n.entry.sec);
        fields.naics = naics ? fmt::format("{:06}", n.entry.naics) : NaceOf(fields.skarn);
    } else if (node == 0) {
        fields.skarn = "0000";
        fields.sec = "0000";
        fields.naics = naics ? "0000" : "00";
    } else {
        fields = {};
    }
}

void TIndustryBrowser::Select(int node) {
    selected_ = node >= 0 && static_cast<std::size_t>(node) < outline_.Size() ? node : -1;
    ShowNode(selected_);
}

std::optional<std::string> TIndustryBrowser::LookupField(TBrowserField field) {
    TIndustryCodes codes;
    int section = csSkarn;
    TIndCode scheme = indSIC;
    switch (field) {
    case TBrowserField::Skarn:
        codes.sic = fields.skarn;
        // Short input is filled on the right: "73" is looked up as "7300", an empty field as
        // "0000".
        while (codes.sic.size() < 4)
            codes.sic += '0';
        break;
    case TBrowserField::Naics:
        scheme = UsesNaics(country_) ? indNAIC : indNACE;
        section = CrosswalkSection(scheme, country_);
        (section == csNaics ? codes.naics : codes.nace) = fields.naics;
        break;
    case TBrowserField::Sec:
        scheme = indSEC;
        section = csSec;
        codes.sec = fields.sec;
        break;
    }
    int node = -1;
    if (crosswalk_.GetIndustryCodes(codes, section, sicFile_)) {
        fields.skarn = codes.sic;
        fields.sec = codes.sec;
        fields.naics = UsesNaics(country_) ? codes.naics : codes.nace;
        node = outline_.FindCode(codes.sic);
    }
    // The fields may already hold the translated codes when the outline lacks the industry, so
    // ShowNode puts the selected node's codes back.
    if (node < 0) {
        ShowNode(selected_);
        return std::string(SchemeName(scheme)) + " code not found.";
    }
    // A heading would blank the fields just looked up, so the selection moves on to the next node
    // in tree order.
    if (outline_.Node(static_cast<std::size_t>(node)).depth == 0 && node != 0 &&
        static_cast<std::size_t>(node) + 1 < outline_.Size())
        ++node;
    Select(node);
    return std::nullopt;
}

void TIndustryBrowser::ResetSearch() {
    searchFrom_ = 0;
}

std::optional<std::string> TIndustryBrowser::Search(std::string_view text) {
    const int hit = outline_.Find(UpperCase1252Text(text), searchFrom_);
    if (hit < 0) {
        ResetSearch();
        return std::string(kSearchNotFound);
    }
    Select(hit);
    // A hit on node 0 gives position 1, so the button changes its text even then.
    searchFrom_ = static_cast<std::size_t>(hit) + 1;
    return std::nullopt;
}

void TIndustryBrowser::CloseAllFolders() {
    // With nothing selected TopOf passes -1 through, and the fields are cleared.
    Select(outline_.TopOf(selected_));
}

bool TIndustryBrowser::DoubleClickAccepts(int node) const {
    return node >= 0 && static_cast<std::size_t>(node) < outline_.Size() &&
           outline_.Node(static_cast<std::size_t>(node)).depth >= 1;
}

} // namespace movra::refdata::industry

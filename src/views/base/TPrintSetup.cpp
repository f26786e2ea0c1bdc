/*
 * Builds the list of boxes for each print dialog, takes the user's clicks and writes the final
 * marks back into the run's options. A factory copies the starting marks out of the options and
 * keeps pointers to where they came from; clicks then change the copies, apart from the touched
 * flag, which is set at once. Store maps each box to its option through Slot and writes it. The
 * options passed to a factory must therefore outlive the dialog object.
 */
#include "views/base/TPrintSetup.h"

#include <utility>

namespace movra::views::base {

std::string PrintBoxCaption(TPrintBox box) {
    switch (box) {
    case TPrintBox::SalsByLevel:
        return "Print Salaries by Level/Experience";
    case TPrintBox::BenchmarkList:
        return "Print Benchmark List";
    case TPrintBox::IndividualProfile:
        return "Print Individual Profile";
    case TPrintBox::ProfileWithoutGraph:
        return "Print Profile Without Graph";
    case TPrintBox::PositionDescription:
        return "Print Position Description";
    case TPrintBox::ModifiedDescription:
        return "Print Modified Position Description";
    case TPrintBox::ScreenSnapshot:
        return "Print Screen Snapshot";
    case TPrintBox::Methodology:
        return "Print Methodology";
    case TPrintBox::GeographicList:
        return "Print Geographic List";
    case TPrintBox::HybridPosition:
        return "Print Hybrid Position";
    }
    // Reached only for a value outside the enumeration, as each box returns its caption above.
    return {};
}

// Without boxes and options, Checked and Enabled answer false for every box, and SetChecked and
// Store do nothing.
TPrintSetup TPrintSetup::Plain() {
    TPrintSetup s;
    s.caption_ = "Print Report";
    return s;
}

TPrintSetup TPrintSetup::IndivProfile(TPrintRunOptions& options, TDescriptionState d) {
    TPrintSetup s;
    s.caption_ = "Print Report";
    // These pointers lead into the caller's options, not into this object, so returning or copying
    // the setup leaves them valid.
    s.options_ = &options;
    s.set_ = &options.indiv;
    s.profileSlot_ = &options.indiv.individualProfile;
    const TIndivPrintOptions& o = options.indiv;
    const bool enabled = d.modified;
    // The modified description follows its window only until the first click. With a modified
    // description on show and untouched options it starts checked; once the user has cleared it
    // and closed the dialog, touched is true and the stored value false, so it starts unchecked
    // next time.
    s.boxes_ = {
        {TPrintBox::PositionDescription, o.positionDescription, true},
        {TPrintBox::ModifiedDescription,
         enabled && (o.modifiedDescription || (d.windowShowsModified && !o.touched)), enabled},
        {TPrintBox::IndividualProfile, o.individualProfile, true},
        {TPrintBox::ProfileWithoutGraph, o.profileWithoutGraph, true},
        {TPrintBox::ScreenSnapshot, o.screenSnapshot, true},
        {TPrintBox::Methodology, o.methodology, true},
    };
    return s;
}

TPrintSetup TPrintSetup::ListSetup(const char* caption, TPrintRunOptions& options,
                                   TDescriptionState d, std::vector<TBoxState> own) {
    TPrintSetup s;
    s.caption_ = caption;
    s.options_ = &options;
    // The one list set serves the level, areas and benchmark dialogs, so a snapshot or methodology
    // mark stored by one is the starting mark in the others.
    s.set_ = &options.list;
    const TListPrintOptions& o = options.list;
    const bool enabled = d.modified;
    s.boxes_ = std::move(own);
    // The order of insertion is the order Boxes() gives: the dialog's own boxes, then these four.
    s.boxes_.insert(s.boxes_.end(),
                    {{TPrintBox::PositionDescription, o.positionDescription, true},
                     {TPrintBox::ModifiedDescription, enabled && d.windowShowsModified, enabled},
                     {TPrintBox::ScreenSnapshot, o.screenSnapshot, true},
                     {TPrintBox::Methodology, o.methodology, true}});
    return s;
}

TPrintSetup TPrintSetup::SalsByLevel(TPrintRunOptions& options, TDescriptionState d) {
    return ListSetup("Salaries By Level Printer Setup", options, d,
                     {{TPrintBox::SalsByLevel, options.salsByLevel, true}});
}

TPrintSetup TPrintSetup::Areas(TPrintRunOptions& options, TDescriptionState d) {
    TPrintSetup s = ListSetup("Areas Printer Setup", options, d,
                              {{TPrintBox::GeographicList, options.areaList, true},
                               {TPrintBox::IndividualProfile, options.areaIndivProfile, true}});
    // The profile box has the same identifier in several dialogs but a separate option in each.
    // Without this pointer, Slot would give null and the mark would be lost on closing.
    s.profileSlot_ = &options.areaIndivProfile;
    return s;
}

TPrintSetup TPrintSetup::Benchmark(TPrintRunOptions& options, TDescriptionState d) {
    TPrintSetup s =
        ListSetup("Benchmark Printer Setup", options, d,
                  {{TPrintBox::BenchmarkList, options.benchmarkList, true},
                   {TPrintBox::IndividualProfile, options.benchmarkIndividualProfile, true}});
    s.profileSlot_ = &options.benchmarkIndividualProfile;
    // This affects only SetChecked; the box's mark is still stored like the others.
    s.setsTouched_ = false;
    return s;
}

// With no options attached, Store returns at once and a click finds no set to mark as touched, so
// nothing outlives the dialog.
TPrintSetup TPrintSetup::HybridPositions() {
    TPrintSetup s;
    s.caption_ = "Print Report";
    s.boxes_ = {
        {TPrintBox::HybridPosition, true, true},
        {TPrintBox::ScreenSnapshot, false, true},
        {TPrintBox::Methodology, false, true},
    };
    return s;
}

// Gives null for a box this dialog does not show, which the callers test before using it. The
// pointer leads into the box list and holds only while that list keeps its size.
TPrintSetup::TBoxState* TPrintSetup::Find(TPrintBox box) {
    for (TBoxState& b : boxes_)
        if (b.box == box)
            return &b;
    return nullptr;
}

const TPrintSetup::TBoxState* TPrintSetup::Find(TPrintBox box) const {
    for (const TBoxState& b : boxes_)
        if (b.box == box)
            return &b;
    return nullptr;
}

bool TPrintSetup::Checked(TPrintBox box) const {
    const TBoxState* b = Find(box);
    return b && b->checked;
}

bool TPrintSetup::Enabled(TPrintBox box) const {
    const TBoxState* b = Find(box);
    return b && b->enabled;
}

void TPrintSetup::SetChecked(TPrintBox box, bool checked) {
    TBoxState* b = Find(box);
    // This comes before the touched flag is set, so a click on a disabled box does not count as a
    // choice.
    if (!b || !b->enabled)
        return;
    b->checked = checked;
    // The flag is set even when the mark ends up as it was, and takes effect before Store is
    // called.
    if (box == TPrintBox::ModifiedDescription && set_ && setsTouched_)
        set_->touched = true;
}

// Must be called only with options and a set attached, because most cases go through those
// pointers unchecked. Store makes sure of this by returning early without options, and each
// factory that sets the options also sets the set.
bool* TPrintSetup::Slot(TPrintBox box) {
    switch (box) {
    case TPrintBox::SalsByLevel:
        return &options_->salsByLevel;
    case TPrintBox::BenchmarkList:
        return &options_->benchmarkList;
    case TPrintBox::IndividualProfile:
        return profileSlot_;
    case TPrintBox::ProfileWithoutGraph:
        // Only the individual profile's set has this option, so the address of the current set
        // tells whether there is a place to store it.
        return set_ == &options_->indiv ? &options_->indiv.profileWithoutGraph : nullptr;
    case TPrintBox::PositionDescription:
        return &set_->positionDescription;
    case TPrintBox::ModifiedDescription:
        return &set_->modifiedDescription;
    case TPrintBox::ScreenSnapshot:
        return &set_->screenSnapshot;
    case TPrintBox::Methodology:
        return &set_->methodology;
    case TPrintBox::GeographicList:
        return &options_->areaList;
    case TPrintBox::HybridPosition:
        return nullptr;
    }
    return nullptr;
}

void TPrintSetup::Store() {
    if (stored_ || !options_)
        return;
    // Marked before writing, so a second call cannot overwrite options that another dialog has
    // changed since.
    stored_ = true;
    for (const TBoxState& b : boxes_) {
        // A disabled box starts unchecked because there is no modified description, not because
        // the user chose so. Storing it would wipe out the mark kept for the next position that
        // has one.
        if (b.box == TPrintBox::ModifiedDescription && !b.enabled)
            continue;
        if (bool* slot = Slot(b.box))
            *slot = b.checked;
    }
}

} // namespace movra::views::base

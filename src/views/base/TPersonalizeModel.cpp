/*
 * Keeps the dialog's edit texts beside a baseline copy and derives from the two whether anything
 * changed and which record OK gives. Opening, loading and falling back to the default all go
 * through Show, which fills the fields and takes the baseline together. Saving moves the baseline
 * to the present fields without rewriting them. Two paths are tracked: loading moves only the
 * pending one, a successful save moves both.
 */
#include "views/base/TPersonalizeModel.h"

#include "views/base/TPersonalFile.h"

#include <system_error>

namespace movra::views::base {

const std::array<const char*, kPersonalFieldCount> kPersonalFieldLabels = {
    "First Name", "Last Name", "Title", "Company", "Address", "City",
    "State",      "ZIP",       "Phone", "Fax",     "E-Mail"};

// The pending path is declared first in the class, so it is copied before the parameter is moved
// into the other one; the member order matters here.
TPersonalizeModel::TPersonalizeModel(const TPersonalDetails& record,
                                     std::filesystem::path currentFile)
    : pending_(currentFile), written_(std::move(currentFile)) {
    Show(record);
}

void TPersonalizeModel::Show(const TPersonalDetails& record) {
    static const std::size_t maskSize = std::string_view(kEmptyPhoneMask).size();
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i) {
        fields[i] = record.fields[i];
        if (!PersonalFieldMasked(i))
            continue;
        // The mask shows every place, filled or not.
        fields[i] = PhoneForMask(fields[i]);
        // A 14-character number such as "(303) 555-1234" is padded with blanks to the mask's
        // width, the form in which the edits are compared.
        if (fields[i].size() < maskSize)
            fields[i].resize(maskSize, ' ');
    }
    // Taken after the mask form is applied; otherwise the padding alone would count as a change.
    baseline_ = fields;
    baselineDefault_ = record.defaultFile;
}

// The baseline stays as it was, so clearing a filled record counts as a change.
void TPersonalizeModel::ClearAll() {
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        fields[i] = PersonalFieldMasked(i) ? kEmptyPhoneMask : "";
}

void TPersonalizeModel::Load(const std::filesystem::path& file) {
    // The file is read completely before Show runs, so an error leaves fields, baseline and
    // pending path as they were.
    Show(LoadPersonalFile(file));
    pending_ = file;
}

void TPersonalizeModel::LoadDefault(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kDefaultPersonalFile;
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as one without the file instead
    // of raising.
    if (std::filesystem::exists(file, ec))
        return Load(file);
    Show(TPersonalDetails{});
    pending_ = file;
}

bool TPersonalizeModel::Save(const std::filesystem::path& chosen) {
    std::filesystem::path written;
    TPersonalDetails record = Result();
    if (!SavePersonalFile(chosen, record, written))
        return false;
    record.defaultFile = IsDefaultPersonalFile(written);
    baseline_ = fields;
    baselineDefault_ = record.defaultFile;
    pending_ = written_ = written;
    return true;
}

bool TPersonalizeModel::Changed() const {
    return fields != baseline_;
}

TPersonalDetails TPersonalizeModel::Result() const {
    TPersonalDetails r;
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i) {
        // In a masked field of blanks alone the search finds nothing, and npos + 1 wraps to 0,
        // which gives an empty text.
        r.fields[i] = fields[i];
        // A mask's unfilled places are no part of the number.
        if (PersonalFieldMasked(i))
            r.fields[i] = fields[i] == kEmptyPhoneMask
                              ? ""
                              : fields[i].substr(0, fields[i].find_last_not_of(' ') + 1);
    }
    // The flag depends on the present texts, not on past typing: an edit that is undone by hand
    // brings it back.
    r.defaultFile = baselineDefault_ && !Changed();
    return r;
}

} // namespace movra::views::base

#include "views/base/TPersonalizeModel.h"

#include "views/base/TPersonalFile.h"

#include <system_error>

namespace movra::views::base {

const std::array<const char*, kPersonalFieldCount> kPersonalFieldLabels = {
    "First Name", "Last Name", "Title", "Company", "Address", "City",
    "State",      "ZIP",       "Phone", "Fax",     "E-Mail"};

TPersonalizeModel::TPersonalizeModel(const TPersonalDetails& record,
                                     std::filesystem::path currentFile)
    : pending_(currentFile), written_(std::move(currentFile)) {
    Show(record);
}

void TPersonalizeModel::Show(const TPersonalDetails& record) {
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        fields[i] = PersonalFieldMasked(i) ? PhoneForMask(record.fields[i]) : record.fields[i];
    baseline_ = fields;
    baselineDefault_ = record.defaultFile;
}

void TPersonalizeModel::ClearAll() {
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        fields[i] = PersonalFieldMasked(i) ? kEmptyPhoneMask : "";
}

void TPersonalizeModel::Load(const std::filesystem::path& file) {
    Show(LoadPersonalFile(file));
    pending_ = file;
}

void TPersonalizeModel::LoadDefault(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kDefaultPersonalFile;
    std::error_code ec;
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
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        r.fields[i] = PersonalFieldMasked(i) && fields[i] == kEmptyPhoneMask ? "" : fields[i];
    r.defaultFile = baselineDefault_ && !Changed();
    return r;
}

} // namespace movra::views::base

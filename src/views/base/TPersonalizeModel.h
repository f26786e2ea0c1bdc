#pragma once
// The rules of the "Personalize Report" dialog, without widgets: the eleven fields as the
// edits show them (Phone and Fax in their mask form), Clear All, loading a personal file or
// the default one, saving (the read-only default file), whether anything changed, and what OK
// and Cancel leave behind: the record and the current personal file.
//
// "Changed" compares the fields with what they held when the dialog opened or a file was last
// loaded or saved, so that a loaded or saved record is not taken for an edit.

#include "views/base/TBaseView.h"

#include <array>
#include <filesystem>
#include <string>

namespace movra::views::base {

inline constexpr std::size_t kPersonalFieldCount = 11;
inline constexpr std::size_t kPersonalPhoneField = 8;
inline constexpr std::size_t kPersonalFaxField = 9;
inline constexpr const char* kPersonalSaveQuestion = "Would you like to save changes to a file?";
inline constexpr int kPersonalizeReportHelpTopic = 6220;

// The fields' labels in the record's order.
extern const std::array<const char*, kPersonalFieldCount> kPersonalFieldLabels;

// Whether a field is entered through the phone mask (Phone and Fax).
constexpr bool PersonalFieldMasked(std::size_t i) {
    return i == kPersonalPhoneField || i == kPersonalFaxField;
}

class TPersonalizeModel {
public:
    TPersonalizeModel(const TPersonalDetails& record, std::filesystem::path currentFile);

    // What the edits hold (Windows-1252), the widgets write them back before every command.
    std::array<std::string, kPersonalFieldCount> fields;

    // Empty fields; Phone and Fax in their empty mask form.
    void ClearAll();
    // Loads a "*.prf" file (the errors of LoadPersonalFile; the fields are then unchanged).
    void Load(const std::filesystem::path& file);
    // "TOLVANE.PRF" of `folder`. A folder without it gives the empty default record, as the
    // program has at start.
    void LoadDefault(const std::filesystem::path& folder);
    // SavePersonalFile of the fields; false when the default file was refused (show
    // kPersonalReadOnlyMessage). A written file becomes the current personal file.
    bool Save(const std::filesystem::path& chosen);

    bool Changed() const;
    // The record OK stores: Phone and Fax without the mask's trailing blanks (empty when left
    // in the empty mask form), and a change clears the default-file flag.
    TPersonalDetails Result() const;
    // The current personal file after OK, or after Cancel (only a written file counts then).
    const std::filesystem::path& FileAfterOk() const { return pending_; }
    const std::filesystem::path& FileAfterCancel() const { return written_; }

private:
    void Show(const TPersonalDetails& record);

    std::array<std::string, kPersonalFieldCount> baseline_;
    bool baselineDefault_ = true;
    std::filesystem::path pending_, written_;
};

} // namespace movra::views::base

#pragma once
// What the floating description window (TPosDes) reads of the position library. Required:
// the program implements it once over the position library (src/app); tests give a fake
// over files of their own. Positions are addressed by id.

#include <array>
#include <cstdint>
#include <string>

namespace movra::mainwindow::ui {

// The eight description options: code line, industry, alternate titles, preparation, mental
// demands, strength, date last updated, compressed description.
using TDesOptions = std::array<bool, 8>;

class TDesLibrary {
public:
    virtual ~TDesLibrary() = default;
    // The options the library keeps for the description.
    virtual TDesOptions DesOptions() const = 0;
    // RTF text of the description (at most 10,000 bytes): `shortForm` asks for the survey
    // overview only, `levels` adds the definition of levels after it.
    virtual std::string ReadLongDescription(std::uint16_t id, const TDesOptions& options,
                                            bool shortForm, bool levels) const = 0;
    // Whether the user's modified description file of the position exists.
    virtual bool DesModified(std::uint16_t id) const = 0;
    // The full name of the position's modified description file (which may not exist).
    virtual std::string DesFileName(std::uint16_t id) const = 0;
    // The maker's survey code of the position (the job number of the skills page).
    virtual std::int32_t SurveyCode(std::uint16_t id) const = 0;
};

} // namespace movra::mainwindow::ui

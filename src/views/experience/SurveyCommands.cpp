/*
 * Joins a view's position and an area to the survey statistics functions and hands back what a
 * survey window shows. The commands choose the area by one rule: the row's record when one is
 * passed, else the profile's city. The two statistics commands return empty at the first step that
 * yields nothing, so the salary is computed, or the template opened, after the statistics exist.
 * Position titles go out converted from Windows-1252 to UTF-8.
 */
#include "views/experience/SurveyCommands.h"

#include "base/NumberFormat.h"
#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"

namespace movra::views::experience {
namespace {

namespace rs = movra::refdata::survey;

// Returns at most `most` bytes from the start of the file; a longer file is cut there and the
// caller is not told.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file, std::size_t most) {
    movra::base::TMyFileStream in(file.string(), movra::base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(
        std::min<std::size_t>(static_cast<std::size_t>(in.Size()), most));
    // An empty vector may have a null data pointer, so a file of size 0 is returned without a
    // read.
    if (!bytes.empty())
        in.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

std::optional<rs::TReliabilityWindowText>
ReliabilityWindowOf(base::TBaseView& view, rs::TSurveyData& data, platform::TMessages& messages,
                    const rs::TSurveyProgress& progress,
                    const refdata::areas::TCityDataRec* rowArea) {
    if (view.NoData())
        return std::nullopt;
    auto& run = view.Run();
    const auto& city = rowArea ? *rowArea : run.Profile().Data.City;
    const auto r = rs::ReliabilityOf(data, run.AreaDBase(), city, view.ThePosition.Soc,
                                     rs::TReliabKind::Window, messages, progress);
    if (!r)
        return std::nullopt;
    // Must come before the total is read: the figure below is taken from the engine's current
    // state.
    view.InitCalcSalary();
    // The profile's engine takes the profile's area again; a row's figure is the one the view
    // has just prepared for that row.
    const double total = rowArea ? run.Engine().TotalSalaryAdjDefault()
                                 : run.EngineForProfile().TotalSalaryAdjDefault();
    return rs::ReliabilityWindowText(movra::base::Cp1252ToUtf8(view.PositionTitle()), *r,
                                     movra::base::FormatNumber(total, 0, 0, true),
                                     run.ProfileAreas().FullAreaName(city),
                                     run.ProfileAreas().CountryId(city), rowArea != nullptr);
}

std::optional<std::string> SurveyPopulationOf(base::TBaseView& view, rs::TSurveyData& data,
                                              const std::filesystem::path& templateFile,
                                              platform::TMessages& messages,
                                              const rs::TSurveyProgress& progress,
                                              const refdata::areas::TCityDataRec* rowArea) {
    if (view.NoData())
        return std::nullopt;
    auto& run = view.Run();
    const auto p =
        rs::SurveyPopulationOf(data, run.AreaDBase(), rowArea ? *rowArea : run.Profile().Data.City,
                               view.ThePosition.Soc, view.ThePosition.popPct, messages, progress);
    if (!p)
        return std::nullopt;
    // Opened after the population is known, so a missing template raises no error when there is
    // nothing to fill in. Text past 10000 bytes is dropped.
    const auto bytes = ReadFile(templateFile, 10000);
    return rs::FillPopulationTemplate(std::string(bytes.begin(), bytes.end()), p->population,
                                      movra::base::Cp1252ToUtf8(view.PositionTitle()),
                                      p->surveyAreaName);
}

std::optional<rs::TAvailableSurveys>
AvailableSurveysOf(base::TBaseView& view, const std::filesystem::path& svaFile,
                   platform::TMessages& messages, const refdata::areas::TCityDataRec* rowArea) {
    // There is no NoData test as in the other two commands: the list depends on the area and the
    // file, not on the view's position.
    auto& run = view.Run();
    const auto bytes = ReadFile(svaFile, std::size_t(1) << 31);
    return rs::AvailableSurveysOf(run.AreaDBase(), rowArea ? *rowArea : run.Profile().Data.City,
                                  bytes, svaFile.filename().string(), messages);
}

} // namespace movra::views::experience

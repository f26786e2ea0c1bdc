/*
 * Checks how plural occupation names become singular position titles in capitals, with alternate
 * titles where a name lists several jobs. It also checks that Fit keeps titles within 70
 * characters without leaving a loose word at the end.
 */
#include "SampleTitles.h"

#include <gtest/gtest.h>

namespace movra::datakit {
namespace {

TEST(SampleTitles, OccupationTitlesBecomeSingularPositionTitles) {
    struct Case {
        const char* occupation;
        const char* base;
        // Order counts, because the whole vector is compared.
        std::vector<std::string> alternates;
    };
    // Two joined jobs share a slash title and each becomes an alternate; in the list of three the
    // first is the base. Words after "of" stay plural, and "Helpers--" moves behind the trade. The
    // last case drops "WORKERS", since the title before it already takes exactly 70 characters.
    const std::vector<Case> cases = {
        {"Lawyers", "LAWYER", {}},
        {"Secretaries", "SECRETARY", {}},
        {"Coaches and Scouts", "COACH/SCOUT", {"COACH", "SCOUT"}},
        {"Accountants and Auditors", "ACCOUNTANT/AUDITOR", {"ACCOUNTANT", "AUDITOR"}},
        {"Civil Engineering Technologists and Technicians",
         "CIVIL ENGINEERING TECHNOLOGIST/TECHNICIAN",
         {"CIVIL ENGINEERING TECHNOLOGIST", "CIVIL ENGINEERING TECHNICIAN"}},
        {"Advertising and Promotions Managers", "ADVERTISING AND PROMOTIONS MANAGER", {}},
        {"Ship and Boat Captains and Operators", "SHIP AND BOAT CAPTAIN AND OPERATOR", {}},
        {"Cooks, Restaurant", "COOK, RESTAURANT", {}},
        {"Physicians, Pathologists", "PHYSICIAN, PATHOLOGIST", {}},
        {"Managers, All Other", "MANAGER, OTHER", {}},
        {"Mixing and Blending Machine Setters, Operators, and Tenders",
         "MIXING AND BLENDING MACHINE SETTER",
         {"MIXING AND BLENDING MACHINE OPERATOR", "MIXING AND BLENDING MACHINE TENDER"}},
        {"Meeting, Convention, and Event Planners", "MEETING, CONVENTION, AND EVENT PLANNER", {}},
        {"Camera Operators, Television, Video, and Film",
         "CAMERA OPERATOR, TELEVISION, VIDEO, AND FILM",
         {}},
        {"Floor Layers, Except Carpet, Wood, and Hard Tiles",
         "FLOOR LAYER, EXCEPT CARPET, WOOD, AND HARD TILES",
         {}},
        {"First-Line Supervisors of Retail Sales Workers",
         "FIRST-LINE SUPERVISOR OF RETAIL SALES WORKERS",
         {}},
        {"Helpers--Electricians", "ELECTRICIAN HELPER", {}},
        {"Police and Sheriff\xE2\x80\x99s Patrol Officers",
         "POLICE AND SHERIFF\xE2\x80\x99S PATROL OFFICER",
         {}},
        {"First-Line Supervisors of Landscaping, Lawn Service, and Groundskeeping Workers",
         "FIRST-LINE SUPERVISOR OF LANDSCAPING, LAWN SERVICE, AND GROUNDSKEEPING",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.occupation);
        const auto t = TitlesOf(c.occupation);
        EXPECT_EQ(t.base, c.base);
        EXPECT_EQ(t.alternates, c.alternates);
    }
}

TEST(SampleTitles, FitCutsAtAWordThatCanEndATitle) {
    EXPECT_EQ(Fit(std::string(70, 'A')), std::string(70, 'A'));
    // The input has 77 characters, and "RELAY," with its comma ends at character 71. Ending on
    // "AND" would leave the title hanging, so it goes back to "SUBSTATION", 59 characters, without
    // the comma.
    EXPECT_EQ(Fit("ELECTRICAL AND ELECTRONICS REPAIRER, POWERHOUSE, SUBSTATION, AND RELAY, EXTRA"),
              "ELECTRICAL AND ELECTRONICS REPAIRER, POWERHOUSE, SUBSTATION");
    // A single long word has no place to break, yet the limit still holds.
    EXPECT_LE(Fit(std::string(90, 'B')).size(), 70u);
}

} // namespace
} // namespace movra::datakit

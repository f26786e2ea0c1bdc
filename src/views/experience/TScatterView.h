#pragma once
// The scatter graph's behaviour on the "Salaries By Experience/Size" view: which dots are
// drawn and when, the "Show Dots"/"Hide Dots" and "Big Graph"/"Small Graph" buttons with their
// refusals, the legend, the hint of a dot and the "Survey Participants" list. The dots' seed
// comes from the clock at every drawing (ScatterSeed; tests fix it).

#include "refdata/survey/TSurveyData.h"
#include "views/experience/TIndivProfileView.h"
#include "views/experience/TScatterGraph.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::views::experience {

// The program-wide flags of the run (both off at start).
struct TScatterFlags {
    bool showDots = false;
    bool bigGraph = false;
};
TScatterFlags& ScatterFlags();

struct TScatterSeams {
    // The survey data package, initialised (the library found and the profile area's data
    // loaded), or null when it is not to be had. Empty: no dots.
    std::function<refdata::survey::TSurveyData*()> surveyData;
    // Whether the position has survey data for the profile's industry and area (the position
    // library's PosInAreaAndSic). Empty: the library is asked.
    std::function<bool(std::uint16_t positionId)> posInAreaAndSic;
};

inline constexpr const char* kNoIncentiveDots =
    "Dots not available on graph when there are no incentives.";
inline constexpr const char* kHybridRefusal = "This feature is not available for hybrid positions.";
inline constexpr const char* kExecutiveRefusal =
    "Dots and the big graph serve non-executive positions only.  For executive positions, "
    "Tolvane's executive compensation survey reports pay by organization size in detail.";
inline constexpr const char* kNoParticipants =
    "No survey participant data is currently available for the selected position, area and "
    "industry.";

class TScatterView {
public:
    TScatterView(TIndivProfileView& view, platform::TMessages& messages, TScatterSeams seams);

    // Steps of the drawing after the base curves are made: the dots of the view's graph.
    // `errorMes`: the refusals are shown (else they are quiet).
    void DrawDots(bool errorMes);

    const std::vector<TScatterDot>& Dots() const { return dots_; }
    int StatDotCount() const { return statDotCount_; }
    const std::vector<refdata::survey::TGraphPtRec>& Observations() const { return obs_; }
    bool DotsOKForSicAndArea() const { return dotsOk_; }
    bool ShowEmployerDataDots = true;

    // The buttons: their captions and whether they are shown.
    std::string DotsCaption() const { return ScatterFlags().showDots ? "Hide Dots" : "Show Dots"; }
    bool BigGraphVisible() const { return !ScatterFlags().bigGraph; }
    bool SmallGraphVisible() const { return ScatterFlags().bigGraph; }
    // Clicks; false when refused (the message has been shown) or when nothing changed.
    bool ToggleDots();
    bool ShowBigGraph(bool big);
    // A refresh: a position of xAxis 40 or more leaves big-graph mode.
    void PositionRefreshed();

    // The legend in big-graph mode: the curves and the dot kinds, statistical first.
    std::vector<std::string> CurveLegend() const;
    std::vector<int> LegendDotKinds() const;

    // The hint of the dot at index `i` of Dots(): an observation, or a statistical dot within
    // `nearPixels` of one (`pixelDistance` gives the distance of two dots on the screen).
    std::optional<std::vector<std::string>>
    HintOf(int i,
           const std::function<double(const TScatterDot&, const TScatterDot&)>& pixelDistance,
           double nearPixels = 5) const;

    // "Survey Participants": the observations loaded; nullopt after the message when none.
    struct TParticipants {
        std::string caption, topText, bottomText;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows; // by data date, descending
    };
    std::optional<TParticipants> SurveyParticipants();

    // Per pay period from annual.
    double PerPeriod(double annual) const;
    // The view's salary at experience t (GetSal of the view).
    double GetSal(double t, engine::TPercentileCalc pc, int pctIdx, bool periodAdj);

private:
    bool LoadEmployerData();
    bool Refused(bool errorMes);
    TIndivProfileView& view_;
    platform::TMessages& messages_;
    TScatterSeams seams_;
    std::vector<TScatterDot> dots_;
    std::vector<refdata::survey::TGraphPtRec> obs_;
    int statDotCount_ = 0;
    int lastPosId_ = -1;
    bool dotsOk_ = false;
    std::string obsArea_;
};

} // namespace movra::views::experience

/*
 * Assembles a run from its parts and connects them through references and callbacks. The
 * constructor opens the release data first, then makes the profile, and last the engine, because
 * later parts are built from references to earlier ones. Callbacks that reach other members hold
 * the context's own address, which stays valid because the class cannot be copied. Before asking
 * for figures, a caller changes the profile and calls EngineForProfile, which carries the values
 * over into the engine's inputs.
 */
#include "session/TRunContext.h"

#include "codec/ReleaseCheck.h"
#include "engine/TCalcSettings.h"
#include "posnar/Posnar.h"
#include "session/TRunHybridPositions.h"
#include "session/TRunLookups.h"

#include <algorithm>

namespace movra::session {

namespace rd = movra::refdata;

void CheckRelease(const TRunOptions& options) {
    codec::TReleaseCheckOptions o;
    o.recordFolder = options.releaseRecordFolder;
    codec::CheckRelease(options.dataFolder, o);
}

namespace {

// Makes no release check itself; both callers run CheckRelease first. SetVData is called before
// the handover so that they receive the database with its visible lists built.
std::unique_ptr<rd::areas::TAreaDBase> MakeAreaDatabase(const TRunOptions& options,
                                                        platform::TMessages& messages) {
    rd::areas::TAreaDBaseOptions o;
    o.messages = &messages;
    o.dataFolder = options.dataFolder;
    o.readSettings = options.readAreaSettings;
    o.searchSibling = options.searchSibling;
    o.cacheFolder = options.areaCacheFolder;
    o.waitBox = options.areaWaitBox;
    auto db = std::make_unique<rd::areas::TAreaDBase>(o);
    db->SetVData();
    return db;
}

// The profile's notices to the position library (TRunOptions::profileTellsLibrary).
void TellLibrary(rd::profile::TOrgHooks& hooks) {
    // The hooks capture nothing: their effects land in the process-wide library, so a second run
    // with this option on overwrites what the first one told it.
    hooks.sicAndState = [](const std::string& code, const std::string& parent) {
        TPosnarString codeText, parentText;
        posnar::ToPosnarString(code, codeText);
        posnar::ToPosnarString(parent, parentText);
        ::SetOrgSicAndState(codeText, parentText);
    };
    // The library's titles of industry positions carry the organization's industry.
    hooks.positionTitles = [](const std::string& description) {
        posnar::SetPositionTitles(description, "");
    };
    hooks.country = [](std::uint8_t country) { posnar::GetPosDataPointer()->country = country; };
    hooks.industryFilter = [] { return posnar::GetPosDataPointer()->industryFilter != 0; };
    hooks.setIndustryFilter = [](bool on) {
        posnar::GetPosDataPointer()->industryFilter = on ? 1 : 0;
    };
}

} // namespace

std::unique_ptr<rd::areas::TAreaDBase> OpenAreaDatabase(const TRunOptions& options,
                                                        platform::TMessages& messages) {
    CheckRelease(options);
    return MakeAreaDatabase(options, messages);
}

TRunContext::TRunContext(const TRunOptions& options, platform::TMessages& messages)
    : folder_(options.dataFolder) {
    const auto done = [&options](const char* step) {
        if (options.stepDone)
            options.stepDone(step);
    };
    CheckRelease(options);
    done("release manifest");
    positions_ =
        std::make_unique<TPositionLibrary>(folder_, options.positionLoad, options.editionText);
    done("position data");
    sic_ = std::make_unique<rd::industry::TSicFile>(folder_, messages);
    done("industry file");
    areas_ = MakeAreaDatabase(options, messages);
    if (!options.userAveragesFile.empty()) {
        userAves_ = &rd::areas::InstallUserAverages(*areas_,
                                                    {.file = options.userAveragesFile,
                                                     .dataDate = positions_->DataDate(),
                                                     .readOnly = options.userAveragesReadOnly},
                                                    messages);
    }
    done("area database");
    orgAreas_ = std::make_unique<rd::profile::TAreaDBaseOrgAreas>(*areas_);
    // The profile and the views mark an average whose member areas the database lost.
    if (userAves_ != nullptr)
        orgAreas_->averageLacksAreas = [this](const rd::areas::TCityDataRec& city) {
            // No null test is needed on userAves_, since this hook is set only when averages were
            // installed.
            return !userAves_->AllAreasExist(city);
        };
    org_ = std::make_unique<rd::profile::TOrgData>(*sic_, *orgAreas_, *positions_, messages);
    customVals_ = std::make_unique<rd::profile::TCustomVals>(*org_);
    // Done before the caller can load a profile, so that block 1 of the file has its owner by
    // then.
    customVals_->Register(*org_);
    done("profile");
    if (options.profileTellsLibrary)
        TellLibrary(org_->hooks);

    // The lookups, and later the hybrid positions, keep a reference to sources_ and not a copy.
    // That is why OpenHybrids can replace positionOfId after they are made and still have them use
    // the replacement.
    sources_.dataFolder = folder_;
    sources_.salaryFile = std::make_shared<engine::TSalaryFileReader>(folder_);
    sources_.positionOfId = [this](std::uint16_t id) { return positions_->Record(id); };
    lookups_ = std::make_unique<TRunLookups>(*areas_, *positions_, sources_);
    engine_ = std::make_unique<engine::TCalcSalary>(folder_, *lookups_, messages);
    if (userAves_ != nullptr)
        engine_->Seams.userAverageMembers = [this](const rd::areas::TCityDataRec& average) {
            std::vector<engine::TUsrDefCity> members;
            for (int i : userAves_->MemberAreas(average))
                members.push_back({areas_->cities.GetAreaName(i), i, *areas_->cities.Rec(i)});
            return members;
        };
    if (!options.hybridsFile.empty())
        OpenHybrids(options, messages);
    done("engine");
}

// Must run after engine_ and sources_ are set up, because it extends both. The list and the engine
// refer to each other: the list is given the engine, and the engine reaches the list through the
// two seams set here.
void TRunContext::OpenHybrids(const TRunOptions& options, platform::TMessages& messages) {
    hybridPositions_ = std::make_unique<TRunHybridPositions>(sources_, messages);
    engine::THybridHooks hooks;
    hooks.profileArea = [this] { return org_->Data.City; };
    hybrids_ = std::make_unique<engine::THybrids>(*engine_, *hybridPositions_, messages,
                                                  options.hybridsFile, std::move(hooks));
    engine_->Seams.hybridAllowed = [this](const engine::TAllPosDataRec& rec,
                                          const rd::areas::TCityDataRec& area) {
        return hybrids_->HybridOkInArea2(area, rec.name.Get());
    };
    engine_->Seams.hybridIncentiveAndTotal = [this](const std::string& name, float param,
                                                    float size, double& incentive, double& total) {
        hybrids_->IncentiveAndTotal(name, param, size, incentive, total);
    };
    // A hybrid this run did not register (the command line reads the file only) is still
    // found by its id.
    sources_.positionOfId = [this, inBlock = sources_.positionOfId](std::uint16_t id) {
        // inBlock is the lookup the constructor set, captured before this lambda replaces it;
        // calling sources_.positionOfId here instead would recurse without end. Id 900 goes
        // straight to inBlock, while 20003 is first sought in the hybrid list and falls through
        // when no hybrid has that ID.
        if (id >= posformat::kFirstHybridId)
            for (const auto& h : hybrids_->Data)
                if (h->ID == id) {
                    posformat::TPosDataRec rec{};
                    rec.name.Set(h->Name);
                    rec.baseName.Set(h->Name);
                    // The same -1 by which TPositionLibrary leaves hybrids out when it counts the
                    // block's positions.
                    rec.dot = -1;
                    rec.id = id;
                    return rec;
                }
        return inBlock(id);
    };
    sources_.hybridOfName = [this](std::string_view name, engine::TAllPosDataRec& rec) {
        const engine::THybridData* h = hybrids_->FindData(name);
        if (h)
            rec = h->AllPosDataRec();
        return h != nullptr;
    };
    // Loading waits until the seams and lookups above are in place. An exception is kept as text
    // and shown instead of leaving the constructor, so a bad hybrid file does not prevent the run
    // from being made.
    try {
        hybrids_->LoadFromFile(options.registerHybrids);
    } catch (const std::exception& e) {
        hybridsLoadError_ = e.what();
        messages.Error(hybridsLoadError_);
    }
}

// Defined here because the header only forward-declares TRunLookups and TRunHybridPositions, and
// unique_ptr needs the complete types to delete them. Members go in reverse order of declaration,
// so hybrids_ is destroyed before the engine and the engine before its lookups; keep that order
// when adding members.
TRunContext::~TRunContext() = default;

const engine::TCalcLookups& TRunContext::Lookups() const {
    return *lookups_;
}

engine::TBuildResult TRunContext::BuildPosRec(std::uint16_t id, engine::TAllPosDataRec& rec) const {
    return engine::BuildAllPosDataRec(sources_, id, rec);
}

double TRunContext::SizeMillions() const {
    return org_->Size(false) / 1e6;
}

void TRunContext::SetSizeMillions(double millions) {
    // Stored as given, without applying the range: 0.5 puts 500000 into the field, and for a
    // revenue SizeMillions() then reads back 1.
    const double v = millions * 1e6;
    switch (org_->SizeMeasure()) {
    case rd::profile::TSizeField::Assets:
        org_->Data.Assets = v;
        break;
    case rd::profile::TSizeField::FYBudget:
        org_->Data.FYBudget = v;
        break;
    case rd::profile::TSizeField::Revenue:
        org_->Data.Revenue = v;
        break;
    }
}

engine::TCalcSalary& TRunContext::EngineForProfile() {
    const rd::profile::TOrgCalcValues calc = org_->CalcValues();
    engine::TCalcProfile& p = engine_->Profile;
    p.industry = org_->Data.SicData;
    p.sizeMillions = SizeMillions();
    p.planDate = org_->PlanDate;
    p.inflatRates = rd::profile::Rates(org_->Data);
    p.salCalcType = engine::SalCalcTypeFromOrdinal(calc.SalCalcType);
    p.payPeriod = engine::PayPeriodFromOrdinal(calc.CurPayPeriod);
    p.dataDate = positions_->DataDate();
    // The engine takes indexes 1 to 9, so a profile value of 0 becomes 1 and 12 becomes 9.
    engine_->SetPercentileIndexes(std::clamp<int>(calc.LoPct, 1, 9),
                                  std::clamp<int>(calc.HiPct, 1, 9));
    return *engine_;
}

} // namespace movra::session

#pragma once
// The organization profile over a real area database built from the area fixture release,
// with the industry release and settings store of TOrgWorld.

#include "AreaReleaseFixture.h"
#include "OrgTestSupport.h"
#include "refdata/profile/OrgAreas.h"

namespace movra::refdata::test {

struct TOrgOverAreas {
    TOrgOverAreas() {
        test::WriteAreaRelease(areaDir.Path());
        Start();
    }
    // A program start: a fresh area database, industry file and profile over the same
    // settings store, releases and profile folder.
    void Start() {
        org.reset();
        areas.reset();
        world.sic =
            std::make_unique<industry::TSicFile>(world.release.Path(), platform::Messages());
        areas::TAreaDBaseOptions o;
        o.dataFolder = areaDir.Path();
        o.readSettings = false;
        o.searchSibling = false;
        db = std::make_unique<areas::TAreaDBase>(o);
        db->SetVData();
        areas = std::make_unique<profile::TAreaDBaseOrgAreas>(*db);
        org = std::make_unique<profile::TOrgData>(*world.sic, *areas, world.dataDate,
                                                  platform::Messages());
        org->hooks.sicAndState = [this](const std::string& code, const std::string& parent) {
            told = code + "|" + parent;
        };
    }
    TOrgWorld world; // settings store and industry release
    movra::test::TTempDir areaDir{"quintrel-areas"};
    std::unique_ptr<areas::TAreaDBase> db;
    std::unique_ptr<profile::TAreaDBaseOrgAreas> areas;
    std::unique_ptr<profile::TOrgData> org;
    std::string told;
};

} // namespace movra::refdata::test

#pragma once
// A fixture release whose positions carry description stretches, loaded quietly into a
// private block.

#include "PoslibTestSupport.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "posformat/DescriptionFile.h"
#include "poslib/TPosDatabase.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace movra::poslib::test {

struct TDesPosition {
    std::string title;
    std::int32_t dot;
    std::int32_t tolvane = 0; // 0: 1000 + place in the list
    unsigned country = 1;
    std::vector<std::uint8_t> stretch; // raw description bytes
    std::string c3 = "P1";
};

// Paragraphs each ended by byte 255, except those marked with a leading '#', ended by 254.
inline std::vector<std::uint8_t> Stretch(std::initializer_list<std::string> paragraphs) {
    std::vector<std::uint8_t> out;
    for (const std::string& p : paragraphs) {
        const bool overview = !p.empty() && p[0] == '#';
        for (char c : overview ? p.substr(1) : p)
            out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(overview ? posformat::kDesOverviewEnd : posformat::kDesParagraphEnd);
    }
    return out;
}

inline datakit::TReleaseData DescriptionRelease(const std::vector<TDesPosition>& positions) {
    std::vector<TPosition> plain;
    for (const auto& p : positions)
        plain.push_back({p.title, p.dot, 0, p.country});
    datakit::TReleaseData r = MakeRelease(plain);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& p = positions[i];
        if (p.tolvane != 0)
            r.positions.records[i].tolvane = p.tolvane;
        r.positions.records[i].c3 = p.c3;
        auto& sal = r.salaries.records[i];
        sal.desSeek = static_cast<std::int32_t>(r.descriptions.size());
        sal.desLen = static_cast<std::uint16_t>(p.stretch.size());
        r.descriptions.insert(r.descriptions.end(), p.stretch.begin(), p.stretch.end());
    }
    r.intlWords = {{"COLOR", "colour"}, {"ORGANIZATION", "organisation"}, {"LABOR", "labour"}};
    return r;
}

class TDescriptionFixture : public ::testing::Test {
protected:
    void Load(const std::vector<TDesPosition>& positions) {
        datakit::WriteRelease(DescriptionRelease(positions), data.Path());
        db.LoadMovraData(true, data.Str(), "");
    }

    TPrivateBlock block;
    TTempDir data;
    platform::TScriptedMessages messages;
    platform::TMessagesScope messagesScope{messages};
    TPosDatabase db{messages, block.name};
};

// Runs a host program of the build folder (out file first, then `args`) to its end, expects
// exit code 0 and returns what it wrote into `out`.
inline std::string RunProbe(const std::string& program, const std::filesystem::path& out,
                            const std::vector<std::string>& args) {
    platform::TProcess probe;
    std::vector<std::string> all{out.string()};
    all.insert(all.end(), args.begin(), args.end());
    probe.Start(std::string(MOVRA_BIN_DIR) + "/" + program, all);
    EXPECT_TRUE(probe.WaitForExit([] { return true; }));
    EXPECT_EQ(probe.ExitCode(), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace movra::poslib::test

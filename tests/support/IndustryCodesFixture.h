#pragma once
// A small industry release with both outlines and a crosswalk: the national record, the
// health services group and two hospitals, so every rule of the look-ups has a case.

#include "RefdataTestSupport.h"
#include "posformat/TextFiles.h"
#include "refdata/industry/IndustryFiles.h"

#include <string>
#include <vector>

namespace movra::refdata::test {

inline industry::TSicDataRecord HealthRecord(const std::string& sic, const std::string& des,
                                             const std::string& naics) {
    auto r = MakeRecord(sic, des);
    industry::SetField(r.naic, naics);
    return r;
}

// Records: 0 national, 1 8000, 2 8060, 3 8062, 4 8063.
inline void WriteHealthRelease(const TTempFolder& dir) {
    const std::vector<industry::TSicDataRecord> records = {
        HealthRecord("0000", "All Industries", "000000"),
        HealthRecord("8000", "Health Services", "621000"),
        HealthRecord("8060", "Hospitals", "622000"),
        HealthRecord("8062", "General Medical and Surgical Hospitals", "622110"),
        HealthRecord("8063", "Psychiatric Hospitals", "622210"),
    };
    industry::TSicIndexFile index;
    // Code order: the division node carries its first group's code, listed twice.
    index.primary = MakeIndex({{0, 0}, {8000, 1}, {8000, 1}, {8060, 2}, {8062, 3}, {8063, 4}});
    index.codeOutline = "All Industries\r\n"
                        "Services\r\n"
                        "\t8000 Health Services\r\n"
                        "\t\t8060 Hospitals\r\n"
                        "\t\t\t8062 General Medical and Surgical Hospitals\r\n"
                        "\t\t\t8063 Psychiatric Hospitals\r\n";
    // Name order: a letter node repeats its first industry's entry.
    index.byName = MakeIndex({{0, 0}, {8062, 3}, {8062, 3}, {8063, 4}, {8063, 4}});
    index.nameOutline = "All Industries\r\n"
                        "G\r\n"
                        "\tGeneral Medical and Surgical Hospitals (8062)\r\n"
                        "P\r\n"
                        "\tPsychiatric Hospitals (8063)\r\n";
    for (auto* table : {&index.primary, &index.byName})
        for (auto& e : *table)
            if (e.offset >= 0) {
                e.sec = e.code;
                e.naics = e.code == 8062 ? 622110 : e.code == 8063 ? 622210 : 0;
            }
    dir.Write(industry::kSicIndexFileName, industry::EncodeSicIndexFile(index));
    dir.Write(industry::kSicRecordFileName, industry::EncodeSicRecordFile(records));
    dir.Write(industry::kSicIntlFileName, industry::EncodeSicIntlFile({}));

    posformat::TIndustriesFile xw;
    xw.sections[0] = {{"0000", "000000", "000", "0000", "All Industries"},
                      {"8000", "860000", "E00", "8000", "Health Services"},
                      // 8060 is an industry without a line of its own
                      {"8062", "861000", "E22", "8062", "General Medical and Surgical Hospitals"},
                      {"8063", "861000", "F30", "8063", "Psychiatric Hospitals"}};
    xw.sections[1] = {{"622110", "8062", "8062", "E22", "General Medical and Surgical Hospitals"},
                      {"622210", "8063", "8063", "F30", "Psychiatric Hospitals"}};
    xw.sections[2] = {{"8062", "8062", "622110", "861000", "General Medical and Surgical"}};
    xw.sections[3] = {{"861000", "8062", "8062", "Hospital activities"},
                      {"990000", "0", "0000", "Extraterritorial organisations"}};
    xw.sections[4] = {{"E22", "8062", "622110", "Hospitals"}};
    dir.Write(posformat::kIndustriesFileName, posformat::EncodeIndustriesFile(xw));
}

} // namespace movra::refdata::test

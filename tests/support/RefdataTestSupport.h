#pragma once

#include "MovraTestSupport.h"
// Small industry releases for the tests: records made from a few fields, written with the
// same codecs the data kit uses, into a fresh folder per test.

#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/SicRecords.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace movra::refdata::test {

using movra::test::TTempFolder;

// A record whose executive curves all carry `pay` (so an overlay is easy to see).
inline industry::TSicDataRecord MakeRecord(const std::string& sic, const std::string& des,
                                           const std::string& pba = "0000",
                                           std::int32_t pay = 1000) {
    auto r = industry::ZeroSicRecord();
    industry::SetField(r.sic, sic);
    industry::SetField(r.pba, pba);
    industry::SetField(r.naic, "000000");
    industry::SetField(r.sec, sic);
    industry::SetField(r.ntee, "000");
    r.typ = 'R';
    r.des.Set(des);
    for (auto& half : r.execCompData.eqs)
        for (auto& c : half.cls)
            for (std::size_t p = 0; p < industry::kExecPoints; ++p)
                c.base.pay[p] = pay;
    return r;
}

inline std::int32_t BasePay(const industry::TSicDataRecord& r) {
    return r.execCompData.eqs[0].cls[0].base.pay[0];
}

// An index over `records` in the given order of (code, record number); the rest unused.
inline industry::TSicIndexTable
MakeIndex(const std::vector<std::pair<std::uint16_t, int>>& entries) {
    industry::TSicIndexTable t;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        t[i].code = entries[i].first;
        t[i].offset = entries[i].second < 0
                          ? -1
                          : entries[i].second * static_cast<std::int32_t>(industry::kSicRecordSize);
    }
    return t;
}

inline void WriteIndustryFiles(const TTempFolder& dir,
                               const std::vector<industry::TSicDataRecord>& records,
                               const industry::TSicIndexTable& primary,
                               const std::vector<industry::TSicIntlRecord>& overlay) {
    industry::TSicIndexFile index;
    index.primary = primary;
    index.byName = primary;
    index.codeOutline = "All Industries\r\n";
    index.nameOutline = "All Industries\r\n";
    dir.Write(industry::kSicIndexFileName, industry::EncodeSicIndexFile(index));
    dir.Write(industry::kSicRecordFileName, industry::EncodeSicRecordFile(records));
    dir.Write(industry::kSicIntlFileName, industry::EncodeSicIntlFile(overlay));
}

} // namespace movra::refdata::test

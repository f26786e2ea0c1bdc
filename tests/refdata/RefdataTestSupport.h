#pragma once

#include "MovraTestSupport.h"
// Small industry releases for the tests: records made from a few fields, written with the
// same codecs the data kit uses, into a fresh folder per test.

#include "refdata/IndustryFiles.h"
#include "refdata/SicRecords.h"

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
inline TSicDataRecord MakeRecord(const std::string& sic, const std::string& des,
                                 const std::string& pba = "0000", std::int32_t pay = 1000) {
    auto r = ZeroSicRecord();
    SetField(r.sic, sic);
    SetField(r.pba, pba);
    SetField(r.naic, "000000");
    SetField(r.sec, sic);
    SetField(r.ntee, "000");
    r.typ = 'R';
    r.des.Set(des);
    for (auto& half : r.execCompData.eqs)
        for (auto& c : half.cls)
            for (std::size_t p = 0; p < kExecPoints; ++p)
                c.base.pay[p] = pay;
    return r;
}

inline std::int32_t BasePay(const TSicDataRecord& r) {
    return r.execCompData.eqs[0].cls[0].base.pay[0];
}

// An index over `records` in the given order of (code, record number); the rest unused.
inline TSicIndexTable MakeIndex(const std::vector<std::pair<std::uint16_t, int>>& entries) {
    TSicIndexTable t;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        t[i].code = entries[i].first;
        t[i].offset = entries[i].second < 0
                          ? -1
                          : entries[i].second * static_cast<std::int32_t>(kSicRecordSize);
    }
    return t;
}

inline void WriteIndustryFiles(const TTempFolder& dir, const std::vector<TSicDataRecord>& records,
                               const TSicIndexTable& primary,
                               const std::vector<TSicIntlRecord>& overlay) {
    TSicIndexFile index;
    index.primary = primary;
    index.byName = primary;
    index.codeOutline = "All Industries\r\n";
    index.nameOutline = "All Industries\r\n";
    dir.Write(kSicIndexFileName, EncodeSicIndexFile(index));
    dir.Write(kSicRecordFileName, EncodeSicRecordFile(records));
    dir.Write(kSicIntlFileName, EncodeSicIntlFile(overlay));
}

} // namespace movra::refdata::test

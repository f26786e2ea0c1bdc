/*
 * Encodes a short list of industries into the index, record and overlay files that the industry
 * code reads, tying each index entry to its record by byte offset.
 */
#pragma once
// Shared pieces of the position library's dialog tests: the widget helpers and a small
// industry data release.

#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/SicRecords.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace movra::poslib::test {

using movra::test::Child;
using movra::test::DialogApp;
using movra::test::WhenModal;

// The code must be digits with a value that fits in 16 bits, and there may be no more numbers than
// the record's tolvaneNums array holds, since they are copied without a check.
struct TIndustry {
    std::string sic;
    std::string description;
    std::vector<std::uint16_t> tolvaneNums;
};

// The three industry files (index, records, an empty overlay) holding `industries` in order.
inline void WriteIndustries(const movra::test::TTempDir& dir,
                            const std::vector<TIndustry>& industries) {
    using namespace refdata::industry;
    std::vector<TSicDataRecord> records;
    TSicIndexFile index;
    for (std::size_t i = 0; i < industries.size(); ++i) {
        // Starting from a zeroed record leaves the unused tolvaneNums at 0.
        auto r = ZeroSicRecord();
        SetField(r.sic, industries[i].sic);
        SetField(r.pba, "0000");
        SetField(r.naic, "000000");
        SetField(r.sec, industries[i].sic);
        SetField(r.ntee, "000");
        r.typ = 'R';
        r.des.Set(industries[i].description);
        for (std::size_t k = 0; k < industries[i].tolvaneNums.size(); ++k)
            r.tolvaneNums[k] = industries[i].tolvaneNums[k];
        records.push_back(r);
        // The index holds the code as a number, so leading zeros disappear: "0800" becomes 800.
        // The record keeps the text.
        index.primary[i].code = static_cast<std::uint16_t>(std::stoi(industries[i].sic));
        // Records have a fixed size and are written in the same order, so the third one starts at
        // 2 * kSicRecordSize.
        index.primary[i].offset = static_cast<std::int32_t>(i * kSicRecordSize);
    }
    // The list by name is a copy of the list by code, so both follow the caller's order.
    index.byName = index.primary;
    index.codeOutline = "All Industries\r\n";
    index.nameOutline = "All Industries\r\n";
    dir.Write(kSicIndexFileName, EncodeSicIndexFile(index));
    dir.Write(kSicRecordFileName, EncodeSicRecordFile(records));
    dir.Write(kSicIntlFileName, EncodeSicIntlFile({}));
}

} // namespace movra::poslib::test

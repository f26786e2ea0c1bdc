#pragma once
// Shared pieces of the position library's dialog tests: the Qt application, widget lookup,
// running a modal dialog with actions once it shows, and a small industry data release.

#include "MovraTestSupport.h"
#include "refdata/IndustryFiles.h"
#include "refdata/SicRecords.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace movra::poslib::test {

inline QApplication& DialogApp() {
    static int argc = 1;
    static char arg0[] = "movrawin";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

template <typename W> W* Child(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs `open` (which shows a modal dialog and returns when it closes) and does `actions` on
// the modal dialog once it shows; a dialog still open after them is rejected.
inline void WhenModal(const std::function<void(QDialog*)>& actions) {
    QTimer::singleShot(0, [actions] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        actions(dialog);
        QCoreApplication::processEvents();
        if (dialog->isVisible())
            dialog->reject();
    });
}

// The sic text must start with digits, since std::stoi throws otherwise.
struct TIndustry {
    std::string sic;
    std::string description;
    std::vector<std::uint16_t> tolvaneNums;
};

// The three industry files (index, records, an empty overlay) holding `industries` in order.
inline void WriteIndustries(const movra::test::TTempDir& dir,
                            const std::vector<TIndustry>& industries) {
    using namespace refdata;
    std::vector<TSicDataRecord> records;
    TSicIndexFile index;
    for (std::size_t i = 0; i < industries.size(); ++i) {
        auto r = ZeroSicRecord();
        SetField(r.sic, industries[i].sic);
        SetField(r.pba, "0000");
        SetField(r.naic, "000000");
        SetField(r.sec, industries[i].sic);
        SetField(r.ntee, "000");
        r.typ = 'R';
        r.des.Set(industries[i].description);
        // The list must fit the record's table; entries past its end keep what ZeroSicRecord gave
        // them.
        for (std::size_t k = 0; k < industries[i].tolvaneNums.size(); ++k)
            r.tolvaneNums[k] = industries[i].tolvaneNums[k];
        records.push_back(r);
        // "0100" is stored as the number 100.
        index.primary[i].code = static_cast<std::uint16_t>(std::stoi(industries[i].sic));
        // Offsets follow the order of the records: the third industry starts at 2 *
        // kSicRecordSize.
        index.primary[i].offset = static_cast<std::int32_t>(i * kSicRecordSize);
    }
    // The name index keeps the order given, so it is in name order only if the caller's list is.
    index.byName = index.primary;
    index.codeOutline = "All Industries\r\n";
    index.nameOutline = "All Industries\r\n";
    dir.Write(kSicIndexFileName, EncodeSicIndexFile(index));
    dir.Write(kSicRecordFileName, EncodeSicRecordFile(records));
    dir.Write(kSicIntlFileName, EncodeSicIntlFile({}));
}

} // namespace movra::poslib::test

// The rules of "Personalize Report" without widgets: what a change is (a loaded or saved
// record is none), the default-file flag OK stores, the current personal file after OK and
// Cancel, the empty phone masks, and the default file missing from the program folder.
#include "MovraTestSupport.h"
#include "base/MyExceptions.h"
#include "views/base/TPersonalFile.h"
#include "views/base/TPersonalizeModel.h"

#include <gtest/gtest.h>

namespace movra::views::base {
namespace {

namespace fs = std::filesystem;

TPersonalDetails Sample() {
    TPersonalDetails d;
    d.fields = {"Ann", "Lee",   "Analyst",        "Acme Works", "1 Main St",      "Dayton",
                "OH",  "45402", "(937) 555-0100", "",           "ann@example.com"};
    d.defaultFile = false;
    return d;
}

TEST(PersonalizeModel, OpensWithMasksAndStoresEmptyMasksEmpty) {
    TPersonalDetails start; // the default file at program start: every field empty
    TPersonalizeModel m(start, "TOLVANE.PRF");
    EXPECT_EQ(m.fields[kPersonalPhoneField], kEmptyPhoneMask);
    EXPECT_EQ(m.fields[kPersonalFaxField], kEmptyPhoneMask);
    EXPECT_FALSE(m.Changed());
    const TPersonalDetails kept = m.Result();
    EXPECT_EQ(kept.fields, start.fields); // masks left empty are not stored as "(   )    -"
    EXPECT_TRUE(kept.defaultFile);
    EXPECT_EQ(m.FileAfterOk(), "TOLVANE.PRF");

    m.fields[0] = "Ann";
    EXPECT_TRUE(m.Changed());
    EXPECT_FALSE(m.Result().defaultFile);
}

TEST(PersonalizeModel, ClearAllIsAChangeOnlyWhenSomethingWasFilled) {
    TPersonalizeModel empty(TPersonalDetails{}, "");
    empty.ClearAll();
    EXPECT_FALSE(empty.Changed());

    TPersonalizeModel m(Sample(), "/x/mine.prf");
    m.ClearAll();
    EXPECT_TRUE(m.Changed());
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        EXPECT_EQ(m.fields[i], PersonalFieldMasked(i) ? kEmptyPhoneMask : "") << i;
    EXPECT_EQ(m.Result().fields, TPersonalDetails{}.fields);
}

TEST(PersonalizeModel, LoadingReplacesTheFieldsAndIsNoChange) {
    test::TTempDir dir;
    TPersonalDetails other = Sample();
    other.fields[0] = "Bo";
    other.fields[kPersonalFaxField] = "555";
    fs::path written;
    ASSERT_TRUE(SavePersonalFile(dir.Path() / "other.prf", other, written));
    ASSERT_TRUE(SavePersonalFile(dir.Path() / "TOLVANE`.PRF", Sample(), written));
    dir.Write("bad.prf", "short");

    TPersonalizeModel m(TPersonalDetails{}, "TOLVANE.PRF");
    m.fields[1] = "typed";
    m.Load(dir.Path() / "other.prf");
    EXPECT_EQ(m.fields[0], "Bo");
    EXPECT_EQ(m.fields[kPersonalFaxField], kEmptyPhoneMask); // too short for the mask
    EXPECT_FALSE(m.Changed());
    EXPECT_FALSE(m.Result().defaultFile);
    EXPECT_EQ(m.FileAfterOk(), dir.Path() / "other.prf");
    EXPECT_EQ(m.FileAfterCancel(), "TOLVANE.PRF"); // a load counts only with OK

    EXPECT_THROW(m.Load(dir.Path() / "bad.prf"), movra::base::EMyException);
    EXPECT_EQ(m.fields[0], "Bo");
    EXPECT_EQ(m.FileAfterOk(), dir.Path() / "other.prf");

    m.LoadDefault(dir.Path());
    EXPECT_EQ(m.fields[0], "Ann");
    EXPECT_TRUE(m.Result().defaultFile);
    EXPECT_EQ(m.FileAfterOk(), dir.Path() / "TOLVANE.PRF");
}

TEST(PersonalizeModel, DefaultWithoutTheFileIsTheEmptyDefaultRecord) {
    test::TTempDir dir;
    TPersonalizeModel m(Sample(), "/x/mine.prf");
    m.LoadDefault(dir.Path());
    const TPersonalDetails r = m.Result();
    EXPECT_EQ(r.fields, TPersonalDetails{}.fields);
    EXPECT_TRUE(r.defaultFile);
    EXPECT_EQ(m.FileAfterOk(), dir.Path() / "TOLVANE.PRF");
}

TEST(PersonalizeModel, SavingMakesTheFileCurrentEvenOnCancel) {
    test::TTempDir dir;
    TPersonalizeModel m(TPersonalDetails{}, "TOLVANE.PRF");
    m.fields[0] = "Ann";
    for (const char* name : {"TOLVANE.PRF", "Tolvane.prf"}) {
        EXPECT_FALSE(m.Save(dir.Path() / name)) << name;
        EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    }
    EXPECT_TRUE(m.Changed());
    EXPECT_EQ(m.FileAfterCancel(), "TOLVANE.PRF");

    ASSERT_TRUE(m.Save(dir.Path() / "mine.prf"));
    EXPECT_FALSE(m.Changed());
    EXPECT_EQ(m.FileAfterOk(), dir.Path() / "mine.prf");
    EXPECT_EQ(m.FileAfterCancel(), dir.Path() / "mine.prf");
    const TPersonalDetails back = LoadPersonalFile(dir.Path() / "mine.prf");
    EXPECT_EQ(back.fields[0], "Ann");
    EXPECT_EQ(back.fields[kPersonalPhoneField], ""); // the empty mask is written empty
}

} // namespace
} // namespace movra::views::base

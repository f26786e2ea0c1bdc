/*
 * Registers loaders and savers in named slots and checks that the slots, not the order of
 * registration, decide when they run. Loaders only note their names in a list; savers write to the
 * registry, which is then opened again to see which values arrived. A saver that returns false
 * ends the saving, and that result is passed on to the caller.
 */
#include "base/TSettingsLists.h"

#include "TempSettings.h"
#include "base/MyExceptions.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

using namespace movra;
using namespace movra::base;

// Within one slot the order of registration does count: "personal" was added before "personal-2"
// and runs before it.
TEST(TSettingsLists, LoadersRunInSlotOrderWhateverTheRegistrationOrder) {
    test::TTempSettings settings;
    TSettingsLists lists;
    std::vector<std::string> ran;
    lists.AddLoader(TLoaderSlot::MainWindow, [&](auto&) { ran.push_back("window"); });
    lists.AddLoader(TLoaderSlot::PersonalFile, [&](auto&) { ran.push_back("personal"); });
    lists.AddLoader(TLoaderSlot::OrgProfile, [&](auto&) { ran.push_back("profile"); });
    lists.AddLoader(TLoaderSlot::HybridJobs, [&](auto&) { ran.push_back("hybrids"); });
    lists.AddLoader(TLoaderSlot::PersonalFile, [&](auto&) { ran.push_back("personal-2"); });
    lists.LoadSettings();
    EXPECT_EQ(ran,
              (std::vector<std::string>{"hybrids", "profile", "personal", "personal-2", "window"}));
}

// Cancel in the profile's save question keeps the program open: the savers before it have
// written their values, the ones after it have not run.
TEST(TSettingsLists, CancelStopsTheLaterSavers) {
    test::TTempSettings settings;
    TSettingsLists lists;
    // The first number of the pair is expected back as SalCalcType and the second as CurPayPeriod,
    // so swapping them would fail the checks for 1 and 4.
    lists.CalcOrdinals = [] { return std::pair<std::uint8_t, std::uint8_t>{1, 4}; };
    auto writer = [](const char* name) {
        // The name is captured by value because the returned lambda runs long after writer has
        // returned; a reference to the parameter would dangle.
        return [name](platform::TRegistry& reg) {
            reg.WriteString(name, "written");
            return true;
        };
    };
    // The three savers that must not run are registered first, so running them in order of
    // registration would write their values and fail the test.
    lists.AddSaver(TSaverSlot::MainWindow, writer("View Org/Graph"));
    lists.AddSaver(TSaverSlot::CustomTable, writer("Custom Table"));
    lists.AddSaver(TSaverSlot::AreaDatabase, writer("Lomba Dir"));
    lists.AddSaver(TSaverSlot::LastFile, [](platform::TRegistry& reg) {
        reg.WriteString("Last File", "/tmp/x.ZUL"); // written in every case
        return false;                               // the user answered Cancel
    });
    lists.AddSaver(TSaverSlot::IndivPosition, writer("Indiv Position"));
    lists.AddSaver(TSaverSlot::PersonalFile, writer("Personal File"));

    EXPECT_FALSE(lists.SaveSettings());

    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
    // Both numbers are in the store even though saving was cancelled, so a cancel does not undo or
    // hold back these two.
    EXPECT_EQ(reg.ReadByte("SalCalcType"), 1);
    EXPECT_EQ(reg.ReadByte("CurPayPeriod"), 4);
    for (const char* written : {"Personal File", "Indiv Position", "Last File"})
        EXPECT_TRUE(reg.ValueExists(written)) << written;
    for (const char* notWritten : {"Custom Table", "Lomba Dir", "View Org/Graph"})
        EXPECT_FALSE(reg.ValueExists(notWritten)) << notWritten;
}

TEST(TSettingsLists, UnwritableStoreIsReportedAsARegistryError) {
    test::TTempSettings settings;
    // A folder where the store file should be makes the key impossible to open.
    std::filesystem::create_directories(settings.Root() / "user" / "registry.ini");
    // No loader is registered, so the error has to come from opening the store itself.
    TSettingsLists lists;
    try {
        lists.LoadSettings();
        // FAIL records the failure and returns from the test, so a missing exception is not
        // mistaken for the expected one.
        FAIL() << "no error";
    } catch (const EMyException& e) {
        EXPECT_STREQ(e.what(), "Error reading system registry.");
    }
}

// Libraries opened when first needed: a function found is the library's own, and a library or
// function that is not there says which.
#include "platform/TDynamicLibrary.h"

#include <gtest/gtest.h>

namespace movra::platform {
namespace {

TEST(TDynamicLibrary, FindsFunctionsAndNamesWhatIsMissing) {
    TDynamicLibrary libm("libm.so.6");
    double (*cbrt)(double) = nullptr;
    libm.Bind("cbrt", cbrt);
    ASSERT_TRUE(libm.Ok()) << libm.Error();
    ASSERT_NE(cbrt, nullptr);
    EXPECT_DOUBLE_EQ(cbrt(27.0), 3.0);

    void (*none)() = nullptr;
    libm.Bind("no_such_function_here", none);
    EXPECT_FALSE(libm.Ok());
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(libm.Error(), "The library libm.so.6 has no function no_such_function_here.");

    TDynamicLibrary missing("libmovra-not-installed.so.9");
    missing.Bind("anything", none);
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(
        missing.Error().rfind("The library libmovra-not-installed.so.9 could not be loaded: ", 0),
        0u)
        << missing.Error();
}

} // namespace
} // namespace movra::platform

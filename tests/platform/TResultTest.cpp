#include "platform/TResult.h"

#include "platform/Folders.h"
#include "platform/MovraError.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace movra::platform {
namespace {

// The error of a failed result is the exception the operation would have thrown: OrThrow()
// raises it with its own class, and the value is there only for a success.
TEST(TResult, HoldsTheValueOrTheErrorWithItsClass) {
    const auto folder = [](bool fail) {
        return Catching<EMovraError>([&] {
            if (fail)
                throw EFolderError("Cannot create the folder /x");
            return std::string("/home/u/");
        });
    };
    const TResult<std::string> ok = folder(false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, "/home/u/");
    EXPECT_EQ(ok->size(), 8u);
    EXPECT_EQ(ok.Error(), nullptr);
    EXPECT_EQ(ok.ErrorText(), "");

    const TResult<std::string> failed = folder(true);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.ErrorText(), "Cannot create the folder /x");
    EXPECT_THROW(failed.OrThrow(), EFolderError);
    int seen = 0;
    failed.IfFailed([&](const std::exception& e) {
        ++seen;
        EXPECT_NE(dynamic_cast<const EFolderError*>(&e), nullptr);
    });
    ok.IfFailed([&](const std::exception&) { ++seen; });
    EXPECT_EQ(seen, 1);
}

TEST(TResult, CatchingTakesOnlyTheNamedErrors) {
    const auto voidOk = Catching<EFolderError>([] {});
    EXPECT_TRUE(voidOk);
    EXPECT_NO_THROW(voidOk.OrThrow());

    const auto failed = Catching<EFolderError>([] { throw EFolderError("gone"); });
    EXPECT_FALSE(failed);
    EXPECT_THROW(failed.OrThrow(), EFolderError);

    // A broken contract is no ordinary failure: it passes on.
    EXPECT_THROW(Catching<EMovraError>([]() -> int { throw std::invalid_argument("bad"); }),
                 std::invalid_argument);
}

TEST(TResult, MoveOnlyValuesMoveOut) {
    TResult<std::unique_ptr<int>> r(std::make_unique<int>(7));
    std::unique_ptr<int> taken = std::move(r).OrThrow();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
}

} // namespace
} // namespace movra::platform

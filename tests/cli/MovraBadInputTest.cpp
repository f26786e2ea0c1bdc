// `movra price` over what users and damaged files give it, run as a process over the sample
// release: profiles it must read without writing and may not price as something else, and
// batch files of any bytes and any length.
#include "MovraRun.h"

#include <gtest/gtest.h>
#include <string>

namespace movra::cli {
namespace {

using test::RunMovra;
using test::TRun;

TEST(MovraBadInput, EchoedTextCannotDriveTheTerminal) {
    const TRun r = RunMovra({"price", "--position", "\x1B]0;owned\x07\x1B[2J\rACCOUNTANT\xC2\x9B"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "movra: Unknown position: \"\\x1b]0;owned\\x07\\x1b[2J\\x0dACCOUNTANT\\u009b\"\n");
}

} // namespace
} // namespace movra::cli

/*
 * Feeds exceptions to the application's error handler and to the classifier that sorts them into
 * ignored, plain, halt and detailed failures. A scripted message object records the plain texts
 * and a callback collects the detailed reports, so a test can tell which way an error went. Halts
 * take a third way: they set a flag and call a hook, if one is set, without showing anything.
 */
#include "base/TAppHandler.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"

#include <gtest/gtest.h>

using namespace movra;
using namespace movra::base;

// Four errors go in and three come out: the abort leaves no trace, two texts reach the script, and
// only the last one reaches DetailBox.
TEST(TAppHandler, ExpectedErrorsShowTheirTextAloneOthersTheDetailBox) {
    platform::TScriptedMessages script;
    TAppHandler handler("Quintrel", script);
    std::vector<TErrorReport> details;
    handler.DetailBox = [&](const TErrorReport& r) { details.push_back(r); };

    handler.HandlerProc(std::make_exception_ptr(EAbort()));
    handler.HandlerProc(std::make_exception_ptr(EMyException("Invalid MOVRA.CNT file.")));
    // The leading "#>" marks a runtime_error as expected. It is cut off before the text is shown,
    // so the user sees "Position not found."
    handler.HandlerProc(std::make_exception_ptr(std::runtime_error("#>Position not found.")));
    handler.HandlerProc(std::make_exception_ptr(std::runtime_error("bad\tthing\nhappened")));

    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>{"Invalid MOVRA.CNT file.", "Position not found."}));
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].caption, "Error in Quintrel");
    // The message keeps its tab and line break; only the copy in the first detail line has them
    // turned into blanks, which keeps that line in one piece.
    EXPECT_EQ(details[0].message, "bad\tthing\nhappened");
    ASSERT_EQ(details[0].detailLines.size(), 3u);
    EXPECT_NE(details[0].detailLines[0].find("std::runtime_error"), std::string::npos);
    EXPECT_NE(details[0].detailLines[0].find("bad thing happened"),
              std::string::npos); // controls blanked
    EXPECT_EQ(details[0].detailLines[1], "");
    EXPECT_TRUE(details[0].detailLines[2].starts_with("Error: "));
}

namespace {

// A halt raised by some other part of the program, as the salary engine's is.
class EPartHalt : public EHalt {
public:
    using EHalt::EHalt;
};

// Not derived from std::exception, so there is no what() to read and the report falls back to
// "Unknown error".
struct ThrownInt {};

} // namespace

// The order of the rules shows in the "derived halt" row: a class derived from EHalt counts as a
// halt, and its "#>" stays in the message, although the same mark makes a runtime_error plain and
// is removed there.
TEST(ClassifyException, SortsEachKindOfFailure) {
    using K = TErrorReport::TKind;
    struct Case {
        const char* name;
        std::exception_ptr error;
        K kind;
        std::string message;
    } cases[] = {
        {"none", nullptr, K::Ignored, ""},
        {"abort", std::make_exception_ptr(EAbort()), K::Ignored, ""},
        {"expected", std::make_exception_ptr(EMyException("Invalid MOVRA.CNT file.")), K::Plain,
         "Invalid MOVRA.CNT file."},
        {"marked", std::make_exception_ptr(std::runtime_error("#>Position not found.")), K::Plain,
         "Position not found."},
        {"halt", std::make_exception_ptr(EHalt("movrawin.geo cannot be found.")), K::Halt,
         "movrawin.geo cannot be found."},
        {"derived halt", std::make_exception_ptr(EPartHalt("#>damaged")), K::Halt, "#>damaged"},
        {"other", std::make_exception_ptr(std::logic_error("boom")), K::Detailed, "boom"},
        // The system's own errors that are no EMyException keep the detail box.
        {"platform error", std::make_exception_ptr(platform::EFolderError("no folder")),
         K::Detailed, "no folder"},
        {"stream error", std::make_exception_ptr(EReadError("Error reading from the file: x")),
         K::Detailed, "Error reading from the file: x"},
        {"not an exception", std::make_exception_ptr(ThrownInt{}), K::Detailed, "Unknown error"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, since all rows share the same three checks.
        SCOPED_TRACE(c.name);
        const TErrorReport r = ClassifyException(c.error, 0, "Quintrel", "movrawin");
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.message, c.message);
        // Detail lines are filled for the detailed kind alone; the other kinds must leave them
        // empty.
        EXPECT_EQ(r.detailLines.empty(), c.kind != K::Detailed);
    }
}

TEST(ClassifyException, TheDetailBoxNamesTheErrorsOwnClass) {
    const TErrorReport r = ClassifyException(
        std::make_exception_ptr(platform::EFolderError("no folder")), 0, "Quintrel", "movrawin");
    ASSERT_FALSE(r.detailLines.empty());
    // The full name with its namespaces is expected, so the class is that of the object thrown and
    // not of a base it might be caught as.
    EXPECT_NE(r.detailLines[0].find("movra::platform::EFolderError"), std::string::npos)
        << r.detailLines[0];
}

TEST(TAppHandler, AHaltShowsNothingMoreAndEndsThroughItsHook) {
    platform::TScriptedMessages script;
    TAppHandler handler("Quintrel", script);
    int details = 0, halts = 0;
    handler.DetailBox = [&](const TErrorReport&) { ++details; };

    // OnHalt is still empty here, so the handler has to test it before calling; an empty
    // std::function would throw.
    handler.HandlerProc(std::make_exception_ptr(EHalt("no hook yet")));
    EXPECT_TRUE(handler.Halted()); // noted for a caller outside the event loop

    handler.OnHalt = [&] { ++halts; };
    handler.HandlerProc(std::make_exception_ptr(EPartHalt("MovraWin.int cannot be read")));
    // The count is 1, not 2: setting the hook later does not replay the halt that came before it.
    EXPECT_EQ(halts, 1);
    EXPECT_EQ(details, 0);
    EXPECT_TRUE(script.Texts().empty());
}

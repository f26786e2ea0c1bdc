/*
 * Drives the application's exception handler with four exceptions and checks where each one ends
 * up. Scripted messages collect the texts shown plainly, while a replaced DetailBox callback
 * collects the full reports.
 */
#include "shell/TAppHandler.h"

#include "platform/TMessages.h"
#include "shell/fileio/MyExceptions.h"

#include <gtest/gtest.h>

using namespace movra;
using namespace movra::shell;

TEST(TAppHandler, ExpectedErrorsShowTheirTextAloneOthersTheDetailBox) {
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    TAppHandler handler("Quintrel");
    std::vector<TErrorReport> details;
    handler.DetailBox = [&](const TErrorReport& r) { details.push_back(r); };

    // EAbort must leave no trace: neither list checked below has an entry for it.
    handler.HandlerProc(std::make_exception_ptr(EAbort()));
    handler.HandlerProc(std::make_exception_ptr(EMyException("Invalid MOVRA.CNT file.")));
    // The leading "#>" turns an ordinary runtime_error into an expected one, and the text is shown
    // without it.
    handler.HandlerProc(std::make_exception_ptr(std::runtime_error("#>Position not found.")));
    handler.HandlerProc(std::make_exception_ptr(std::runtime_error("bad\tthing\nhappened")));

    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>{"Invalid MOVRA.CNT file.", "Position not found."}));
    // ASSERT stops the test here, because the lines below index into the vector.
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].caption, "Error in Quintrel");
    EXPECT_EQ(details[0].message, "bad\tthing\nhappened");
    ASSERT_EQ(details[0].detailLines.size(), 3u);
    EXPECT_NE(details[0].detailLines[0].find("std::runtime_error"), std::string::npos);
    EXPECT_NE(details[0].detailLines[0].find("bad thing happened"),
              std::string::npos); // controls blanked
    EXPECT_EQ(details[0].detailLines[1], "");
    EXPECT_TRUE(details[0].detailLines[2].starts_with("Error: "));
}

/*
 * Checks the text rules behind outgoing mail: size captions, export names, address lists and
 * header text. Each test stands alone and calls the rules directly, with no server or dialog.
 * Where a test loops over inputs, SCOPED_TRACE puts the current one into a failure report, so a
 * new case is just another row. Refused input must surface as EMailError; the other rules hand
 * back a value.
 */
#include "mail/MailRules.h"

#include <gtest/gtest.h>

namespace movra::mail {
namespace {

TEST(MailRules, AttachmentCaptionRoundsDownAndGroupsThousands) {
    // The third row is 1,540,000 bytes; divided by 1024 that is 1503.9, and the fraction is cut,
    // giving 1,503.
    struct TCase {
        bool exportMode;
        std::uint64_t bytes;
        const char* caption;
    } cases[] = {
        {false, 0, "Attachments (0 kb)"},
        {false, 1023, "Attachments (0 kb)"},
        {false, 1'536'000 + 4'000, "Attachments (1,503 kb)"},
        {true, 1024, "Exports (1 kb)"},
        {false, 1024ull * 1'234'567, "Attachments (1,234,567 kb)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(AttachmentCaption(c.exportMode, c.bytes), c.caption);
    }
}

TEST(MailRules, ExportNameReplacesEverySlash) {
    EXPECT_EQ(ExportFileName("Salaries By Experience/Size"), "Salaries By Experience-Size");
    EXPECT_EQ(ExportFileName("a/b/c"), "a-b-c");
}

TEST(MailRules, MakersAddressJoinsAndLeavesTheToField) {
    const std::string m = "dm@maker.example";
    // Adding an address that is already listed must not double it, and removing an absent one
    // changes nothing. Removal takes one separator along, whether the address stood first or last.
    struct TCase {
        const char* to;
        bool add;
        const char* after;
    } cases[] = {
        {"", true, "dm@maker.example"},
        {"me@x.example", true, "me@x.example; dm@maker.example"},
        {"me@x.example; dm@maker.example", true, "me@x.example; dm@maker.example"},
        {"me@x.example; dm@maker.example", false, "me@x.example"},
        {"dm@maker.example; me@x.example", false, "me@x.example"},
        {"dm@maker.example", false, ""},
        {"me@x.example", false, "me@x.example"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to) + (c.add ? " +" : " -"));
        EXPECT_EQ(ToggleAddress(c.to, m, c.add), c.after);
    }
}

TEST(MailRules, FixedDocumentsAreKeptByTheirOwnName) {
    EXPECT_TRUE(IsFixedDocument("/opt/q/ZuMethodUS.pdf"));
    EXPECT_TRUE(IsFixedDocument("AboutTolvane.pdf"));
    EXPECT_TRUE(IsFixedDocument("x/Disclaimer.PDF"));
    // A Zu prefix alone does not make a document fixed: ZuMethodUS.pdf is, this report is not.
    EXPECT_FALSE(IsFixedDocument("/home/u/methods/ZuIndividualProfile.pdf"));
    EXPECT_FALSE(IsFixedDocument("PositionDescription.pdf"));
}

TEST(MailRules, AddressListsAreSplitAndBadOnesNamed) {
    // Both separators work in one list, a display name is dropped in favour of the address in
    // angle brackets, and the empty entries after the last semicolon vanish.
    EXPECT_EQ(SplitAddresses("To", " a@b.example ; Carl Doe <c@d.example>,e@f.example;; "),
              (std::vector<std::string>{"a@b.example", "c@d.example", "e@f.example"}));
    EXPECT_TRUE(SplitAddresses("CC", "  ").empty());
    const char* bad[] = {"nobody",          "a@b@c",           "a b@c.example",
                         "<a@b.example",    "@b.example",      "x@y.example\r\nBcc: z@w.example",
                         "\"q\"@b.example", "--help@x.example"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            SplitAddresses("To", text);
            ADD_FAILURE() << "accepted";
        } catch (const EMailError& e) {
            // The caller's field name has to come back in the message, so that the user knows
            // which field to correct.
            EXPECT_NE(std::string(e.what()).find("The To field"), std::string::npos) << e.what();
        }
    }
}

TEST(MailRules, LineBreaksInAHeaderAreRefused) {
    // The dash is a multi-byte UTF-8 character, so bytes above 0x7F must not count as control
    // characters.
    EXPECT_NO_THROW(CheckHeaderText("Subject", "Salaries By Level – 2027"));
    for (const char* text : {"Hi\r\nBcc: x@y.example", "Hi\nthere", "tab\there", "nul\x01"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CheckHeaderText("Subject", text), EMailError);
    }
}

} // namespace
} // namespace movra::mail

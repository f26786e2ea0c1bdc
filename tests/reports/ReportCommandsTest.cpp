// The command table as the formatter relies on it: every name is found as its own row, and
// each row carries the handler its time calls without checking.

#include "reports/ReportCommands.h"

#include <gtest/gtest.h>
#include <set>

using namespace movra::reports;

TEST(ReportCommands, EveryRowIsFoundByItsNameAndHasTheHandlerItsTimeCalls) {
    std::set<std::string_view> names;
    for (const TReportCommand* c : AllCommands()) {
        SCOPED_TRACE(std::string(c->name));
        EXPECT_TRUE(names.insert(c->name).second) << "a second row of the same name";
        EXPECT_EQ(FindCommand(c->name), c);
        switch (c->time) {
        case TCommandTime::Flow: // called even in skipped text, unguarded
            EXPECT_NE(c->now, nullptr);
            EXPECT_EQ(c->inLine, nullptr);
            break;
        case TCommandTime::InLine:
            EXPECT_NE(c->inLine, nullptr);
            EXPECT_EQ(c->now, nullptr);
            break;
        case TCommandTime::Now:
            EXPECT_EQ(c->inLine, nullptr);
            break;
        }
    }
    EXPECT_EQ(FindCommand("font"), nullptr) << "names are looked up in upper case";
    EXPECT_EQ(FindCommand(""), nullptr);
}

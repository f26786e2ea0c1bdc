// The help-topic map: which lines name a page, and which names stay inside the help folder.

#include "base/HelpTopics.h"

#include <gtest/gtest.h>

namespace movra::base {
namespace {

TEST(HelpTopics, MapLinesAndPageNames) {
    const std::string text = "# topics of the main program\r\n"
                             "6005=index.html\r\n"
                             " 6000 = methodology.html \n"
                             "\n"
                             "4335=tutorial.html\n"
                             "4335=later.html\n"       // the first line of a topic wins
                             "7000=../../etc/passwd\n" // outside the folder
                             "7001=sub/page.html\n"
                             "7002=.hidden.html\n"
                             "7003=page.htm\n"
                             "7004=\n"
                             "0=zero.html\n"
                             "123456=big.html\n"
                             "-5=minus.html\n"
                             "x=letters.html\n"
                             "no equals sign\n"
                             "4005=about-tolvane.html";
    const std::map<int, std::string> expected = {{6005, "index.html"},
                                                 {6000, "methodology.html"},
                                                 {4335, "tutorial.html"},
                                                 {4005, "about-tolvane.html"}};
    EXPECT_EQ(ParseHelpTopicMap(text), expected);
    // A map beyond its size is not read at all.
    EXPECT_TRUE(ParseHelpTopicMap(std::string(kMaxTopicMapBytes + 1, '#')).empty());
    EXPECT_EQ(ParseHelpTopicMap(std::string("1=a.html\n2=b\0.html\n", 19)), // a NUL spoils its line
              (std::map<int, std::string>{{1, "a.html"}}));
}

} // namespace
} // namespace movra::base

// The help: every help command opens its page of the help shipped with the program, the pages
// link only to pages that are there, and a program without its help pages says so.

#include "mainwindow/ui/THelpWindow.h"

#include "MainWindowTestSupport.h"
#include "base/HelpTopics.h"
#include "platform/TMessages.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace movra;
using namespace movra::mainwindow::ui;
using movra::test::TFormFixture;

namespace {

namespace fs = std::filesystem;

// The path comes from a macro set at build time. The tests read from this folder and copy it, but
// do not write to it.
const fs::path kShippedHelp = MOVRA_HELP_DIR;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, so a missing topics.map shows up as missing topics.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns the first visible help window, or null. Hidden ones are skipped, and the caller does not
// own the result.
THelpWindow* OpenHelpWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<THelpWindow*>(w); h && h->isVisible())
            return h;
    return nullptr;
}

TEST(THelp, EveryHelpCommandOpensItsPage) {
    TFormFixture f;
    // The copy puts the pages into the fixture's own program folder. Without the recursive option,
    // subfolders would be left out.
    fs::copy(kShippedHelp, f.settings.ProgramDir() / "help", fs::copy_options::recursive);
    auto form = f.Start();
    ASSERT_TRUE(form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    struct Case {
        const char* item;
        const char* page;
    };
    const Case cases[] = {
        {"&Help/&On Current Screen", "index.html"}, // the views' topic until they set theirs
        {"&Help/&Contents", "index.html"},          {"&Help/&Methodology", "methodology.html"},
        {"&View/&Methodology", "methodology.html"}, {"&Help/How to Order/Upgrade", "order.html"},
        {"&Help/Tuto&rial", "tutorial.html"},       {"&Help/About &Tolvane", "about-tolvane.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QAction* a = form->MenuAction(QString::fromUtf8(c.item));
        ASSERT_TRUE(a);
        a->trigger();
        THelpWindow* help = OpenHelpWindow();
        ASSERT_TRUE(help);
        // The file name alone is compared because the folder is temporary. The check for text that
        // follows shows that the page was really loaded and not just named as the source.
        EXPECT_EQ(QFileInfo(help->Browser()->source().toLocalFile()).fileName(),
                  QString::fromLatin1(c.page));
        EXPECT_FALSE(help->Browser()->toPlainText().isEmpty());
    }
    EXPECT_TRUE(script.Texts().empty());
}

TEST(THelp, ShippedPagesAndTheirLinksAreAllThere) {
    const auto topics = base::ParseHelpTopicMap(ReadText(kShippedHelp / "topics.map"));
    // The known topics are checked first because the loop over the map would pass without a single
    // check if the map were empty.
    for (int topic : {6005, 6000, 4035, 4335, 4005})
        EXPECT_TRUE(topics.count(topic)) << topic;
    for (const auto& [topic, page] : topics)
        EXPECT_TRUE(fs::is_regular_file(kShippedHelp / page)) << topic << " " << page;
    // The class excludes # and :, and the closing quote must follow at once. So href="order.html"
    // yields order.html, while "#top", "page.html#part" and addresses with a scheme do not match
    // and are not checked.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)\""));
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(kShippedHelp)) {
        if (entry.path().extension() != ".html")
            continue;
        ++pages;
        const QString html = QString::fromStdString(ReadText(entry.path()));
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const std::string target = m.next().captured(1).toStdString();
            EXPECT_TRUE(fs::is_regular_file(kShippedHelp / target))
                << entry.path().filename() << " links to " << target;
        }
    }
    // Guards against a folder without pages, where the loop above would check nothing and still
    // pass.
    EXPECT_GT(pages, 0);
}

TEST(THelp, MissingHelpIsSaid) {
    TFormFixture f; // a program folder without help/
    auto form = f.Start();
    ASSERT_TRUE(form);
    // Set up after the start, so the list holds just what the help command says.
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    form->MenuAction(QStringLiteral("&Help/Tuto&rial"))->trigger();
    EXPECT_EQ(script.Texts(), std::vector<std::string>{
                                  HelpMissingText((f.settings.ProgramDir() / "help/").string())});
}

} // namespace

#include "platform/TMessages.h"

#include <gtest/gtest.h>

using namespace movra::platform;

TEST(TMessages, DefaultAnswerIsTheNamedButtonOrElseTheFirst) {
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult wanted;
        TModalResult expected;
    };
    // The wanted result counts only if its button is there; a request with no buttons at all still
    // answers mrOk.
    const Case cases[] = {
        {mbYes | mbNo | mbCancel, mrCancel, mrCancel},
        {mbYes | mbNo | mbCancel, mrNone, mrYes},
        {mbOK, mrYes, mrOk},           // a default the box has no button for
        {mbHelp | mbOK, mrNone, mrOk}, // Help is never the default
        {0, mrNone, mrOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons);
        TMessageRequest r;
        r.buttons = c.buttons;
        r.defaultResult = c.wanted;
        EXPECT_EQ(DefaultAnswer(r), c.expected);
    }
}

TEST(TMessages, ScriptedSinkRecordsAndAnswersInTurn) {
    TScriptedMessages script;
    TMessagesScope scope(script);
    // One answer is queued, so it serves the first Confirm only.
    script.Answer(mrNo);
    EXPECT_FALSE(Messages().Confirm("Save?"));
    EXPECT_TRUE(Messages().Confirm("Again?")); // queue empty: default Yes
    Messages().Error("Bad");
    ASSERT_EQ(script.shown.size(), 3u);
    EXPECT_EQ(script.Texts(), (std::vector<std::string>{"Save?", "Again?", "Bad"}));
    EXPECT_EQ(script.shown[2].request.kind, TMsgDlgType::mtError);
}

// Messages() is handed to the core before a program installs its sink: each box must still go
// to the sink installed at the time of the box.
TEST(TMessages, TheProcessSinkFollowsWhatIsInstalledWhenABoxIsShown) {
    TMessages& early = Messages();
    TScriptedMessages first, second;
    {
        TMessagesScope outer(first);
        early.Error("one");
        TMessagesScope inner(second);
        early.Warning("two");
        early.Beep();
    }
    EXPECT_EQ(first.Texts(), std::vector<std::string>{"one"});
    EXPECT_EQ(second.Texts(), std::vector<std::string>{"two"});
    EXPECT_EQ(second.beeps, 1);

    // Installing the process sink itself changes nothing (and never sends a box round in a loop).
    TMessagesScope scope(first);
    EXPECT_EQ(SetMessages(&Messages()), &first);
    early.Information("three");
    EXPECT_EQ(first.Texts().back(), "three");
}

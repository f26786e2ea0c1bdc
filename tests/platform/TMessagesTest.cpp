/*
 * Checks which answer a message request falls back on, and that a scripted sink can stand in for
 * real message boxes. While the scope object lives, Messages() leads to the script, which records
 * what is shown and gives the queued answers.
 */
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

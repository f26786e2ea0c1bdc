#pragma once
// One interface for every modal box the system shows: information, warning, error and
// confirmation, with a fixed set of buttons and a default. The programs install a Qt
// implementation at start; tests install TScriptedMessages, which records every box and
// answers in turn. Core code never talks to a widget toolkit directly.
//
// Core code does not reach for the process-wide sink either: a part of the core whose boxes are
// the system's own texts takes a TMessages& from its caller (a constructor argument or a
// parameter), and the programs and tests pass Messages() or a sink of their own. Everything
// else in the core throws or returns its failure (platform/TResult.h) and leaves the box to
// its caller.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace movra::platform {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons are a bit set; the order of the bits is the standard order in which the buttons
// stand in a box (and in which AskWithCaptions relabels them).
enum TMsgDlgBtn : std::uint32_t {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using TMsgDlgButtons = std::uint32_t;
inline constexpr int kButtonKindCount = 12;

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// The modal result a button gives.
TModalResult ResultOfButton(TMsgDlgBtn button);

struct TMessageRequest {
    std::string caption; // empty: the kind's standard caption
    std::string text;
    TMsgDlgType kind = TMsgDlgType::mtInformation;
    TMsgDlgButtons buttons = mbOK;
    TModalResult defaultResult = mrNone;     // mrNone: the first button is the default
    std::vector<std::string> buttonCaptions; // n-th caption relabels the n-th button present
    int helpContext = 0;
    bool centerOnScreen = false;
};

class TMessages {
public:
    virtual ~TMessages() = default;
    virtual TModalResult Show(const TMessageRequest& request) = 0;
    // A short audible signal (the detail box of the error handler beeps first).
    virtual void Beep() {}

    void Information(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    // Yes/No confirmation; true for Yes.
    bool Confirm(const std::string& text, TModalResult defaultResult = mrYes);
};

// The process-wide sink, for the programs and tests to hand to the core. The reference is the
// same for the whole run and each box goes to the sink installed at the time of the box, so a
// part given Messages() early (before the program installs its own sink) reaches the program's
// sink too. Until a program installs its own, boxes are written to standard error and answered
// with their default button.
TMessages& Messages();
// Installs `sink` (not owned; nullptr restores the fallback). Returns the previous sink
// (nullptr for the fallback). Installing Messages() itself changes nothing.
TMessages* SetMessages(TMessages* sink);

// Records every box and answers from a queue; an empty queue answers with the default button.
class TScriptedMessages : public TMessages {
public:
    struct TShown {
        TMessageRequest request;
        TModalResult answer;
    };
    TModalResult Show(const TMessageRequest& request) override;
    void Beep() override { ++beeps; }

    void Answer(TModalResult result) { answers.push_back(result); }
    std::vector<std::string> Texts() const;

    std::deque<TModalResult> answers;
    std::vector<TShown> shown;
    int beeps = 0;
};

// Installs a sink for the lifetime of the guard (tests).
class TMessagesScope {
public:
    explicit TMessagesScope(TMessages& sink) : previous_(SetMessages(&sink)) {}
    ~TMessagesScope() { SetMessages(previous_); }
    TMessagesScope(const TMessagesScope&) = delete;
    TMessagesScope& operator=(const TMessagesScope&) = delete;

private:
    TMessages* previous_;
};

// The default button of a request: defaultResult when one of its buttons gives it, else the
// first button present.
TModalResult DefaultAnswer(const TMessageRequest& request);

} // namespace movra::platform

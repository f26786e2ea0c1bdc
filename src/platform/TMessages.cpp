/*
 * Routes message boxes to a replaceable sink and works out default answers. The convenience
 * methods build a request and pass it to the virtual Show. Messages() returns a fixed forwarder
 * that looks up gSink at each call and uses the standard error sink when none is set. gSink is a
 * plain pointer without locking, and an installed sink must stay alive until it is replaced.
 */
#include "platform/TMessages.h"

#include <cstdio>

namespace movra::platform {

TModalResult ResultOfButton(TMsgDlgBtn button) {
    switch (button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrHelp;
    case mbClose:
        return mrClose;
    }
    // Reached for a value that is no single button, such as two bits combined.
    return mrNone;
}

// Walks the bits from lowest to highest. For Yes, No and Cancel, a defaultResult of mrNo returns
// mrNo, while mrRetry matches nothing and gives mrYes. Help is skipped because it does not settle
// a question; a request with no other button gives mrOk.
TModalResult DefaultAnswer(const TMessageRequest& request) {
    TModalResult first = mrNone;
    for (int i = 0; i < kButtonKindCount; ++i) {
        const auto button = static_cast<TMsgDlgBtn>(1u << i);
        if ((request.buttons & button) == 0 || button == mbHelp)
            continue;
        const TModalResult r = ResultOfButton(button);
        if (first == mrNone)
            first = r;
        if (r == request.defaultResult)
            return r;
    }
    return first == mrNone ? mrOk : first;
}

void TMessages::Information(const std::string& text) {
    Show({.text = text, .kind = TMsgDlgType::mtInformation});
}
void TMessages::Warning(const std::string& text) {
    Show({.text = text, .kind = TMsgDlgType::mtWarning});
}
void TMessages::Error(const std::string& text) {
    Show({.text = text, .kind = TMsgDlgType::mtError});
}
// Any result but mrYes counts as no. With mrNo as default, the standard error sink therefore
// answers false.
bool TMessages::Confirm(const std::string& text, TModalResult defaultResult) {
    return Show({.text = text,
                 .kind = TMsgDlgType::mtConfirmation,
                 .buttons = mbYes | mbNo,
                 .defaultResult = defaultResult}) == mrYes;
}

namespace {

class TStderrMessages final : public TMessages {
public:
    TModalResult Show(const TMessageRequest& request) override {
        std::fprintf(stderr, "%s%s%s\n", request.caption.c_str(),
                     request.caption.empty() ? "" : ": ", request.text.c_str());
        return DefaultAnswer(request);
    }
};

TStderrMessages gFallback;
TMessages* gSink = nullptr;

TMessages& Installed() {
    return gSink ? *gSink : gFallback;
}

// What Messages() gives: every box goes to the sink installed at the time.
class TInstalledMessages final : public TMessages {
public:
    TModalResult Show(const TMessageRequest& request) override { return Installed().Show(request); }
    void Beep() override { Installed().Beep(); }
};

TInstalledMessages gInstalled;

} // namespace

TMessages& Messages() {
    return gInstalled;
}

TMessages* SetMessages(TMessages* sink) {
    TMessages* previous = gSink;
    // Installing the forwarder as its own target would make its Show call itself without end.
    if (sink != &gInstalled)
        gSink = sink;
    return previous;
}

TModalResult TScriptedMessages::Show(const TMessageRequest& request) {
    // A queued answer replaces the default without being checked against the request's buttons.
    TModalResult answer = DefaultAnswer(request);
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    shown.push_back({request, answer});
    return answer;
}

std::vector<std::string> TScriptedMessages::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(shown.size());
    for (const auto& s : shown)
        texts.push_back(s.request.text);
    return texts;
}

} // namespace movra::platform

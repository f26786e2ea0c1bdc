#pragma once
// The activity recorder: what the user looks at (the screen, the position, the organization's
// size and the like) as name=value variables, buffered and handed in the background to the
// maker's activity service whenever a screen or row changes. One recorder exists for the run.
//
// It is quiet: nothing it does is ever shown, and a record the service refuses or cannot take
// is lost. It records nothing until SetNetAccess has given it the installation's identity.
// Post and FlushBuffer are for the user-interface thread; the sending thread takes the buffer
// under the same lock and calls the sender outside it, one record at a time.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace movra::online {

// One record as the service takes it (`BrevmarkActivity`).
struct TBrevmarkActivity {
    std::string BrevmarkCode;     // the installation's product code
    std::string ScreenName;       // caption of the tab shown when the record was built
    std::string LicenseCode;      // the installation's code string, passed along unchanged
    std::string TolvaneAccountId; // the customer's account number
    std::chrono::system_clock::time_point UsageDateTime;
    std::vector<std::string> Parameters; // "name=value", sorted by text
};

// The identity of the installation (SetNetAccess).
struct TNetAccess {
    std::string productCode;
    std::string licenseCode;
    std::string accountId;
};

// Where records go: the activity service. Called on the sending thread; whatever it throws is
// ignored (the record is lost).
class TActivitySender {
public:
    virtual ~TActivitySender() = default;
    virtual void SaveBrevmarkActivity(const TBrevmarkActivity& record) = 0;
};

class TBrevmarkActivityRecorder {
public:
    // `sender` may be null: the records are then built and dropped. `sortVariables`: the
    // variables go out sorted by text (the program's recorder sorts).
    explicit TBrevmarkActivityRecorder(std::shared_ptr<TActivitySender> sender,
                                       bool sortVariables = true);
    // Stops the sending thread: it is woken up to 50 times, 100 ms apart, until it has ended;
    // a thread still inside the sender after that is left to end by itself.
    ~TBrevmarkActivityRecorder();
    TBrevmarkActivityRecorder(const TBrevmarkActivityRecorder&) = delete;
    TBrevmarkActivityRecorder& operator=(const TBrevmarkActivityRecorder&) = delete;

    // Records `varName`=`value` under `screen`, replacing the buffered variable of that name
    // (compared without case); with `flushBuffer` the record is sent right away.
    void Post(std::string_view screen, std::string_view varName, std::string_view value,
              bool flushBuffer = false);
    // Integers as decimal digits.
    void Post(std::string_view screen, std::string_view varName, int value,
              bool flushBuffer = false);
    // Doubles rounded to a whole number, without separators.
    void Post(std::string_view screen, std::string_view varName, double value,
              bool flushBuffer = false);
    // Sends the buffered variables, if any; the first send starts the sending thread.
    void FlushBuffer();
    // Sets the identity fields and enables the recorder.
    void SetNetAccess(const TNetAccess& access);
    bool Enabled() const;

    // The variables waiting in the buffer, in the order posted (tests).
    std::vector<std::string> Buffered() const;

private:
    struct TState;
    void Wake(); // under the lock
    std::shared_ptr<TState> state_;
};

} // namespace movra::online

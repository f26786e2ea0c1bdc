#include "online/TBrevmarkActivityRecorder.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace movra::online {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

// What the recorder and its sending thread share; the thread keeps it alive when it outlives
// the recorder (a sender that does not return).
struct TBrevmarkActivityRecorder::TState {
    std::shared_ptr<TActivitySender> sender;
    bool sort = true;
    mutable std::mutex lock;
    std::condition_variable wake;
    bool woken = false;
    bool stopping = false;
    bool finished = false;
    bool enabled = false;
    std::condition_variable done;
    TBrevmarkActivity record;
    std::vector<std::string> buffer;
    std::thread thread;

    void Run() {
        for (;;) {
            TBrevmarkActivity out;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [this] { return woken || stopping; });
                if (stopping && buffer.empty())
                    break;
                record.UsageDateTime = std::chrono::system_clock::now();
                if (sort)
                    std::sort(buffer.begin(), buffer.end());
                record.Parameters = std::move(buffer);
                buffer.clear();
                out = record;
                woken = false;
            }
            if (!out.Parameters.empty() && sender) {
                try {
                    sender->SaveBrevmarkActivity(out);
                } catch (...) {
                    // quiet: the record is lost
                }
            }
        }
        std::lock_guard guard(lock);
        finished = true;
        done.notify_all();
    }
};

TBrevmarkActivityRecorder::TBrevmarkActivityRecorder(std::shared_ptr<TActivitySender> sender,
                                                     bool sortVariables)
    : state_(std::make_shared<TState>()) {
    state_->sender = std::move(sender);
    state_->sort = sortVariables;
}

TBrevmarkActivityRecorder::~TBrevmarkActivityRecorder() {
    std::unique_lock guard(state_->lock);
    if (!state_->thread.joinable())
        return;
    state_->stopping = true;
    for (int attempt = 0; attempt < 50 && !state_->finished; ++attempt) {
        state_->wake.notify_all();
        state_->done.wait_for(guard, std::chrono::milliseconds(100),
                              [this] { return state_->finished; });
    }
    const bool finished = state_->finished;
    guard.unlock();
    if (finished)
        state_->thread.join();
    else
        state_->thread.detach(); // it holds the state and ends when the sender returns
}

void TBrevmarkActivityRecorder::Post(std::string_view screen, std::string_view varName,
                                     std::string_view value, bool flushBuffer) {
    std::lock_guard guard(state_->lock);
    if (!state_->enabled)
        return;
    const std::string prefix = std::string(varName) + "=";
    std::string entry = prefix + std::string(value);
    auto& buffer = state_->buffer;
    const auto it = std::find_if(buffer.begin(), buffer.end(),
                                 [&](const std::string& e) { return StartsWithNoCase(e, prefix); });
    if (it != buffer.end())
        *it = std::move(entry);
    else
        buffer.push_back(std::move(entry));
    state_->record.ScreenName = std::string(screen);
    if (flushBuffer)
        Wake();
}

void TBrevmarkActivityRecorder::Post(std::string_view screen, std::string_view varName, int value,
                                     bool flushBuffer) {
    Post(screen, varName, std::to_string(value), flushBuffer);
}

void TBrevmarkActivityRecorder::Post(std::string_view screen, std::string_view varName,
                                     double value, bool flushBuffer) {
    const double whole = std::nearbyint(value);
    Post(screen, varName,
         std::isfinite(whole) ? std::to_string(static_cast<long long>(whole)) : std::string("0"),
         flushBuffer);
}

void TBrevmarkActivityRecorder::FlushBuffer() {
    std::lock_guard guard(state_->lock);
    if (state_->enabled && !state_->buffer.empty())
        Wake();
}

void TBrevmarkActivityRecorder::Wake() {
    state_->woken = true;
    state_->wake.notify_all();
    if (!state_->thread.joinable())
        state_->thread = std::thread([state = state_] { state->Run(); });
}

void TBrevmarkActivityRecorder::SetNetAccess(const TNetAccess& access) {
    std::lock_guard guard(state_->lock);
    state_->record.BrevmarkCode = access.productCode;
    state_->record.LicenseCode = access.licenseCode;
    state_->record.TolvaneAccountId = access.accountId;
    state_->enabled = true;
}

bool TBrevmarkActivityRecorder::Enabled() const {
    std::lock_guard guard(state_->lock);
    return state_->enabled;
}

std::vector<std::string> TBrevmarkActivityRecorder::Buffered() const {
    std::lock_guard guard(state_->lock);
    return state_->buffer;
}

} // namespace movra::online

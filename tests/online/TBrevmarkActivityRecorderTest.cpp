/*
 * Checks how posted name and value pairs are gathered in a buffer and passed on as one activity
 * record. Nothing is kept until SetNetAccess has identified the installation; after that, Post
 * fills the buffer, and a Post with a final true, or the recorder's destruction, sends what it
 * holds. A fake sender stores the records or fails on demand. It guards its state with a lock and
 * lets a test wait for a number of calls, so the tests do not depend on which thread delivers.
 */
#include "online/TBrevmarkActivityRecorder.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

namespace movra::online {
namespace {

// Keeps what reaches the service; the first `failures` records fail as the service would.
class TRecordingSender : public TActivitySender {
public:
    void SaveBrevmarkActivity(const TBrevmarkActivity& record) override {
        std::lock_guard guard(lock_);
        // Counted before the possible throw, so WaitFor also sees failed calls. The lock is held
        // to the end, so a woken waiter finds the record already stored.
        ++calls_;
        changed_.notify_all();
        if (failures_ > 0) {
            --failures_;
            throw std::runtime_error("service unreachable");
        }
        records_.push_back(record);
    }
    // The records once `calls` records have been offered.
    std::vector<TBrevmarkActivity> WaitFor(int calls) {
        std::unique_lock guard(lock_);
        // The condition also covers calls made before the wait began. After ten seconds the test
        // is marked failed and the records so far are returned, so callers check the size before
        // using them.
        EXPECT_TRUE(
            changed_.wait_for(guard, std::chrono::seconds(10), [&] { return calls_ >= calls; }));
        return records_;
    }
    int Calls() {
        std::lock_guard guard(lock_);
        return calls_;
    }
    // Read under the lock but set without it, so a test must set it before the recorder can send.
    int failures_ = 0;

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int calls_ = 0;
    std::vector<TBrevmarkActivity> records_;
};

TEST(ActivityRecorder, RecordsNothingBeforeItKnowsTheInstallation) {
    auto sender = std::make_shared<TRecordingSender>();
    TBrevmarkActivityRecorder recorder(sender);
    // Even with the final true, the value is neither buffered nor sent.
    recorder.Post("Salaries By Experience/Size", "JobTitle", "ACCOUNTANT", true);
    recorder.FlushBuffer();
    EXPECT_FALSE(recorder.Enabled());
    EXPECT_TRUE(recorder.Buffered().empty());
    EXPECT_EQ(sender->Calls(), 0);
}

TEST(ActivityRecorder, OneRecordOfTheLastValuesSortedUnderTheLastScreen) {
    auto sender = std::make_shared<TRecordingSender>();
    TBrevmarkActivityRecorder recorder(sender);
    recorder.SetNetAccess({"Zu", "LIC-1", "ACCT-9"});
    recorder.FlushBuffer(); // nothing buffered: nothing sent
    recorder.Post("Geographic List", "JobId", 1201);
    recorder.Post("Geographic List", "pelt", "160162010");
    recorder.Post("Salaries By Experience/Size", "jobid", 1455); // the name without case
    recorder.Post("Salaries By Experience/Size", "OrganizationRevenue", 2500000.5);
    // The later jobid took over the place of JobId, with its new spelling and value, so 1201 is
    // gone. The revenue lost its fraction.
    EXPECT_EQ(recorder.Buffered(), (std::vector<std::string>{"jobid=1455", "pelt=160162010",
                                                             "OrganizationRevenue=2500000"}));
    const auto before = std::chrono::system_clock::now();
    recorder.Post("Salaries By Experience/Size", "Trend", "2.60%", true);
    const auto records = sender->WaitFor(1);
    ASSERT_EQ(records.size(), 1u);
    const TBrevmarkActivity& r = records.front();
    EXPECT_EQ(r.BrevmarkCode, "Zu");
    EXPECT_EQ(r.LicenseCode, "LIC-1");
    EXPECT_EQ(r.TolvaneAccountId, "ACCT-9");
    EXPECT_EQ(r.ScreenName, "Salaries By Experience/Size");
    EXPECT_GE(r.UsageDateTime, before);
    // Sorted by byte value, which puts capitals ahead of small letters: Trend comes before jobid.
    EXPECT_EQ(r.Parameters, (std::vector<std::string>{"OrganizationRevenue=2500000", "Trend=2.60%",
                                                      "jobid=1455", "pelt=160162010"}));
    EXPECT_TRUE(recorder.Buffered().empty());
}

TEST(ActivityRecorder, AFailedSendLosesOnlyItsOwnRecord) {
    auto sender = std::make_shared<TRecordingSender>();
    sender->failures_ = 1;
    TBrevmarkActivityRecorder recorder(sender);
    // Empty license and account codes do not stop the recording.
    recorder.SetNetAccess({"Zu", "", ""});
    recorder.Post("Benchmark List", "BenchmarkActualSalary", 50000, true);
    // Waits until the one planned failure has been used up by the first record, before the second
    // is posted.
    sender->WaitFor(1);
    recorder.Post("Benchmark List", "JobTitle", "NURSE", true);
    const auto records = sender->WaitFor(2);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().Parameters, std::vector<std::string>{"JobTitle=NURSE"});
}

TEST(ActivityRecorder, WhatIsBufferedAtTheEndIsStillSent) {
    auto sender = std::make_shared<TRecordingSender>();
    {
        TBrevmarkActivityRecorder recorder(sender);
        recorder.SetNetAccess({"Zu", "", ""});
        recorder.Post("Salary Planning", "Department", "Finance", true);
        sender->WaitFor(1);
        // Posted without the final true, so it stays buffered until the recorder is destroyed at
        // the end of this block.
        recorder.Post("Salary Planning", "PayGrade", "7");
    }
    const auto records = sender->WaitFor(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.back().Parameters, std::vector<std::string>{"PayGrade=7"});
}

} // namespace
} // namespace movra::online

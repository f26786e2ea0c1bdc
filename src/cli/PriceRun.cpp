#include "cli/PriceRun.h"

#include "base/TextHelpers.h"
#include "cli/TerminalText.h"

#include <algorithm>
#include <cstdio>
#include <fmt/format.h>
#include <ostream>
#include <utility>

namespace movra::cli {

namespace {

// The "errors" of a JSON answer, which follow the positions: kept in an unnamed scratch file
// (in memory when none can be made) so that a batch of bad rows does not grow the process.
class TErrorSpool {
public:
    TErrorSpool() : file_(std::tmpfile()) {}
    ~TErrorSpool() {
        if (file_)
            std::fclose(file_);
    }
    TErrorSpool(const TErrorSpool&) = delete;
    TErrorSpool& operator=(const TErrorSpool&) = delete;

    void Add(const std::string& entry) {
        ++count_;
        if (file_ && memory_.empty() &&
            std::fwrite(entry.data(), 1, entry.size(), file_) == entry.size()) {
            fileBytes_ += entry.size();
            return;
        }
        // A failed write may have left part of the entry: only whole entries are read back,
        // and the rest stays in memory.
        memory_ += entry;
    }
    bool Empty() const { return count_ == 0; }
    void CopyTo(std::ostream& out) {
        if (file_ && fileBytes_ > 0) {
            std::rewind(file_);
            char buf[65536];
            for (std::size_t left = fileBytes_, n; left > 0; left -= n) {
                n = std::fread(buf, 1, std::min(left, sizeof buf), file_);
                if (n == 0)
                    break;
                out.write(buf, static_cast<std::streamsize>(n));
            }
        }
        out << memory_;
    }

private:
    std::FILE* file_;
    std::size_t fileBytes_ = 0;
    std::string memory_;
    std::size_t count_ = 0;
};

class TWriter {
public:
    TWriter(TOutputFormat format, std::ostream& out, std::ostream& err)
        : format_(format), out_(out), err_(err) {}

    void Begin(const TProfileSummary& s) {
        summary_ = s;
        decimals_ = s.payPeriod == engine::ppHourly ? 2 : 0;
        if (format_ == TOutputFormat::Json) {
            out_ << "{\n  \"profile\": {"
                 << fmt::format("\"area\": {}, \"currency\": {}, \"industry\": {}, \"size\": {}, "
                                "\"planDate\": {}, \"figure\": {}, \"payPeriod\": {}, "
                                "\"lowPercentile\": {}, \"highPercentile\": {}}},\n",
                                JsonString(s.area), JsonString(s.currency), JsonString(s.industry),
                                s.sizeMillions, JsonString(s.planDate),
                                JsonString(s.median ? "median" : "mean"),
                                JsonString(PayPeriodKeyword(s.payPeriod)), s.lowPercentile,
                                s.highPercentile)
                 << "  \"positions\": [";
        } else if (format_ == TOutputFormat::Csv) {
            out_ << "id,title,base_low,base_middle,base_high,incentive_low,incentive_middle,"
                    "incentive_high,total_low,total_middle,total_high\n";
        }
    }

    void Priced(const TPricedPosition& p) {
        if (format_ == TOutputFormat::Json) {
            auto trio = [&](double TPayFigures::*f) {
                return fmt::format("{{\"low\": {}, \"middle\": {}, \"high\": {}}}", Num(p.low.*f),
                                   Num(p.middle.*f), Num(p.high.*f));
            };
            out_ << fmt::format(
                "{}\n    {{\"id\": {}, \"title\": {}, \"base\": {}, \"incentive\": {}, "
                "\"total\": {}}}",
                priced_ ? "," : "", p.id, JsonString(p.title), trio(&TPayFigures::base),
                trio(&TPayFigures::incentive), trio(&TPayFigures::total));
        } else if (format_ == TOutputFormat::Csv) {
            out_ << fmt::format("{},{},{},{},{},{},{},{},{},{},{}\n", p.id, base::CsvField(p.title),
                                Num(p.low.base), Num(p.middle.base), Num(p.high.base),
                                Num(p.low.incentive), Num(p.middle.incentive),
                                Num(p.high.incentive), Num(p.low.total), Num(p.middle.total),
                                Num(p.high.total));
        } else {
            if (!priced_) {
                const TProfileSummary& s = summary_;
                out_ << fmt::format("Area: {} ({})\nIndustry: {}  Size: {} million  Planning date: "
                                    "{}\n{} figures, {}; low {}th, high {}th percentile\n\n",
                                    s.area, s.currency, s.industry, s.sizeMillions, s.planDate,
                                    s.median ? "Median" : "Mean", PayPeriodKeyword(s.payPeriod),
                                    s.lowPercentile, s.highPercentile);
            }
            const char* rows[3] = {"Base", "Incentive", "Total"};
            double TPayFigures::*fields[3] = {&TPayFigures::base, &TPayFigures::incentive,
                                              &TPayFigures::total};
            out_ << fmt::format("{} (id {})\n", p.title, p.id);
            out_ << fmt::format("  {:<10}{:>14}{:>14}{:>14}\n", "", "Low", "Middle", "High");
            for (int k = 0; k < 3; ++k)
                out_ << fmt::format("  {:<10}{:>14}{:>14}{:>14}\n", rows[k], Num(p.low.*fields[k]),
                                    Num(p.middle.*fields[k]), Num(p.high.*fields[k]));
            out_ << "\n";
        }
        priced_ = true;
    }

    void Error(const std::string& where, const std::string& message) {
        err_ << "movra: " << TerminalText((where.empty() ? "" : where + ": ") + message) << "\n";
        if (format_ == TOutputFormat::Json)
            errors_.Add(fmt::format("{}\n    {{\"where\": {}, \"message\": {}}}",
                                    errors_.Empty() ? "" : ",", JsonString(where),
                                    JsonString(UnixLineBreaks(message))));
        failed_ = true;
    }

    // The end of the answer; the exit status.
    int End() {
        if (format_ == TOutputFormat::Json) {
            out_ << (priced_ ? "\n  ],\n" : "],\n") << "  \"errors\": [";
            errors_.CopyTo(out_);
            out_ << (errors_.Empty() ? "]\n}\n" : "\n  ]\n}\n");
        }
        out_.flush();
        return failed_ ? 1 : 0;
    }

    // The answer when the profile could not be set up: nothing priced, the one error.
    int Failed(const std::string& message) {
        if (format_ == TOutputFormat::Json)
            out_ << "{\n  \"profile\": null,\n  \"positions\": [";
        priced_ = false;
        Error("", message);
        return End();
    }

private:
    std::string Num(double v) const { return fmt::format("{:.{}f}", v, decimals_); }

    TOutputFormat format_;
    std::ostream& out_;
    std::ostream& err_;
    TProfileSummary summary_;
    int decimals_ = 0;
    bool priced_ = false, failed_ = false;
    TErrorSpool errors_;
};

} // namespace

TPositionQueue::TPositionQueue(std::vector<TPriceRequest> given,
                               const std::vector<std::string>& files)
    : given_(std::move(given)) {
    for (const auto& name : files) {
        auto f = std::make_unique<TFile>();
        f->name = name;
        f->stream.open(name, std::ios::binary);
        if (!f->stream) {
            unopened_ = name;
            return;
        }
        f->reader = std::make_unique<TTitleReader>(f->stream);
        files_.push_back(std::move(f));
    }
}

TPositionQueue::~TPositionQueue() = default;

bool TPositionQueue::Empty() {
    if (!peeked_)
        peeked_ = Next();
    return !peeked_;
}

std::optional<TPriceRequest> TPositionQueue::Next() {
    if (peeked_)
        return std::exchange(peeked_, std::nullopt);
    if (nextGiven_ < given_.size())
        return std::move(given_[nextGiven_++]);
    for (; file_ < files_.size(); ++file_) {
        TFile& f = *files_[file_];
        if (auto row = f.reader->Next()) {
            TPriceRequest r{std::move(row->title), fmt::format("row {} of {}", row->row, f.name),
                            std::move(row->error)};
            return r;
        }
        f.stream.close(); // done with it
    }
    return std::nullopt;
}

int PricePositions(const TPricingOptions& options, TPositionQueue& queue, TOutputFormat format,
                   std::ostream& out, std::ostream& err) {
    TWriter writer(format, out, err);
    std::unique_ptr<TPricingSession> session;
    try {
        session = std::make_unique<TPricingSession>(options);
    } catch (const EPricingError& e) {
        return writer.Failed(e.what());
    }
    writer.Begin(session->Summary());
    while (auto r = queue.Next()) {
        if (!r->error.empty()) {
            writer.Error(r->where, r->error);
            continue;
        }
        try {
            const std::uint16_t id = std::holds_alternative<std::uint16_t>(r->what)
                                         ? std::get<std::uint16_t>(r->what)
                                         : session->FindTitle(std::get<std::string>(r->what));
            writer.Priced(session->Price(id));
        } catch (const EPricingError& e) {
            writer.Error(r->where, e.what());
        }
    }
    return writer.End();
}

} // namespace movra::cli

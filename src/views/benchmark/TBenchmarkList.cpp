/*
 * Holds the benchmark rows for the whole run and moves them to and from their block of the profile
 * file. AddProfileBlock hands the profile a load and a save callback. Saving encodes the rows up
 * to the last titled one and an end mark. Loading empties the table, reads records until the end
 * mark or the first damage, copies the kept ones in and looks their positions up again. The reader
 * takes its bytes through a function, so a file stream and a span in memory share one decoder.
 */
#include "views/benchmark/TBenchmarkList.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "engine/TJobRemap.h"
#include "posnar/Posnar.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace movra::views::benchmark {

namespace {

// One more than the row capacity, so that the end mark behind 9999 full rows is still reached.
constexpr int kMaxRecords = 10000;

TTableDataRec Terminator() {
    TTableDataRec t{};
    std::memset(&t, 0, sizeof t);
    t.data.name.Set(kEndBenchmark);
    return t;
}

bool IsTerminator(const TTableDataRec& r) {
    return r.data.name.View() == kEndBenchmark;
}

} // namespace

// Empty rows between titled ones are written too, so row numbers survive a save. With titles in
// rows 1 and 3, n is 3 and the block takes (3 + 1) * 189 = 756 bytes; an empty table gives the end
// mark alone.
std::vector<std::uint8_t> EncodeBenchmarkBlock(const std::vector<TTableDataRec>& rows) {
    std::size_t n = rows.size();
    while (n > 0 && !Titled(rows[n - 1]))
        --n;
    std::vector<std::uint8_t> out((n + 1) * kBenchmarkRecSize);
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(out.data() + i * kBenchmarkRecSize, &rows[i], kBenchmarkRecSize);
    const TTableDataRec end = Terminator();
    std::memcpy(out.data() + n * kBenchmarkRecSize, &end, kBenchmarkRecSize);
    return out;
}

TBenchmarkRead
ReadBenchmarkBlock(const std::function<std::size_t(std::uint8_t*, std::size_t)>& read) {
    TBenchmarkRead r;
    std::uint8_t buf[kBenchmarkRecSize];
    for (int i = 1; i <= kMaxRecords; ++i) {
        const std::size_t got = read(buf, sizeof buf);
        r.bytesRead += got;
        // A single short answer from `read` counts as the end of the data; it is not asked again
        // for the remainder.
        if (got < sizeof buf) {
            r.error = fmt::format("the list ends after {} rows without its end mark", i - 1);
            return r;
        }
        // The record layout is the file's (static_asserts above); every byte pattern is a
        // record, and what the view relies on is checked here.
        TTableDataRec rec;
        std::memcpy(&rec, buf, sizeof rec);
        if (IsTerminator(rec)) {
            r.terminated = true;
            return r;
        }
        if (rec.data.name.len > 70) {
            r.error = fmt::format("row {} has a title of {} characters", i, rec.data.name.len);
            return r;
        }
        // A NaN is unequal to 0, so CalcMI would take it for a salary and carry it into the market
        // index.
        if (!std::isfinite(rec.sal) || !std::isfinite(rec.act) || !std::isfinite(rec.mi)) {
            r.error = fmt::format("row {} holds a figure that is not a number", i);
            return r;
        }
        rec.user = rec.user ? 1 : 0;
        rec.userSal = rec.userSal ? 1 : 0;
        rec.userPos = rec.userPos ? 1 : 0;
        // Record 10,000 may only be the end mark. Another record there is read but not kept, and
        // the loop then runs out into the error below.
        if (i <= kBenchmarkCapacity)
            r.rows.push_back(rec);
    }
    // 10,000 records without the end mark: the file's writer kept at most 9999.
    r.error = fmt::format("the list holds more than {} rows", kBenchmarkCapacity);
    return r;
}

TBenchmarkRead DecodeBenchmarkBlock(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    return ReadBenchmarkBlock([&](std::uint8_t* out, std::size_t n) {
        // Once the span is used up k is 0, which the reader takes for a block that was cut short.
        const std::size_t k = std::min(n, bytes.size() - at);
        if (k > 0)
            std::memcpy(out, bytes.data() + at, k);
        at += k;
        return k;
    });
}

std::string DamagedBlockText(const std::string& detail) {
    return "The benchmark list of this organization file is damaged (" + detail +
           ").  The rows before the damage were kept; the rest of the file was loaded.";
}

int TBenchmarkList::LastRowWithData() const {
    for (int r = static_cast<int>(rows.size()); r >= 1; --r)
        if (Titled(rows[std::size_t(r - 1)]))
            return r;
    return 0;
}

void TBenchmarkList::Clear() {
    // The vector keeps its size of 9999; the load callback writes by index and relies on that.
    std::fill(rows.begin(), rows.end(), TTableDataRec{});
}

void TBenchmarkList::RefindPositions(session::TRunContext& run, const engine::TJobRemap* remap) {
    for (TTableDataRec& r : rows) {
        if (!Titled(r))
            continue;
        // The remap comes before the lookup, which needs the new title. Frozen rows are renamed as
        // well, although they are not looked up.
        if (remap)
            r.data.name.Set(remap->CheckTitle(r.data.name.View()));
        if (r.user)
            continue;
        TPosnarString title;
        posnar::ToPosnarString(r.data.name.View(), title);
        std::uint16_t id = 0;
        TAllPosDataRec rec{};
        // The record is built apart, so a failed build leaves the row's own data untouched.
        if (::FindPosition(title, &id, true, true) &&
            run.BuildPosRec(id, rec) == engine::TBuildResult::Built) {
            r.data = rec;
        } else {
            r.user = 1;
        }
    }
}

void TBenchmarkList::AddProfileBlock(session::TRunContext& run, const engine::TJobRemap* remap,
                                     platform::TMessages& messages, std::function<void()> saved) {
    // The callback holds this list, `run`, `remap` and `messages` without owning them; they have
    // to outlive every load of the profile.
    auto load = [this, &run, remap, &messages](base::TMyFileStream& stream, bool ok, bool updating,
                                               std::int32_t version) {
        Clear();
        if (!ok)
            return;
        // Tested before the first read: rows of another size would throw the 189-byte reads out of
        // step.
        if (updating && version < kFirstBenchmarkVersion)
            throw base::EMyException(kOldBenchmarkSize);
        const std::int64_t start = stream.Position();
        TBenchmarkRead read = ReadBenchmarkBlock(
            [&stream](std::uint8_t* out, std::size_t n) { return stream.Read(out, n); });
        // The reader returns at most 9999 rows, so the index stays in range; rows past them remain
        // empty from Clear.
        for (std::size_t i = 0; i < read.rows.size(); ++i)
            rows[i] = read.rows[i];
        if (!read.error.empty()) {
            // Without its end mark the block's length is unknown: the blocks after it are
            // read from where it began (a file written before the list had a block).
            if (!read.terminated)
                stream.Seek(start);
            if (!updating)
                messages.Warning(DamagedBlockText(read.error));
        }
        // Runs after damage too, for the rows that were kept.
        RefindPositions(run, remap);
    };
    auto save = [this, saved = std::move(saved)](base::TMyFileStream& stream) {
        const auto bytes = EncodeBenchmarkBlock(rows);
        stream.WriteBuffer(bytes.data(), bytes.size());
        if (saved)
            saved();
    };
    run.Profile().AddLoadSaveProcs(load, save, kBenchmarkBlockOrder);
}

} // namespace movra::views::benchmark

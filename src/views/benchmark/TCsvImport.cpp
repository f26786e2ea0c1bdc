/*
 * Turns the data lines of a CSV text into table rows in repeatable passes. The constructor leaves
 * the scanner just after the header, and Fill works on a copy of it, so each run starts again at
 * the first data line. CompleteRecords then swaps each filled row's title and id for the full
 * record and remembers the ids that have none. The caller repeats Fill and CompleteRecords until
 * the latter returns true; the offers, records and ids without data found so far are kept between
 * runs.
 */
#include "views/benchmark/TCsvImport.h"

#include "platform/AsciiText.h"
#include "poslib/TPosSharedData.h"
#include "posnar/Posnar.h"
#include "session/TRunContext.h"
#include "views/benchmark/TBenchmarkView.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fmt/format.h>

namespace movra::views::benchmark {

namespace {

// Whether a place is offered in a country (0: any): a position without a job code is
// offered everywhere.
bool OfferedIn(const poslib::TPosDataRec& rec, std::uint8_t country) {
    return country == 0 || rec.dot == -1 || posformat::CountryInSet(rec.AvailCntrys, country);
}

// A row of zeros, in stores of 16 bytes (a memset of the row's size is a slow string store).
void ClearRow(TTableDataRec& r) {
    static_assert(sizeof r >= 16);
#if defined(__SSE2__)
    char* p = reinterpret_cast<char*>(&r);
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0; k + 16 <= sizeof r; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + k), zero);
    // Overlaps the loop's last store to cover a size that is no multiple of 16: with 100 bytes the
    // loop clears 0 to 95 and this one 84 to 99. It starts 16 bytes before the end, hence the
    // assertion on the size.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + sizeof r - 16), zero);
#else
    std::memset(static_cast<void*>(&r), 0, sizeof r);
#endif
}

} // namespace

TCsvImport::TCsvImport(session::TRunContext& run, std::string_view text, TTitleIndex& titles)
    : run_(run), body_(text), titles_(titles) {
    TCsvRecordView record;
    while (body_.Next(record))
        if (!platform::TrimSpacesAndTabs(record.text).empty()) {
            header_ = DetectCsvHeader(SplitCsvFields(record.text));
            break;
        }
}

TImportFill TCsvImport::Fill(std::vector<TTableDataRec>& rows, int first) {
    TImportFill fill;
    fill.next = first;
    if (header_.titleCol < 0)
        return fill;
    const auto& block = *static_cast<const poslib::TPosSharedData*>(::GetPosDataPointer());
    // Done by the first Fill alone. Places count from 1 and 0 means no match, so the offers need
    // one element more than the block has places.
    if (!indexed_) {
        titles_.Update(block);
        offered_.assign(std::size_t{block.count} + 1, 0);
        indexed_ = true;
    }
    const std::uint8_t country = run_.Profile().CountryCode();
    const auto titleCol = static_cast<std::size_t>(header_.titleCol);
    const int capacity = static_cast<int>(rows.size());
    TCsvRecordScanner scan = body_;
    // A pipeline over the records: record t + kScanAhead is read and its slot asked for, the
    // entry of record t + kEntryAhead and the block record of t + kRecordAhead are asked for,
    // then record t is taken; each memory read so has a few records' time to arrive.
    bool more = true;
    // Counts the records read so far and picks the ring slot. While record t is taken, records up
    // to t + 24 are held, so a slot is free again before its reuse: record 34 goes into slot 2
    // when record 10 is taken, long after record 2.
    std::size_t scanned = 0;
    const auto scanOne = [&] {
        TAhead& a = ahead_[scanned % kAhead];
        if (!(more = scan.Next(a.record)))
            return;
        ++scanned;
        a.line = platform::TrimSpacesAndTabs(a.record.text);
        a.lookUp = false;
        if (a.line.empty() || a.record.nul)
            return;
        const std::string_view title =
            a.record.Field(titleCol, a.titleBuffer).value_or(std::string_view());
        // 70 is the longest title the index holds; a longer or empty one skips the lookup and its
        // line is listed as not found.
        a.lookUp = !title.empty() && title.size() <= 70;
        if (a.lookUp)
            titles_.Prepare(title, a.probe);
    };
    while (more && scanned < kScanAhead)
        scanOne();
    // The main loop asks only from record 12 on for entries and from record 4 on for block
    // records, so these two loops serve the records before them.
    for (std::size_t k = 0; k < kEntryAhead && k < scanned; ++k)
        if (ahead_[k].lookUp)
            titles_.Prefetch(ahead_[k].probe);
    for (std::size_t k = 0; k < kRecordAhead && k < scanned; ++k)
        if (ahead_[k].lookUp)
            titles_.PrefetchRecord(ahead_[k].probe);
    for (std::size_t t = 0; t < scanned; ++t) {
        if (more)
            scanOne();
        if (const std::size_t e = t + kEntryAhead; e < scanned && ahead_[e % kAhead].lookUp)
            titles_.Prefetch(ahead_[e % kAhead].probe);
        if (const std::size_t r = t + kRecordAhead; r < scanned && ahead_[r % kAhead].lookUp)
            titles_.PrefetchRecord(ahead_[r % kAhead].probe);
        const TAhead& a = ahead_[t % kAhead];
        const TCsvRecordView& record = a.record;
        const int recordLine = record.line;
        const std::string_view line = a.line;
        if (line.empty())
            continue;
        // Tested after the blank lines are skipped, so blank lines at the end of a file that just
        // fits do not count as overflow. Any other line does, even one that would match no
        // position.
        if (fill.next > capacity) {
            fill.capacityReached = true;
            fill.capacityLine = recordLine - 1;
            return fill;
        }
        if (record.nul) {
            fill.notFound.push_back(
                fmt::format("Row {} of the CSV file holds a NUL byte.", recordLine));
            continue;
        }
        const TTitleIndex::THit hit = a.lookUp ? titles_.Find(a.probe) : TTitleIndex::THit{};
        if (hit.place == 0) {
            fill.notFound.emplace_back(line);
            continue;
        }
        const std::uint16_t id = hit.id;
        // Kept by place for the life of the import, so the profile's country must stay the same
        // between runs.
        std::uint8_t& offered = offered_[hit.place];
        // An id of one place is that place, so the library need not find its place: its
        // record is tested in place as the library tests it.
        if (offered == 0)
            offered = (hit.onlyPlaceOfId ? OfferedIn(block.recs[hit.place - 1], country)
                                         : run_.Positions().InCountry(id, country))
                          ? 1
                          : 2;
        if (offered == 2) {
            fill.notFound.push_back(std::string(line) + kImportNotOffered);
            continue;
        }
        // The row number does not advance, so later lines move up: if B of A, B, C has no data,
        // the second run fills A and C. Row 3 still holds what the first run wrote, so only rows
        // below fill.next count.
        if (!noData_.empty() && noData_.contains(id)) {
            fill.notFound.emplace_back(line);
            continue;
        }
        TTableDataRec& r = rows[std::size_t(fill.next - 1)];
        ClearRow(r);
        r.data.name.len = static_cast<std::uint8_t>(hit.title.size());
        TTitleIndex::CopyTitle(hit, r.data.name.text);
        r.data.id = id;
        // A missing or unreadable salary leaves the 0 set by ClearRow and the row is still taken.
        // An unreadable one is also listed, so notFound can name lines that were imported.
        if (header_.salaryCol >= 0)
            if (const auto text = record.Field(std::size_t(header_.salaryCol), salaryBuffer_)) {
                if (const auto sal = ParseCsvSalary(*text)) {
                    if (sal->valid)
                        r.act = static_cast<float>(sal->value);
                    else
                        fill.notFound.push_back(fmt::format(
                            "{} (salary of row {} not read: \"{}\")", line, recordLine, *text));
                }
            }
        ++fill.next;
        ++fill.imported;
    }
    return fill;
}

bool TCsvImport::CompleteRecords(std::vector<TTableDataRec>& rows, int first,
                                 const TImportFill& fill) {
    // Goes on after a failure to collect every id without data in one pass. Another round can
    // still fail when the table was full, as the freed rows may take lines with positions not yet
    // read.
    bool complete = true;
    for (int row = first; row < fill.next; ++row) {
        TTableDataRec& r = rows[std::size_t(row - 1)];
        const std::uint16_t id = r.data.id;
        if (noData_.contains(id)) {
            complete = false;
            continue;
        }
        auto it = built_.find(id);
        if (it == built_.end()) {
            engine::TAllPosDataRec rec{};
            if (run_.BuildPosRec(id, rec) != engine::TBuildResult::Built) {
                noData_.insert(id);
                complete = false;
                continue;
            }
            it = built_.emplace(id, rec).first;
        }
        // Replaces only the position's data; the actual salary read by Fill lies outside it and
        // stays.
        r.data = it->second;
    }
    return complete;
}

std::string TCsvImport::CapacityLine(const std::vector<TTableDataRec>& rows, int first,
                                     const TImportFill& fill) {
    // fill.next is 1-based and one past the last row, so with fill.next 101 the last title is in
    // row 100, index 99. The name is empty when no row was filled.
    const std::string last =
        fill.next > first ? rows[std::size_t(fill.next - 2)].data.name.Get() : std::string();
    return "All jobs beyond " + last + ", row " + std::to_string(fill.capacityLine) +
           " of the CSV file.";
}

} // namespace movra::views::benchmark

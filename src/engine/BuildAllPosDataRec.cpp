/*
 * Builds the full data record of one position from a lookup by id and the salary file, and fits a
 * curve through three of its salaries. A position marked as hybrid is taken whole from its own
 * lookup and skips the file and the fit. For others, the salary record comes either from a shared
 * TSalaryFileReader, which caches blocks under a mutex, or from a stream opened for that one call.
 * The caller's record is assigned as the last step, so an exception or a NoData result leaves it
 * as it was.
 */
#include "engine/BuildAllPosDataRec.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "codec/ReleaseFiles.h"
#include "platform/TMessages.h"
#include "posformat/SalaryFile.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace movra::engine {

namespace pf = movra::posformat;

// Solves for the parabola log10(salary / 1000) = a x^2 + b x + c that passes exactly through
// salaries[1], [2] and [3]; the first and last salaries play no part. Salaries of 10000, 100000
// and 1000000 at x = 1, 2, 3 give y = 1, 2, 3, hence a = 0, b = 1, c = 0. On false, eq is
// untouched.
bool FitPosEquation(std::int8_t xAxis, const std::int32_t (&salaries)[5], TPosEquation& eq) {
    double xs[3] = {1, 2, 3};
    // An xAxis of 10 puts the points at 1, 10 and 20. The value 1 must keep the default 1, 2, 3,
    // since it would put two points at x = 1 and leave no unique solution. A value of 0 puts two
    // points at 0 and is turned down by the pivot test below.
    if (xAxis < 91 && xAxis != 1)
        xs[1] = xAxis, xs[2] = 2.0 * xAxis;
    // Rows [x^2, x, 1 | y].
    double a[3][4];
    for (int k = 0; k < 3; ++k) {
        // The logarithm needs a positive salary.
        if (salaries[k + 1] <= 0)
            return false;
        const double x = xs[k];
        a[k][0] = x * x;
        a[k][1] = x;
        a[k][2] = 1;
        a[k][3] = std::log10(salaries[k + 1] / 1000.0);
    }
    // Gaussian elimination: the row with the largest entry in the column becomes the pivot row,
    // which limits rounding error and avoids dividing by a zero that another row could replace.
    for (int col = 0; col < 3; ++col) {
        int best = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[best][col]))
                best = r;
        // No usable pivot means the three points do not determine a parabola.
        if (std::fabs(a[best][col]) <= 1e-15)
            return false;
        if (best != col)
            std::swap(a[best], a[col]);
        for (int r = col + 1; r < 3; ++r) {
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < 4; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    double sol[3];
    // Back substitution from the last row up: each row needs the solutions to its right, which are
    // already known.
    for (int r = 2; r >= 0; --r) {
        double v = a[r][3];
        for (int c = r + 1; c < 3; ++c)
            v -= a[r][c] * sol[c];
        sol[r] = v / a[r][r];
    }
    if (!std::isfinite(sol[0]) || !std::isfinite(sol[1]) || !std::isfinite(sol[2]))
        return false;
    eq = {sol[0], sol[1], sol[2]};
    return true;
}

namespace {

// When the search finds nothing, the plain path is returned, so the outcome is left to the code
// that opens it.
std::filesystem::path SalaryFilePath(const std::filesystem::path& folder) {
    const auto found = codec::FindReleaseFile(folder, pf::kSalaryFileName);
    return found ? *found : folder / pf::kSalaryFileName;
}

pf::TSalaryRecord ReadSalaryRecordFrom(base::TMyFileStream& stream, std::uint16_t id) {
    // Ids count from 1, so record 1 starts right after the header. The id is widened first to keep
    // the product out of 16-bit range limits.
    stream.Seek(static_cast<std::int64_t>(pf::kSalaryHeaderSize +
                                          pf::kSalaryRecordSize * (std::size_t{id} - 1)));
    std::array<std::uint8_t, pf::kSalaryRecordSize> bytes;
    stream.ReadBuffer(bytes.data(), bytes.size());
    return pf::DecodeSalaryRecord(bytes, id);
}

pf::TSalaryRecord ReadSalaryRecord(const TPosDataSources& sources, std::uint16_t id) {
    // With a shared reader its cache is used; otherwise the file is opened for this one record and
    // the stream ends with the call.
    if (sources.salaryFile)
        return sources.salaryFile->Read(id);
    base::TMyFileStream stream(SalaryFilePath(sources.dataFolder).string(),
                               base::TFileMode::fmOpenRead);
    return ReadSalaryRecordFrom(stream, id);
}

} // namespace

TSalaryFileReader::TSalaryFileReader(std::filesystem::path folder) : folder_(std::move(folder)) {}

TSalaryFileReader::~TSalaryFileReader() = default;

pf::TSalaryRecord TSalaryFileReader::Read(std::uint16_t id) {
    // Held for the whole call, because the stream's position, the block list and the block being
    // decoded are all shared between callers.
    const std::lock_guard lock(mutex_);
    // Opened at the first read rather than in the constructor. If opening throws, stream_ stays
    // null and the next call tries again.
    if (!stream_)
        stream_ = std::make_unique<base::TMyFileStream>(SalaryFilePath(folder_).string(),
                                                        base::TFileMode::fmOpenRead);
    if (id >= 1) {
        // Records are read a block of kBlockRecords at a time and kept: pricing a list reads
        // the file a few dozen times rather than once for every position.
        const std::size_t index = std::size_t{id} - 1;
        // With B records to a block, id B has index B - 1 and is the last of block 0, while id B +
        // 1 has index B and is the first of block 1.
        const std::size_t b = index / kBlockRecords;
        if (blocks_.size() <= b)
            blocks_.resize(b + 1);
        // The reference is taken after the resize above, which may move the blocks in memory.
        std::vector<std::uint8_t>& block = blocks_[b];
        if (block.empty()) {
            block.resize(kBlockRecords * pf::kSalaryRecordSize);
            stream_->Seek(static_cast<std::int64_t>(pf::kSalaryHeaderSize +
                                                    pf::kSalaryRecordSize * b * kBlockRecords));
            // Cut to the bytes actually read, so the last block of the file may be short. A block
            // past the end stays empty and is read again when next asked for.
            block.resize(stream_->Read(block.data(), block.size()));
        }
        const std::size_t offset = (index % kBlockRecords) * pf::kSalaryRecordSize;
        // The record must lie wholly inside the bytes held; one cut off by the end of the file
        // goes to the direct read below.
        if (offset + pf::kSalaryRecordSize <= block.size())
            return pf::DecodeSalaryRecord(
                std::span<const std::uint8_t>(block).subspan(offset, pf::kSalaryRecordSize), id);
    }
    // A record the file does not hold: its error, as a fresh read gives it.
    return ReadSalaryRecordFrom(*stream_, id);
}

TBuildResult BuildAllPosDataRec(const TPosDataSources& sources, std::uint16_t id,
                                TAllPosDataRec& rec, platform::TMessages& messages) {
    // The work is done by the overload without messages. This one adds the notice for NoData;
    // exceptions pass through without a message.
    const TBuildResult r = BuildAllPosDataRec(sources, id, rec);
    if (r == TBuildResult::NoData)
        messages.Information(kNoDataMessage);
    return r;
}

TBuildResult BuildAllPosDataRec(const TPosDataSources& sources, std::uint16_t id,
                                TAllPosDataRec& rec) {
    if (id == 0 || !sources.positionOfId)
        throw base::EMyException(kSalaryDataError);
    const TPosDataRec pos = sources.positionOfId(id);
    const std::string name = pos.name.Get();

    // A dot of -1 marks a hybrid, which is looked up by name. The result goes into a local first,
    // so a failed lookup cannot leave rec half filled.
    if (pos.dot == -1) {
        TAllPosDataRec hybrid{};
        if (!sources.hybridOfName || !sources.hybridOfName(name, hybrid))
            throw base::EMyException(kSalaryDataError);
        rec = hybrid;
        return TBuildResult::Built;
    }

    const pf::TSalaryRecord sal = ReadSalaryRecord(sources, id);
    // The salary record is found by its place in the file, so matching dot codes confirm that it
    // belongs to this position.
    if (sal.dot != pos.dot)
        throw base::EMyException(kSalaryDataError);
    // Tested before the fit, which would refuse a zero here and turn this ordinary answer into an
    // exception. A zero in salaries[1] or salaries[3] does end in that exception.
    if (sal.salaries[2] == 0)
        return TBuildResult::NoData;

    // Value-initialised, so fields not set below are zero or their defaults. Identity fields come
    // from the position, pay and description fields from the salary record.
    TAllPosDataRec out{};
    out.name.Set(name);
    out.id = pos.id;
    out.oes = pos.oes;
    out.Soc = pos.soc;
    out.dotCode = sal.dot;
    out.desSeek = sal.desSeek;
    out.desLen = sal.desLen;
    out.xAxis = sal.xAxis;
    out.tolvaneRef = sal.tolvaneRef;
    out.nocCode = sal.noc;
    out.SicMethod = sal.sicMethod;
    out.vStdDev = sal.vStdDev;
    for (std::size_t k = 0; k < 5; ++k)
        out.Salaries[k] = sal.salaries[k];
    out.CanSal = sal.canSal;
    out.LoLine = sal.loLine;
    out.HiLine = sal.hiLine;
    out.reportTo = sal.reportTo;
    out.popPct = sal.popPct;
    out.BonusPcts = sal.bonusPcts;
    out.dotExist = 0;

    // FitPosEquation takes a plain array of five 32-bit values by reference, so the salaries are
    // copied into one.
    std::int32_t salaries[5];
    for (std::size_t k = 0; k < 5; ++k)
        salaries[k] = sal.salaries[k];
    TPosEquation eq;
    if (!FitPosEquation(sal.xAxis, salaries, eq))
        throw base::EMyException(kSolveErrorPrefix + base::Cp1252ToUtf8(out.name.Get()));
    // The fit runs in double and is narrowed just for storage, so rounding to float does not enter
    // the elimination.
    out.coef1 = static_cast<float>(eq.coef1);
    out.coef2 = static_cast<float>(eq.coef2);
    out.cnst = static_cast<float>(eq.cnst);
    rec = out;
    return TBuildResult::Built;
}

} // namespace movra::engine

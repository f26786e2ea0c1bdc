// `movra price` run as a process over the sample release, every figure it prints checked
// against a figure worked out in this file from the release files alone. The program prices
// through the salary engine; this test never calls it. It reads the files with their codecs
// (the salary and position files, the area, country and state files, the industry file) or
// straight from their bytes (movrawin.geo, MovraWin.int), and applies the documented rules:
//
// - at the release's own date a position's figure sits on a point of its curve when the
//   experience is the position's own middle number of years or the size is 10, 100 or 1,000
//   million: the survey figure of the salary record (experience and revenue curves) or the
//   point of the industry's executive curve, so no spline has to be evaluated for the
//   national figure;
// - abroad that figure is scaled by the country's pay for the position (MovraWin.int) over
//   its U.S. middle pay, in Canada by the Canadian pay of the salary record; the level that
//   picks an area's equation is found from the national figure in U.S. dollars (exchange
//   rate of MovraWin.cry);
// - in U.S. and Canadian areas the area factor is 1 + the area's differential curve of
//   movrawin.geo, evaluated here by a dense linear solve and a bisection instead of the
//   engine's sweep and Newton search; abroad the national-average equation of the level is
//   undone and the area's applied, both rebuilt here from the area's pay points;
// - the industry's equation of the band of the national figure (industry file), and the
//   Canadian executive curves of the overlay file for a Canadian organization;
// - mean to median, the percentile spread, the sales split and the pay periods by their
//   published formulas; away from the release date, the level's trend rate compounded over
//   the months and the executive curves projected from their 1985 points.
//
// The engine computes in single precision, so an annual figure is taken as right when it is
// the whole number nearest the exact figure, give or take the few millionths single precision
// leaves (the slack below). Pay-period figures are checked against the annual figure the same
// run prints, divided as the state's hours and months say, rounded half to even.
#include "MovraRun.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/industry/IndustryFiles.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace movra::cli {
namespace {

namespace fs = std::filesystem;
using test::RunMovra;
using test::TRun;
namespace pf = movra::posformat;
namespace rd = movra::refdata;

constexpr double kBreakPoints[9] = {15080,  24000,  36000,  48000, 72000,
                                    108000, 144000, 192000, 999999};
constexpr double kPercentileFactor[10] = {0,      1.0,    0.8125, 0.6641, 0.5313,
                                          0.4141, 0.3047, 0.2031, 0.1016, 0.0};
constexpr double kDefaultRates[8] = {2.3, 2.4, 2.5, 2.6, 2.7, 2.7, 2.7, 2.7};
constexpr std::uint8_t kUS = 193, kCanada = 30;

std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::ifstream in(fs::path(MOVRA_BIN_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class T> T At(const std::vector<std::uint8_t>& b, std::size_t offset) {
    T v;
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

double HalfEven(double v) {
    return std::nearbyint(v); // the default rounding mode rounds ties to even
}

// ---- the release, as its files hold it -------------------------------------------------

struct TIntlEntry {
    std::uint8_t country;
    std::int32_t pay;
    double bonusMod;
};

struct TRelease {
    pf::TPositionFile positions;
    pf::TSalaryFile salaries;
    std::map<std::int32_t, std::vector<TIntlEntry>> intl;                        // by Pelt code
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::array<float, 9>> geo; // city, group
    rd::areas::TCountryFile countries;
    std::vector<rd::areas::TStateDataRec> states;
    std::vector<rd::areas::TAreaFileRecord> areas;
    std::vector<rd::industry::TSicDataRecord> industries;
    std::vector<rd::industry::TSicIntlRecord> canadianExec; // the overlay, by PBA code

    TRelease() {
        positions = pf::DecodePositionFile(ReadFile("MovraWin.POS"));
        salaries = pf::DecodeSalaryFile(ReadFile("MovraWin.PDT"));
        // MovraWin.int: 329-byte records, an Integer key, then 25 entries of a country Byte, a
        // pay Integer and an incentive addition Double.
        const auto intlBytes = ReadFile("MovraWin.int");
        for (std::size_t r = 0; r + 329 <= intlBytes.size(); r += 329) {
            auto& entries = intl[At<std::int32_t>(intlBytes, r)];
            for (std::size_t e = 0; e < 25; ++e) {
                const std::size_t at = r + 4 + 13 * e;
                entries.push_back({intlBytes[at], At<std::int32_t>(intlBytes, at + 1),
                                   At<double>(intlBytes, at + 5)});
            }
        }
        // movrawin.geo: 40-byte records, city code and group Words, nine Singles.
        const auto geoBytes = ReadFile("movrawin.geo");
        for (std::size_t r = 0; r + 40 <= geoBytes.size(); r += 40) {
            std::array<float, 9> d;
            std::memcpy(d.data(), geoBytes.data() + r + 4, sizeof d);
            geo[{At<std::uint16_t>(geoBytes, r), At<std::uint16_t>(geoBytes, r + 2)}] = d;
        }
        countries = rd::areas::DecodeCountryFile(ReadFile("MovraWin.cry"));
        states = rd::areas::DecodeStateFile(ReadFile("MovraWin.sts"));
        areas = rd::areas::DecodeAreaFile(ReadFile("Movra.loc"));
        industries = rd::industry::DecodeSicRecordFile(ReadFile("MovraWin.Pba"));
        canadianExec = rd::industry::DecodeSicIntlFile(ReadFile("MovraInt.pba"));
    }

    // The record of an industry code that the file holds once.
    const rd::industry::TSicDataRecord& Industry(const std::string& code) const {
        const rd::industry::TSicDataRecord* found = nullptr;
        for (const auto& ind : industries)
            if (std::string(ind.sic, 4) == code) {
                if (found)
                    throw std::runtime_error("industry " + code + " is listed twice");
                found = &ind;
            }
        if (!found)
            throw std::runtime_error("no industry " + code);
        return *found;
    }
    // The executive curves of an industry in a country: in Canada those of the overlay
    // record of the industry's PBA code.
    const rd::industry::TExecCompData& ExecutiveData(const rd::industry::TSicDataRecord& ind,
                                                     std::uint8_t country) const {
        if (country == kCanada)
            for (const auto& o : canadianExec)
                if (std::memcmp(o.pba.data(), ind.pba, 4) == 0)
                    return o.execCompData;
        return ind.execCompData;
    }

    const rd::areas::TCountryFileRecord& CountryOf(const rd::areas::TAreaFileRecord& a) const {
        return countries.records.at(a.cntryIdx);
    }
    // The area of this name in the country of this name.
    const rd::areas::TAreaFileRecord& Area(const std::string& name,
                                           const std::string& country) const {
        for (const auto& a : areas)
            if (a.name == name && CountryOf(a).name == country)
                return a;
        throw std::runtime_error("no area " + name + " in " + country);
    }
    const rd::areas::TAreaFileRecord& NationalAverage(const rd::areas::TAreaFileRecord& a) const {
        for (const auto& n : areas)
            if (n.cntryIdx == a.cntryIdx && n.CountyIdx == 9999)
                return n;
        throw std::runtime_error("no national average for " + a.name);
    }
    const rd::areas::TStateDataRec* StateOf(const rd::areas::TAreaFileRecord& a) const {
        return a.StateIdx > 0 && static_cast<std::size_t>(a.StateIdx) < states.size()
                   ? &states[static_cast<std::size_t>(a.StateIdx)]
                   : nullptr;
    }
    const TIntlEntry* IntlEntry(std::int32_t dot, std::uint8_t country) const {
        const auto it = intl.find(dot);
        if (it == intl.end())
            return nullptr;
        for (const auto& e : it->second)
            if (e.country == country)
                return &e;
        return nullptr;
    }
};

const TRelease& Release() {
    static const TRelease r;
    return r;
}

// ---- the documented rules ---------------------------------------------------------------

// Level equation i of an area: the line through its pay at the two ends of the level (the
// pay points are the area's pay minus the national pay at each breakpoint).
std::pair<double, double> LevelEquation(const rd::areas::TAreaFileRecord& a, int i) {
    const double lo = kBreakPoints[i] + a.salPoints[i];
    const double hi = kBreakPoints[i + 1] + a.salPoints[i + 1];
    const double coef = (hi - lo) / (kBreakPoints[i + 1] - kBreakPoints[i]);
    return {coef, lo - kBreakPoints[i] * coef};
}

// The level whose area equation applies: the area-adjusted breakpoints 24,000 .. 192,000
// against the national figure in U.S. dollars; a figure on a breakpoint is in the level above.
int Level(const rd::areas::TAreaFileRecord& a, double natUsd) {
    for (int k = 0; k < 7; ++k) {
        const auto [coef, intr] = LevelEquation(a, k + 1);
        if (kBreakPoints[k + 1] * coef + intr > natUsd)
            return k;
    }
    return 7;
}

// The parametric natural cubic spline through (X_i, Y_i): both coordinates cubic in the point
// index, end tangents from the natural end condition. Solved here as a dense system and
// searched by bisection.
double ContourValue(const std::vector<double>& X, const std::vector<double>& Y, double x) {
    const std::size_t n = X.size() - 1;
    auto tangents = [n](const std::vector<double>& v) {
        std::vector<std::vector<double>> m(n + 1, std::vector<double>(n + 2, 0));
        for (std::size_t i = 0; i <= n; ++i) {
            if (i == 0) {
                m[0][0] = 2, m[0][1] = 1, m[0][n + 1] = 3 * (v[1] - v[0]);
            } else if (i == n) {
                m[n][n - 1] = 1, m[n][n] = 2, m[n][n + 1] = 3 * (v[n] - v[n - 1]);
            } else {
                m[i][i - 1] = 1, m[i][i] = 4, m[i][i + 1] = 1;
                m[i][n + 1] = 3 * (v[i + 1] - v[i - 1]);
            }
        }
        for (std::size_t c = 0; c <= n; ++c) { // Gauss-Jordan with partial pivoting
            std::size_t p = c;
            for (std::size_t r = c + 1; r <= n; ++r)
                if (std::fabs(m[r][c]) > std::fabs(m[p][c]))
                    p = r;
            std::swap(m[c], m[p]);
            for (std::size_t r = 0; r <= n; ++r)
                if (r != c) {
                    const double f = m[r][c] / m[c][c];
                    for (std::size_t k = c; k <= n + 1; ++k)
                        m[r][k] -= f * m[c][k];
                }
        }
        std::vector<double> d(n + 1);
        for (std::size_t i = 0; i <= n; ++i)
            d[i] = m[i][n + 1] / m[i][i];
        return d;
    };
    const auto dx = tangents(X), dy = tangents(Y);
    std::size_t i = 0;
    while (i < n - 1 && !(x < X[i + 1]))
        ++i;
    auto hermite = [i](const std::vector<double>& v, const std::vector<double>& d, double t) {
        const double c = 3 * (v[i + 1] - v[i]) - 2 * d[i] - d[i + 1];
        const double e = 2 * (v[i] - v[i + 1]) + d[i] + d[i + 1];
        return v[i] + d[i] * t + c * t * t + e * t * t * t;
    };
    double lo = 0, hi = 1;
    for (int k = 0; k < 200; ++k) {
        const double mid = (lo + hi) / 2;
        (hermite(X, dx, mid) < x ? lo : hi) = mid;
    }
    return hermite(Y, dy, (lo + hi) / 2);
}

double GeoFactor(const rd::areas::TAreaFileRecord& a, std::int32_t soc, double v) {
    const auto group = static_cast<std::uint16_t>(std::stoi(std::to_string(soc).substr(0, 3)));
    const auto it = Release().geo.find({a.cityCode, group});
    if (it == Release().geo.end() || it->second[1] == 0)
        return 1;
    std::vector<double> X, Y;
    for (int k = 0; k < 9; ++k) {
        X.push_back(std::log10(kBreakPoints[k]));
        Y.push_back(it->second[k]);
    }
    return 1 + ContourValue(X, Y, std::log10(v));
}

// Two decimals: the fraction's hundredths rounded half to even after a thousandth is added
// away from zero.
double RoundTo2(double x) {
    const double g = x < 0 ? -0.001 : 0.001;
    const double whole = std::trunc(x);
    return whole + HalfEven((x - whole) * 100 + g) / 100;
}

double ToMedian(double r, double v) {
    return -21.6748419 * std::sqrt(v) + (0.99 * r - 160.3715) + 0.0485916 * v;
}

enum TClass { kExperience, kRevenue, kExecutive };

TClass ClassOf(const pf::TSalaryRecord& s) {
    return s.xAxis >= 91 && s.xAxis <= 96 ? kExecutive : s.xAxis < 45 ? kExperience : kRevenue;
}

// The curve point of a size: 10, 100 and 1,000 million are the points 1, 2 and 3.
int PointOfSize(double sizeMillions) {
    return sizeMillions == 10 ? 1 : sizeMillions == 100 ? 2 : 3;
}

struct TExpected {
    double base[3], total[3]; // low, middle, high
};

struct TProfile {
    const rd::areas::TAreaFileRecord* area;
    const rd::industry::TSicDataRecord* industry;
    double size;
    bool median;
    int loIdx, hiIdx;
    int monthsAhead; // planning date after the release date: 0, 12 or -6 months
};

TExpected Expect(std::size_t index, const TProfile& pr) {
    const TRelease& r = Release();
    const auto& sal = r.salaries.records[index];
    const auto& pos = r.positions.records[index];
    const rd::areas::TAreaFileRecord& area = *pr.area;
    const auto& country = r.CountryOf(area);
    const std::uint8_t cid = country.id;
    const bool home = cid == kUS || cid == 0 || cid == kCanada;
    const double exch = country.exchg.rate > 0 ? country.exchg.rate : 1.0;
    const TClass cls = ClassOf(sal);
    const TIntlEntry* entry = r.IntlEntry(sal.dot, cid);
    const double mid = sal.salaries[2];

    double mult = 1;
    if (cid == kCanada)
        mult = cls == kExecutive ? 1 : sal.canSal / mid;
    else if (cid != kUS && cid != 0)
        mult = entry->pay / mid;
    const double bonusMod = entry ? entry->bonusMod : 0;

    // National base b and total t at the profile's size (or the middle experience), and the
    // national figure at 100 million that picks the level.
    const int k = PointOfSize(pr.size);
    double b = 0, t = 0, natSal = 0, v = sal.vStdDev;
    if (cls == kExecutive) {
        const auto& execData = r.ExecutiveData(*pr.industry, cid);
        const auto& cur = execData.eqs[0].cls[sal.xAxis - 91];
        const auto& old = execData.eqs[1].cls[sal.xAxis - 91];
        // Projected to the planning date from the 1985 curves, over the months from
        // 1 January 1985 to the release date (whole years of 365 days, then 30-day months).
        const int days = (std::chrono::sys_days(std::chrono::year(2018) / 1 / 1) -
                          std::chrono::sys_days(std::chrono::year(1985) / 1 / 1))
                             .count();
        const double m1 = days / 365 * 12 + days % 365 / 30;
        auto projected = [&](std::int32_t c, std::int32_t o) {
            const float f = static_cast<float>(c) + static_cast<float>(c - o) *
                                                        static_cast<float>(pr.monthsAhead) /
                                                        static_cast<float>(m1);
            return std::max(1.0, HalfEven(f));
        };
        b = projected(cur.base.pay[k], old.base.pay[k]) * mult;
        t = b + projected(cur.bonus.pay[k], old.bonus.pay[k]) * mult;
        natSal = cur.base.pay[2] * mult;
        v = HalfEven(
            static_cast<float>(cur.stdErr + (cur.stdErr - old.stdErr) * pr.monthsAhead / m1));
    } else {
        const int point = cls == kExperience ? 2 : k;
        b = sal.salaries[point] * mult;
        natSal = mid * mult;
        const double share = sal.bonusPcts[point] * 0.0001 + bonusMod;
        t = b + std::max(0.0, b * share);
    }

    const double natUsd = natSal / exch;
    const int level = Level(area, natUsd);
    // The industry adjustment of non-executive pay by the band of the national figure.
    double indCoef = 1, indIntr = 0;
    if (cls != kExecutive && sal.sicMethod == 'A' && natUsd > 24000) {
        const int band = natUsd <= 48000 ? 0 : natUsd < pr.industry->sicBreakPt ? 1 : 2;
        indCoef = pr.industry->sicModData.band[band].coef;
        indIntr = pr.industry->sicModData.band[band].intr;
    }
    double trend = 0; // percent, by the level's trend rate over the months
    if (cls != kExecutive && pr.monthsAhead != 0) {
        double f = std::pow(1 + 0.01 * kDefaultRates[level], 1.0 / 12);
        if (pr.monthsAhead < 0)
            f = 1 / f;
        trend = RoundTo2(std::pow(f, std::abs(pr.monthsAhead)) * 100 - 100);
    }
    double floor = 0;
    if (cls == kExecutive)
        floor = !home                                                                  ? 1
                : sal.xAxis == 91                                                      ? 76800
                : pos.dot == 189117112 || pos.dot == 189117113 || pos.dot == 189117205 ? 1000
                                                                                       : 40700;
    else if (const auto* st = r.StateOf(area))
        floor = st->minWage * 2080.0 / 100;

    // The area factor of the base serves the total too for the curve classes below 91 and
    // for 99; the others find the total's own.
    const bool totalReusesFactor = sal.xAxis < 91 || sal.xAxis == 99;
    double factor = 1;
    auto adjust = [&](double s, bool isBase, bool toMedian) {
        s = indCoef * s + indIntr;
        if (!home) {
            const auto [nc, ni] = LevelEquation(r.NationalAverage(area), level);
            const auto [ac, ai] = LevelEquation(area, level);
            s = (s - ni) / nc * ac + ai;
        } else {
            if (isBase || !totalReusesFactor)
                factor = GeoFactor(area, pos.soc, s);
            s *= factor;
        }
        if (toMedian)
            s = ToMedian(s, v);
        s *= 1 + 0.01 * trend;
        return std::max(s, floor);
    };

    // Sales positions split the adjusted total by the industry's sales equation of the band,
    // weighted by the national incentive share.
    const bool sales = pos.funcNum == 35 && sal.dot != 279157010 && sal.dot != 299357018;
    const int salesBand = natUsd <= 48000 ? 0 : natUsd < pr.industry->sicBreakPt ? 1 : 2;
    const auto salesEq = pr.industry->IncentiveModData.band[salesBand];

    TExpected e{};
    auto figure = [&](int which, double nb, double nt, bool toMedian) {
        e.base[which] = adjust(nb, true, toMedian);
        e.total[which] = adjust(nt, false, toMedian);
        if (sales) {
            const double q = (nt - nb) / nt;
            const double incentive =
                q * (salesEq.coef * e.total[which] + salesEq.intr) * e.total[which];
            e.base[which] = std::max(e.total[which] - incentive, floor);
        }
    };
    const double lo = kPercentileFactor[pr.loIdx], hi = kPercentileFactor[pr.hiIdx];
    auto low = [&](double x) {
        const double m = ToMedian(x, v);
        return m - 0.01 * m * v * lo;
    };
    auto high = [&](double x) {
        const double m = ToMedian(x, v);
        return m + v * m * 1.3 * 0.01 * hi;
    };
    figure(1, b, t, pr.median);
    figure(0, low(b), low(t), false);
    figure(2, high(b), high(t), false);
    return e;
}

// ---- running the program ----------------------------------------------------------------

// The CSV rows by id: base, incentive and total at low, middle and high, as printed.
std::map<int, std::vector<std::string>> CsvFigures(const std::string& out) {
    std::map<int, std::vector<std::string>> rows;
    std::istringstream in(out);
    std::string line;
    std::getline(in, line); // heading
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream row(line);
        for (std::string x; std::getline(row, x, ',');)
            f.push_back(x);
        // Titles may hold commas: the nine figures are the last nine fields.
        rows[std::stoi(f.front())] = std::vector<std::string>(f.end() - 9, f.end());
    }
    return rows;
}

// Two positions of each curve class that are not sales positions, offered (and priced in
// MovraWin.int) in every country of the table, with their points on the curve: executives of
// two classes, and revenue-based positions of class 99 and of another class.
std::vector<std::size_t> PositionsOfEachClass(const std::vector<std::uint8_t>& countries) {
    const TRelease& r = Release();
    std::vector<std::size_t> picked;
    int count[3] = {0, 0, 0};
    int execClass = 0;
    for (std::size_t i = 0; i < r.salaries.records.size(); ++i) {
        const auto& s = r.salaries.records[i];
        const auto& p = r.positions.records[i];
        const TClass cls = ClassOf(s);
        if (count[cls] == 2 || p.funcNum == 35 || s.salaries[2] <= 0 || s.vStdDev == 0)
            continue;
        if (cls == kRevenue && !(s.loLine.x < 1 && s.hiLine.x > 3))
            continue;
        if (cls == kRevenue && (s.xAxis == 99) != (count[cls] == 0))
            continue; // class 99, whose total reuses the base's area factor, and another
        if (cls == kExecutive && s.xAxis == execClass)
            continue; // two executive classes
        bool everywhere = true;
        for (const std::uint8_t c : countries)
            everywhere = everywhere && pf::CountryInSet(p.availCntrys, c) &&
                         r.IntlEntry(s.dot, c) != nullptr;
        if (!everywhere)
            continue;
        ++count[cls];
        if (cls == kExecutive)
            execClass = s.xAxis;
        picked.push_back(i);
    }
    return picked;
}

std::string PayPeriodName(int p) {
    static const char* names[] = {"annual", "monthly", "semimonthly", "weekly", "hourly"};
    return names[p];
}

// The annual figure in pay period p: the state's months a year and hours a week, else 12
// and 40.
double PerPeriod(double annual, int p, const rd::areas::TAreaFileRecord& area) {
    const auto* st = Release().StateOf(area);
    const double m = st ? st->mpy : 12, h = st ? st->hpw : 40;
    switch (p) {
    case 1:
        return annual / m;
    case 2:
        return annual / m / 2;
    case 3:
        return annual / m / 4.33333;
    case 4:
        return annual / m / 4.33333 / h;
    default:
        return annual;
    }
}

// One row of profile options; every position is priced with them, mean and median.
struct TCase {
    const char* arg;     // --area
    const char* name;    // the record's name
    const char* country; // its country's name
    const char* industry;
    double size;
    int lowPct, highPct;
    int monthsAhead; // 0, 12 or -6
    int period;      // the pay period checked besides the annual figures
};

// Runs `movra price` for the positions (indexes of the position file) with each row's
// options, annual and in one pay period, and compares every figure.
void ExpectTheProgramsFigures(const std::vector<TCase>& cases,
                              const std::vector<std::size_t>& picked) {
    const TRelease& r = Release();
    // The planning date that many months from the release date (184 days back count -6).
    auto planDate = [](int months) {
        return months == 12 ? "2019-01-01" : months == -6 ? "2017-07-01" : "2018-01-01";
    };
    ASSERT_EQ(r.salaries.date, "01/01/2018");
    for (const auto& c : cases) {
        const auto& area = r.Area(c.name, c.country);
        for (const bool median : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, industry {}, {} million, {}, {}th/{}th, plan {}", c.arg,
                                     c.industry, c.size, median ? "median" : "mean", c.lowPct,
                                     c.highPct, planDate(c.monthsAhead)));
            std::vector<std::string> args = {"price",
                                             "--area",
                                             c.arg,
                                             "--industry",
                                             c.industry,
                                             "--size",
                                             fmt::format("{}", c.size),
                                             "--plan-date",
                                             planDate(c.monthsAhead),
                                             "--low-pct",
                                             std::to_string(c.lowPct),
                                             "--high-pct",
                                             std::to_string(c.highPct),
                                             "--format",
                                             "csv",
                                             median ? "--median" : "--mean"};
            for (const std::size_t i : picked)
                args.insert(args.end(), {"--id", std::to_string(i + 1)});
            const TRun annual = RunMovra(args);
            ASSERT_EQ(annual.status, 0) << annual.err;
            const auto figures = CsvFigures(annual.out);
            ASSERT_EQ(figures.size(), picked.size()) << annual.out;

            // The pay period: the program's own annual figures, divided.
            const int period = median ? (c.period % 4) + 1 : c.period;
            args.insert(args.end(), {"--pay-period", PayPeriodName(period)});
            const TRun periodic = RunMovra(args);
            ASSERT_EQ(periodic.status, 0) << periodic.err;
            const auto perPeriod = CsvFigures(periodic.out);
            ASSERT_EQ(perPeriod.size(), picked.size()) << periodic.out;

            const TProfile profile{&area,        &r.Industry(c.industry), c.size,
                                   median,       (c.lowPct - 5) / 5,      (95 - c.highPct) / 5,
                                   c.monthsAhead};
            for (const std::size_t i : picked) {
                SCOPED_TRACE(fmt::format("id {} {} (xAxis {})", i + 1, r.positions.records[i].title,
                                         r.salaries.records[i].xAxis));
                const TExpected e = Expect(i, profile);
                const auto& got = figures.at(static_cast<int>(i + 1));
                for (int k = 0; k < 3; ++k) {
                    SCOPED_TRACE(k == 0 ? "low" : k == 1 ? "middle" : "high");
                    const double base = std::stod(got[k]), incentive = std::stod(got[3 + k]),
                                 total = std::stod(got[6 + k]);
                    const double slack = 2e-6 * e.total[k];
                    EXPECT_NEAR(base, e.base[k], 0.5 + slack);
                    EXPECT_NEAR(total, e.total[k], 0.5 + slack);
                    EXPECT_EQ(incentive, total - base);

                    const auto& pp = perPeriod.at(static_cast<int>(i + 1));
                    const int decimals = period == 4 ? 2 : 0;
                    for (int f = 0; f < 3; ++f) {
                        const double exact = PerPeriod(std::stod(got[3 * f + k]), period, area) *
                                             std::pow(10, decimals);
                        const double printed =
                            std::round(std::stod(pp[3 * f + k]) * std::pow(10, decimals));
                        // Half to even; a third division by an inexact constant (weekly,
                        // hourly) may land a hair either side of a half.
                        const double window = 2e-6 * exact;
                        const bool nearHalf = std::fabs(exact - std::floor(exact) - 0.5) < window &&
                                              exact != std::floor(exact) + 0.5;
                        if (nearHalf)
                            EXPECT_NEAR(printed, exact, 0.5 + window) << pp[3 * f + k];
                        else
                            EXPECT_EQ(printed, HalfEven(exact)) << pp[3 * f + k];
                    }
                }
            }
        }
    }
}

TEST(MovraPriceFigures, EveryClassInEveryKindOfAreaMatchesTheReleaseFiles) {
    const TRelease& r = Release();
    const std::vector<TCase> cases = {
        {"United States Average", "United States Average", "United States", "0000", 100, 10, 90, 0,
         4},
        {"United States Average", "United States Average", "United States", "0000", 10, 25, 75, 12,
         1},
        {"Portland-Vancouver-Hillsboro, Oregon", "Portland-Vancouver-Hillsboro", "United States",
         "0000", 1000, 10, 90, 0, 3},
        {"Canada Average", "Canada Average", "Canada", "0000", 100, 15, 85, 0, 2},
        {"Toronto, Canada", "Toronto", "Canada", "0000", 10, 50, 50, 0, 4},
        {"United Kingdom Average", "United Kingdom Average", "United Kingdom", "0000", 100, 10, 90,
         0, 4},
        {"London Average, United Kingdom", "London Average", "United Kingdom", "0000", 1000, 20, 80,
         0, 1},
        {"Germany Average", "Germany Average", "Germany", "0000", 1000, 10, 90, 0, 3},
        {"Paris, France", "Paris", "France", "0000", 100, 30, 70, 0, 2},
        {"Portland-Vancouver-Hillsboro, Oregon", "Portland-Vancouver-Hillsboro", "United States",
         "2834", 100, 25, 75, 12, 4},
        {"Canada Average", "Canada Average", "Canada", "2834", 1000, 10, 90, 0, 1},
        {"United Kingdom Average", "United Kingdom Average", "United Kingdom", "0000", 10, 10, 90,
         -6, 2},
    };
    std::vector<std::uint8_t> countries;
    for (const auto& c : cases)
        countries.push_back(r.CountryOf(r.Area(c.name, c.country)).id);
    const auto picked = PositionsOfEachClass(countries);
    ASSERT_EQ(picked.size(), 6u);

    ExpectTheProgramsFigures(cases, picked);
}

TEST(MovraPriceFigures, SalesPositionsSplitTheTotalByTheSalesEquation) {
    const TRelease& r = Release();
    std::vector<std::size_t> picked; // the first two sales positions with survey data
    for (std::size_t i = 0; i < r.salaries.records.size() && picked.size() < 2; ++i) {
        const auto& s = r.salaries.records[i];
        const auto& p = r.positions.records[i];
        if (p.funcNum == 35 && s.salaries[2] > 0 && s.vStdDev > 0 && ClassOf(s) == kExperience &&
            r.IntlEntry(s.dot, kCanada) != nullptr && pf::CountryInSet(p.availCntrys, kCanada))
            picked.push_back(i);
    }
    ASSERT_EQ(picked.size(), 2u);
    ExpectTheProgramsFigures(
        {
            {"United States Average", "United States Average", "United States", "0000", 100, 10, 90,
             0, 1},
            {"Portland-Vancouver-Hillsboro, Oregon", "Portland-Vancouver-Hillsboro",
             "United States", "2834", 100, 25, 75, 12, 4},
            {"Toronto, Canada", "Toronto", "Canada", "0000", 100, 15, 85, -6, 3},
        },
        picked);
}

} // namespace
} // namespace movra::cli

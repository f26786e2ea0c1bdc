/*
 * Stands in for the lookups the salary engine needs, so a test can price without real area or
 * position data. Each override passes its arguments to the std::function member of matching
 * signature through one shared helper, Call, which also deals with members left empty.
 */
#pragma once
// The salary engine's required lookups (engine::TCalcLookups) answered by functions a test
// sets for its fixture. A lookup the test did not set fails the test and raises
// std::logic_error naming it, so a fixture states every service its engine uses.

#include "engine/TCalcSalary.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace movra::test {

class TCalcLookupsFake final : public engine::TCalcLookups {
public:
    using TCityDataRec = refdata::areas::TCityDataRec;

    // These start out empty. A test assigns the ones its engine will call, and may replace them
    // between calls, since each call reads the member afresh.
    std::function<std::uint8_t(const TCityDataRec&)> countryId;
    std::function<double(const TCityDataRec&)> exchangeRate;
    std::function<TCityDataRec(const TCityDataRec&)> nationalAverage;
    std::function<TCityDataRec()> usNational;
    std::function<std::optional<refdata::areas::TStateDataRec>(const TCityDataRec&)> stateOf;
    std::function<std::optional<posformat::TPosDataRec>(std::uint16_t id)> positionOfId;
    std::function<std::uint16_t()> positionCount;
    std::function<bool(std::uint16_t id, std::uint8_t country)> posInCountry;
    // The result record is filled through the reference; the bool is passed back to the engine as
    // it is.
    std::function<bool(std::uint16_t id, posformat::TAllPosDataRec& rec)> buildPosRec;

    std::uint8_t CountryId(const TCityDataRec& a) const override {
        return Call(countryId, "countryId", a);
    }
    double ExchangeRate(const TCityDataRec& a) const override {
        return Call(exchangeRate, "exchangeRate", a);
    }
    TCityDataRec NationalAverage(const TCityDataRec& a) const override {
        return Call(nationalAverage, "nationalAverage", a);
    }
    TCityDataRec USNational() const override { return Call(usNational, "usNational"); }
    std::optional<refdata::areas::TStateDataRec> StateOf(const TCityDataRec& a) const override {
        return Call(stateOf, "stateOf", a);
    }
    std::optional<posformat::TPosDataRec> PositionOfId(std::uint16_t id) const override {
        return Call(positionOfId, "positionOfId", id);
    }
    std::uint16_t PositionCount() const override { return Call(positionCount, "positionCount"); }
    bool PosInCountry(std::uint16_t id, std::uint8_t country) const override {
        return Call(posInCountry, "posInCountry", id, country);
    }
    bool BuildPosRec(std::uint16_t id, posformat::TAllPosDataRec& rec) const override {
        return Call(buildPosRec, "buildPosRec", id, rec);
    }

private:
    // The return type comes from the std::function itself, so one template serves every signature
    // here, with or without arguments.
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        if (!f) {
            // ADD_FAILURE marks the test failed even if the exception is caught on its way up. The
            // throw is still needed, as there is no sensible value to return.
            ADD_FAILURE() << "TCalcLookupsFake: the test did not set " << name;
            throw std::logic_error(std::string("TCalcLookupsFake: ") + name + " is not set");
        }
        // Forwarding keeps `rec` an lvalue reference, so what the test's function writes reaches
        // the engine's own record.
        return f(std::forward<A>(args)...);
    }
};

} // namespace movra::test

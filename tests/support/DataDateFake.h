#pragma once
// The position database as the organization profile requires it: its data date, which the
// test sets (a new release is a new date).

#include "refdata/profile/TOrgData.h"

namespace movra::test {

struct TDataDateFake final : refdata::profile::TOrgPositionData {
    explicit TDataDateFake(double d) : date(d) {}
    double DataDate() const override { return date; }
    double date; // whole days since 1899-12-30
};

} // namespace movra::test

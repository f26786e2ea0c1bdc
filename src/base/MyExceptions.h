#pragma once
// The failure classes every deliverable shares.
//
//  - EMyException: an expected error whose text alone is shown (so is any exception whose
//    message begins with "#>"; the handler strips the marker).
//  - EAbort: cancels an operation silently; the handler ignores it.
//  - EDataFilesDate: data files and program belong to different quarterly releases; start-up
//    ends without a further message.
//  - EHalt: a part of the program found one of the system's own data files missing or damaged
//    and has shown its box; the program ends without a further box (the salary engine's
//    EEngineHalt is one).

#include <stdexcept>
#include <string>

namespace movra::base {

class EMyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

class EDataFilesDate : public std::runtime_error {
public:
    EDataFilesDate() : std::runtime_error("Data files date does not match the program") {}
};

class EHalt : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace movra::base

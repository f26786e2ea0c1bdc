#pragma once
// The failure classes every deliverable shares, all of them EMovraError (platform/MovraError.h,
// where the whole family is listed):
//
//  - EMyException: an expected error whose text alone is shown (so is any exception whose
//    message begins with "#>"; the handler strips the marker).
//  - EAbort: cancels an operation silently; the handler ignores it.
//  - EDataFilesDate: data files and program belong to different quarterly releases; start-up
//    ends without a further message.
//  - EHalt: a part of the program found one of the system's own data files missing or damaged
//    and has shown its box; the program ends without a further box (the salary engine's
//    EEngineHalt is one).

#include "platform/MovraError.h"

#include <string>

namespace movra::base {

class EMyException : public platform::EMovraError {
public:
    using platform::EMovraError::EMovraError;
};

class EAbort : public platform::EMovraError {
public:
    EAbort() : platform::EMovraError("Operation aborted") {}
};

class EDataFilesDate : public platform::EMovraError {
public:
    EDataFilesDate() : platform::EMovraError("Data files date does not match the program") {}
};

class EHalt : public platform::EMovraError {
public:
    using platform::EMovraError::EMovraError;
};

} // namespace movra::base

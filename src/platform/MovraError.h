#pragma once
// EMovraError: the root of the system's own errors. Every exception class of the system derives
// from it, directly or through its kin, so that one catch takes any failure the system itself
// reports and a std::exception that is not one of them is known to come from elsewhere (the
// standard library, a broken contract). It lies here, in the lowest layer that throws.
//
// The family, and how the application handler (base/TAppHandler.h) shows each:
//
//   EMovraError                          anything not named below: the detail box
//    |- the platform errors              an operating-system service failed: EFolderError
//    |                                   (Folders.h), EInstanceError (TInstanceLock.h),
//    |                                   EProcessError (TProcess.h), ERegistryError
//    |                                   (TRegistry.h), ESharedBlockError (TSharedBlock.h);
//    |                                   the detail box
//    |- base::EMyException               an expected error whose text alone is shown
//    |   |                               (base/MyExceptions.h); so is any error whose text
//    |   |                               begins with "#>"
//    |   |- base::EMyFileStreamError     a file that cannot be created (base/TMyFileStream.h)
//    |   |- codec::EFormatError          a release file's bytes cannot be accepted
//    |   |   '- codec::EPosFileCorrupt   (codec/FormatError.h), and the readers' own kinds
//    |   |- engine::ESplineError         a survey curve the engine cannot fit
//    |   |- poslib::EPosLoadError        the position data cannot be loaded
//    |   '- cli::EPricingError           what `movra` cannot price, said to its user
//    |- base::EAbort                     cancels an operation silently: nothing is shown
//    |- base::EHalt                      a part has shown why it cannot go on: the program
//    |                                   ends quietly (engine::EEngineHalt among them)
//    |- base::EDataFilesDate             data files and program belong to different releases
//    |- base::EStreamError               the stream errors EFOpenError, EFCreateError,
//    |                                   EReadError, EWriteError (base/TMyFileStream.h)
//    |- rtf::ERtfError                   bytes that are no rich text (rtf/RtfReader.h)
//    |- refdata::areas::EAreaCacheInvalid  a cache of the area files that must be rebuilt
//    '- refdata::industry::EInOutError   the industry overlay file cannot be read
//                                        (refdata/industry/TSicFile.h)
//
// A caller that breaks a function's contract (an argument its header rules out) gets the
// standard library's std::logic_error kin (std::invalid_argument, std::out_of_range,
// std::length_error): that is a fault of the program, not an error it reports. Which failures
// are thrown and which are returned as results is said in platform/TResult.h.

#include <stdexcept>
#include <string>

namespace movra::platform {

class EMovraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace movra::platform

#pragma once
// The error every release-file codec raises for bytes it cannot accept: a short file, a
// field out of range, a wrong tag. The text names the file and what is wrong, and is shown
// to the user as it stands (an expected input/output error).

#include "base/MyExceptions.h"

#include <string>

namespace movra::codec {

class EFormatError : public base::EMyException {
public:
    using EMyException::EMyException;
};

// The position file's corruption message, which the position loader shows unchanged. The
// detail (record number, field) is kept apart for logs and the data kit.
class EPosFileCorrupt : public EFormatError {
public:
    explicit EPosFileCorrupt(std::string detail)
        : EFormatError("Error reading MovraWin.POS data file. File corrupted."),
          detail_(std::move(detail)) {}
    const std::string& Detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

} // namespace movra::codec

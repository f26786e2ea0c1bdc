#pragma once
// Whether a program file may be started on the user's behalf: nobody but the user and the
// superuser can have put it there or can change it.

#include <optional>
#include <string>

namespace movra::platform {

// The resolved path (symbolic links followed) of `file` when it is a regular file and it and
// every folder above it up to "/" are owned by the superuser or the current user and are not
// writable by group or others. A folder further up that others may write still counts when it
// has the sticky bit (as /tmp has): there nobody but its owner and an entry's owner may rename
// or remove that entry, and both are checked. The file's own folder gets no such allowance, as
// others could add a name to it. Nothing when the file is missing or any part fails the test.
std::optional<std::string> TrustedFile(const std::string& file);

} // namespace movra::platform

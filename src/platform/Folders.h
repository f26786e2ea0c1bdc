#pragma once
// Where the system finds and keeps its files.
//
//  home folder     $HOME, when it is an absolute path.
//  program folder  the folder of the running executable (or the library's host program);
//                  release files are read from here. Tests move it (MOVRA_PROGRAM_DIR,
//                  platform/TTestConfig.h).
//  user folder     $XDG_DATA_HOME/Tolvane/Quintrel/: files the system writes (user-defined
//                  averages, hybrid jobs, pay grades, personal report file, descriptions).
//  app-data folder $XDG_DATA_HOME (~/.local/share when unset); the backup folder lies below.
//  cache folder    $XDG_CACHE_HOME/quintrel/ (~/.cache/quintrel/): copies the system can make
//                  again, such as the loaded area database.
//  runtime folder  $XDG_RUNTIME_DIR/quintrel/, or a private 0700 folder under the cache
//                  folder; locks, sockets and the exchange file. Never a fixed name in /tmp.
// Folder results always end with '/'.

#include "platform/MovraError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace movra::platform {

// A folder that cannot be made, or an existing runtime folder that is not private to this user
// (owned by someone else, reachable by others, or a symbolic link).
class EFolderError : public EMovraError {
public:
    using EMovraError::EMovraError;
};

std::string HomeFolder(); // empty when HOME is unset or not absolute
std::string ProgramFolder();
std::string UserFolder();    // created when missing
std::string AppDataFolder(); // empty when it cannot be determined
std::string RuntimeFolder(); // created 0700 when missing; raises EFolderError
std::string TempFolder();    // private per-user temporary folder (runtime folder + "tmp/")
std::string CacheFolder();   // created when missing; empty when unknown or it cannot be made

// Finds `name` in `folder` without regard to case: the exact name first, then a folder
// listing. `name` may hold subfolders separated by '/' or '\\'; each part is matched the same
// way. nullopt when there is no such file.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

// The path of a file of `folder` for `name`: the existing file whatever its case, else
// folder/name as given (so a file about to be created keeps the caller's spelling).
std::filesystem::path ResolveNoCase(const std::filesystem::path& folder, std::string_view name);

// `name` made safe as one file or object name: every byte other than a letter, digit, '_', '-'
// or '.' becomes '_' (an empty name becomes "_").
std::string SafeFileName(std::string_view name);

} // namespace movra::platform

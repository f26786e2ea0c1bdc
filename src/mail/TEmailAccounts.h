#pragma once
// The SMTP accounts of the e-mail feature and their file "info.ema": 457-byte records one after
// another, each scrambled on its own (docs/formats/info-ema.md). Strings are length-prefixed
// Windows-1252 texts in the file and UTF-8 in memory.
//
// Passwords never reach the file: the record keeps its password field, written empty, and the
// password lives in the desktop keyring (or only for the run where none runs). A password found
// in an older file is read so that it can be moved to the keyring.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace movra::mail {

inline constexpr std::size_t kAccountRecordSize = 457;
inline constexpr const char* kAccountFileName = "info.ema";
// The key stream of the account records starts afresh from this seed for every record.
inline constexpr std::uint32_t kAccountScrambleSeed = 0x454D'4131; // "EMA1"

struct TEmailAccount {
    std::string displayName; // at most 100 characters
    std::string address;     // at most 100
    std::string server;      // at most 100: "host", "host:port" or an smtp:// / smtps:// URL
    std::string userName;    // at most 100; empty: the address logs in
    std::string password;    // at most 50; in memory only
    bool selected = false;   // the account last used
    bool requiresAuth = false;

    // display name + " (" + address + ")", as the "From:" list shows an account.
    std::string FromCaption() const;
    // The name the server is asked to log in with: the user name, else the address.
    const std::string& LoginName() const { return userName.empty() ? address : userName; }
    bool operator==(const TEmailAccount&) const = default;
};

// Reads the bytes of an account file. A size that is not a whole number of records or a
// string longer than its field raises codec::EFormatError naming `fileName` and the record.
// Exactly one account comes back selected when there is any: the first marked one, else the
// first.
std::vector<TEmailAccount> DecodeAccounts(std::span<const std::uint8_t> bytes,
                                          const std::string& fileName);
// The file's bytes: every password field written empty, exactly one record selected (as
// DecodeAccounts chooses). A text too long for its field, or with a character Windows-1252
// lacks, raises base::EMyException naming the field.
std::vector<std::uint8_t> EncodeAccounts(const std::vector<TEmailAccount>& accounts);

// Where the account file is written: base::BackupFolder("TQ") + "info.ema"; empty when the
// application-data folder is unknown.
std::string AccountFilePath();
// The accounts of the first existing file among AccountFilePath() and the program folder's
// copy; none when neither exists. A damaged file raises codec::EFormatError (the file is left
// as it is, so nothing the user saved is lost).
std::vector<TEmailAccount> LoadAccounts(const std::string& primary, const std::string& fallback);
// Saves atomically to `fileName`, creating its folder; raises base::EMyException on failure.
void SaveAccounts(const std::string& fileName, const std::vector<TEmailAccount>& accounts);
// The index of the selected account; -1 when there is none.
int SelectedAccount(const std::vector<TEmailAccount>& accounts);
// Marks `index` as the only selected account.
void SelectAccount(std::vector<TEmailAccount>& accounts, int index);

} // namespace movra::mail

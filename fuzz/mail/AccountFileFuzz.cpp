// The account file "info.ema": any bytes are refused with a format error or decode to accounts
// that, written again, read back the same (passwords written empty, one account selected).
#include "codec/FormatError.h"
#include "mail/TEmailAccounts.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace mail = movra::mail;
    std::vector<mail::TEmailAccount> accounts;
    try {
        accounts = mail::DecodeAccounts(std::span(data, size), "info.ema");
    } catch (const movra::codec::EFormatError&) {
        return 0;
    }
    if (accounts.size() != size / mail::kAccountRecordSize)
        std::abort();
    if (!accounts.empty() && mail::SelectedAccount(accounts) < 0)
        std::abort();
    std::vector<std::uint8_t> again;
    try {
        again = mail::EncodeAccounts(accounts);
    } catch (const movra::base::EMyException&) {
        return 0; // a text the file's code page cannot hold again: refused, never cut
    }
    auto back = mail::DecodeAccounts(again, "info.ema");
    for (auto& a : accounts)
        a.password.clear();
    if (back != accounts)
        std::abort();
    return 0;
}

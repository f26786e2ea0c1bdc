#include "mail/TEmailAccounts.h"

#include "base/FileUtils.h"
#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "codec/ByteCursor.h"
#include "codec/FormatError.h"
#include "codec/TScrambler.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace movra::mail {

namespace {

struct TField {
    const char* name;
    std::size_t capacity;
};
constexpr TField kDisplay{"display name", 100};
constexpr TField kAddress{"e-mail address", 100};
constexpr TField kServer{"SMTP server", 100};
constexpr TField kUser{"SMTP user name", 100};
constexpr TField kPassword{"SMTP password", 50};

void Scramble(std::span<std::uint8_t> record) {
    codec::TScrambler keys(kAccountScrambleSeed);
    keys.Apply(record);
}

std::string ReadText(codec::TByteReader& in, const TField& field) {
    return base::Cp1252ToUtf8(in.ShortString(field.capacity, field.name));
}

void WriteText(codec::TByteWriter& out, const std::string& text, const TField& field,
               std::size_t record) {
    const auto bytes = base::Utf8ToCp1252Exact(text);
    const std::string where =
        "E-mail account " + std::to_string(record + 1) + ": the " + field.name;
    if (!bytes)
        throw base::EMyException(where + " has a character that cannot be saved.");
    if (bytes->size() > field.capacity)
        throw base::EMyException(where + " is longer than " + std::to_string(field.capacity) +
                                 " characters.");
    out.ShortString(*bytes, field.capacity);
}

void ChooseOneSelected(std::vector<TEmailAccount>& accounts) {
    SelectAccount(accounts, SelectedAccount(accounts) < 0 && !accounts.empty()
                                ? 0
                                : SelectedAccount(accounts));
}

} // namespace

std::string TEmailAccount::FromCaption() const {
    return displayName + " (" + address + ")";
}

int SelectedAccount(const std::vector<TEmailAccount>& accounts) {
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].selected)
            return static_cast<int>(i);
    return -1;
}

void SelectAccount(std::vector<TEmailAccount>& accounts, int index) {
    for (std::size_t i = 0; i < accounts.size(); ++i)
        accounts[i].selected = static_cast<int>(i) == index;
}

std::vector<TEmailAccount> DecodeAccounts(std::span<const std::uint8_t> bytes,
                                          const std::string& fileName) {
    if (bytes.size() % kAccountRecordSize != 0)
        throw codec::EFormatError(fileName + ": the file is damaged (" +
                                  std::to_string(bytes.size()) +
                                  " bytes are no whole number of 457-byte accounts).");
    std::vector<TEmailAccount> accounts;
    for (std::size_t at = 0; at < bytes.size(); at += kAccountRecordSize) {
        std::vector<std::uint8_t> record(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                         bytes.begin() +
                                             static_cast<std::ptrdiff_t>(at + kAccountRecordSize));
        Scramble(record);
        codec::TByteReader in(record, fileName + ", account " +
                                          std::to_string(at / kAccountRecordSize + 1));
        TEmailAccount a;
        a.displayName = ReadText(in, kDisplay);
        a.address = ReadText(in, kAddress);
        a.server = ReadText(in, kServer);
        a.userName = ReadText(in, kUser);
        a.password = ReadText(in, kPassword);
        a.selected = in.U8("selected") != 0;
        a.requiresAuth = in.U8("requires authentication") != 0;
        accounts.push_back(std::move(a));
    }
    ChooseOneSelected(accounts);
    return accounts;
}

std::vector<std::uint8_t> EncodeAccounts(const std::vector<TEmailAccount>& accountsIn) {
    auto accounts = accountsIn;
    ChooseOneSelected(accounts);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const auto& a = accounts[i];
        codec::TByteWriter out;
        WriteText(out, a.displayName, kDisplay, i);
        WriteText(out, a.address, kAddress, i);
        WriteText(out, a.server, kServer, i);
        WriteText(out, a.userName, kUser, i);
        WriteText(out, {}, kPassword, i);
        out.U8(a.selected ? 1 : 0);
        out.U8(a.requiresAuth ? 1 : 0);
        auto record = out.Take();
        Scramble(record);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::string AccountFilePath() {
    const std::string folder = base::BackupFolder("TQ");
    return folder.empty() ? std::string() : folder + kAccountFileName;
}

std::vector<TEmailAccount> LoadAccounts(const std::string& primary, const std::string& fallback) {
    for (const auto& name : {primary, fallback}) {
        std::error_code ec;
        if (name.empty() || !std::filesystem::is_regular_file(name, ec))
            continue;
        std::ifstream in(name, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        if (in.bad())
            throw base::EMyException("Error reading data from file: " + name);
        return DecodeAccounts(bytes, name);
    }
    return {};
}

void SaveAccounts(const std::string& fileName, const std::vector<TEmailAccount>& accounts) {
    const auto bytes = EncodeAccounts(accounts);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    if (ec)
        throw base::EMyException("Unable to create the folder of " + fileName + ": " +
                                 ec.message());
    base::SaveFileAtomic(fileName,
                         std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

} // namespace movra::mail

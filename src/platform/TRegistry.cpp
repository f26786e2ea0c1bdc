#include "platform/TRegistry.h"

#include "platform/FileSystem.h"
#include "platform/TSettingsDocument.h"
#include "platform/TTestConfig.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace movra::platform {

namespace {

// The result ends in a slash, so callers can append to it directly; an unset or empty variable
// gives an empty string.
std::string EnvFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    std::string folder(value);
    if (folder.back() != '/')
        folder.push_back('/');
    return folder;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Owns one descriptor, negative meaning none. Copying is deleted because two owners would close
// the same number twice.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Missing is kept apart from Failed because a writer may start a new store when no file exists,
// but must not replace one it could not read.
enum class TLoad { Ok, Missing, Failed };

// Reads and parses the whole store file. `error` names the problem on Failed.
TLoad LoadStore(const std::string& path, TSettingsDocument& doc, std::string& error) {
    doc = {};
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return TLoad::Missing;
        error = "Cannot open the settings file " + path + ": " + ErrnoText();
        return TLoad::Failed;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "The settings file " + path + " is not a regular file.";
        return TLoad::Failed;
    }
    // Stops here instead of letting ParseSettings return an empty document, which Modify would
    // take for the real contents and write back.
    if (static_cast<unsigned long long>(st.st_size) > kMaxSettingsFileSize) {
        error = "The settings file " + path + " is too large to be a settings file.";
        return TLoad::Failed;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = "Cannot read the settings file " + path + ": " + ErrnoText();
            return TLoad::Failed;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    doc = ParseSettings(text);
    return TLoad::Ok;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `text` to a temporary file beside `path` and renames it over `path`; the old file
// stays whole when anything fails.
void ReplaceFile(const std::string& path, const std::string& text) {
    // What saves killed halfway left beside the file goes first.
    const std::filesystem::path file(path);
    RemoveStaleTemporaries(file.parent_path().string(),
                           [name = file.filename().string()](std::string_view entry) {
                               return IsTemporaryName(entry, name, 6, "");
                           });
    std::string temp = path + ".XXXXXX";
    const int raw = ::mkostemp(temp.data(), O_CLOEXEC);
    if (raw < 0)
        throw ERegistryError("Cannot create a temporary file beside " + path + ": " + ErrnoText());
    TFd fd(raw);
    const auto fail = [&](const std::string& what) {
        const std::string reason = ErrnoText();
        ::unlink(temp.c_str());
        throw ERegistryError(what + " " + path + ": " + reason);
    };
    if (::fchmod(fd.Get(), 0600) != 0 || !WriteAll(fd.Get(), text) || ::fsync(fd.Get()) != 0)
        fail("Cannot write the settings file");
    if (::close(fd.Release()) != 0)
        fail("Cannot write the settings file");
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail("Cannot replace the settings file");
    const std::string folder = std::filesystem::path(path).parent_path().string();
    TFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

struct TRegistry::TState {
    TSettingsDocument doc;

    // The current contents of the store (empty when it is missing or unreadable). The file is
    // read again every time: another process may have replaced it, and a file stamp (inode,
    // size, time) can repeat within the file system's time resolution.
    const TSettingsDocument& Current(const std::string& path) {
        std::string error;
        // LoadStore clears doc itself, but an empty path skips that call, and the previous
        // contents would otherwise remain.
        if (path.empty() || LoadStore(path, doc, error) == TLoad::Failed)
            doc = {};
        return doc;
    }
};

TRegistry::TRegistry(TRootKey root) : state_(std::make_unique<TState>()), root_(root) {}

TRegistry::~TRegistry() = default;

std::string TRegistry::StorePath(TRootKey root) {
    if (root == TRootKey::LocalMachine) {
        const std::string& folder = TestConfig().machineSettingsFolder;
        return (folder.empty() ? std::string("/etc/xdg/Tolvane/") : folder) + "registry.ini";
    }
    std::string folder = TestConfig().userSettingsFolder;
    if (folder.empty()) {
        std::string config = EnvFolder("XDG_CONFIG_HOME");
        if (config.empty() || config.front() != '/') {
            const std::string home = EnvFolder("HOME");
            if (home.empty())
                return {};
            config = home + ".config/";
        }
        folder = config + "Tolvane/";
    }
    return folder + "registry.ini";
}

namespace {

// Locked read-modify-write of the user's store. `change` returns false when it changed nothing,
// in which case the file is left alone.
template <typename F> void Modify(const std::string& path, F&& change) {
    if (path.empty())
        throw ERegistryError(
            "The settings folder is unknown (neither XDG_CONFIG_HOME nor HOME is set).");
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // The lock sits on a separate file because ReplaceFile swaps the store for a new inode, and a
    // lock on the old one would not hold back the next writer. It is held until lock leaves scope,
    // after the replace.
    const std::string lockPath = path + ".lock";
    TFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.Get() < 0)
        throw ERegistryError("Cannot open the settings lock " + lockPath + ": " + ErrnoText());
    while (::flock(lock.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            throw ERegistryError("Cannot lock the settings file " + path + ": " + ErrnoText());
    // Loaded only once the lock is held, so the change is applied to the last finished write. A
    // missing file gives an empty document to start from.
    TSettingsDocument doc;
    std::string error;
    if (LoadStore(path, doc, error) == TLoad::Failed)
        throw ERegistryError(error);
    if (change(doc))
        ReplaceFile(path, SerializeSettings(doc));
}

} // namespace

bool TRegistry::OpenKey(std::string_view key, bool canCreate) {
    // Closing first means a failed open leaves no key open, not the earlier one.
    CloseKey();
    if (root_ == TRootKey::LocalMachine)
        return false;
    const std::string path = StorePath(root_);
    const std::string normal = TSettingsDocument::NormaliseKey(key);
    // A parent path counts as existing: with only software\Tolvane stored, software opens, and
    // gets no entry of its own until a value is written.
    if (!state_->Current(path).KeyExists(normal)) {
        if (!canCreate)
            return false;
        try {
            Modify(path, [&](TSettingsDocument& doc) {
                // Checked again under the lock, as another process may have added the key since
                // the first look.
                if (doc.KeyExists(normal))
                    return false;
                doc.AddKey(normal);
                return true;
            });
        } catch (const ERegistryError&) {
            return false;
        }
    }
    currentKey_ = normal;
    readOnly_ = false;
    open_ = true;
    return true;
}

bool TRegistry::OpenKeyReadOnly(std::string_view key) {
    CloseKey();
    const std::string normal = TSettingsDocument::NormaliseKey(key);
    if (!state_->Current(StorePath(root_)).KeyExists(normal))
        return false;
    currentKey_ = normal;
    readOnly_ = true;
    open_ = true;
    return true;
}

void TRegistry::CloseKey() {
    currentKey_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::KeyExists(std::string_view key) const {
    return state_->Current(StorePath(root_)).KeyExists(key);
}

namespace {

const TSettingValue* Lookup(const TSettingsDocument& doc, const std::string& key,
                            std::string_view name) {
    const TSettingsKey* found = doc.FindKey(key);
    return found ? TSettingsDocument::FindValue(*found, name) : nullptr;
}

// Copies the value out, so the result outlives the next reload. Types are not converted: a stored
// i:5 read as a byte gives nullopt.
template <typename T> std::optional<T> Typed(const TSettingValue* value) {
    if (value == nullptr || !std::holds_alternative<T>(value->value))
        return std::nullopt;
    return std::get<T>(value->value);
}

} // namespace

bool TRegistry::ValueExists(std::string_view name) const {
    return open_ && Lookup(state_->Current(StorePath(root_)), currentKey_, name) != nullptr;
}

std::optional<std::string> TRegistry::ReadString(std::string_view name) const {
    return open_ ? Typed<std::string>(Lookup(state_->Current(StorePath(root_)), currentKey_, name))
                 : std::nullopt;
}

std::optional<bool> TRegistry::ReadBool(std::string_view name) const {
    return open_ ? Typed<bool>(Lookup(state_->Current(StorePath(root_)), currentKey_, name))
                 : std::nullopt;
}

std::optional<std::uint8_t> TRegistry::ReadByte(std::string_view name) const {
    return open_ ? Typed<std::uint8_t>(Lookup(state_->Current(StorePath(root_)), currentKey_, name))
                 : std::nullopt;
}

std::optional<std::int32_t> TRegistry::ReadInteger(std::string_view name) const {
    return open_ ? Typed<std::int32_t>(Lookup(state_->Current(StorePath(root_)), currentKey_, name))
                 : std::nullopt;
}

void TRegistry::Write(std::string_view name, TSettingVariant value) {
    if (!open_)
        throw ERegistryError("No settings key is open.");
    if (readOnly_)
        throw ERegistryError("The settings key " + currentKey_ + " is open read-only.");
    if (name.empty())
        throw ERegistryError("A settings value needs a name.");
    // AddKey makes the entry if the key existed only as a parent or has gone since it was opened.
    // value can be moved because Modify runs the change at most once.
    Modify(StorePath(root_), [&](TSettingsDocument& doc) {
        TSettingsDocument::SetValue(doc.AddKey(currentKey_), name, std::move(value));
        return true;
    });
}

void TRegistry::WriteString(std::string_view name, std::string_view value) {
    Write(name, std::string(value));
}
void TRegistry::WriteBool(std::string_view name, bool value) {
    Write(name, value);
}
void TRegistry::WriteByte(std::string_view name, std::uint8_t value) {
    Write(name, value);
}
void TRegistry::WriteInteger(std::string_view name, std::int32_t value) {
    Write(name, value);
}

bool TRegistry::DeleteValue(std::string_view name) {
    if (!open_)
        throw ERegistryError("No settings key is open.");
    if (readOnly_)
        throw ERegistryError("The settings key " + currentKey_ + " is open read-only.");
    bool deleted = false;
    Modify(StorePath(root_), [&](TSettingsDocument& doc) {
        // If AddKey has to create the key here, the deletion finds nothing and returns false, so
        // Modify writes nothing and the new entry is dropped with the document.
        TSettingsKey& key = doc.AddKey(currentKey_);
        deleted = TSettingsDocument::DeleteValue(key, name);
        return deleted;
    });
    return deleted;
}

} // namespace movra::platform

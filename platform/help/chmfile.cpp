// SPDX-License-Identifier: MIT
// The CHM reader: the structure check (chmstructure.cpp) on the very descriptor chmlib is
// then handed, and chmlib, opened on first use, behind RAII.
#include "platform/help/chmfile.h"

#include <chm_lib.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/help/chmstructure.h"
#include "platform/sharedlibrary.h"

static_assert(kChmUncompressedSection == CHM_UNCOMPRESSED && kChmCompressedSection == CHM_COMPRESSED &&
              kChmMaxPathLength == CHM_MAX_PATHLEN);

namespace {

// The chmlib functions the reader calls.
struct ChmFunctions {
    decltype(&::chm_open) open;
    decltype(&::chm_close) close;
    decltype(&::chm_enumerate) enumerate;
    decltype(&::chm_resolve_object) resolveObject;
    decltype(&::chm_retrieve_object) retrieveObject;
};

bool bindChm(SymbolBinder& bind, ChmFunctions& f)
{
    return bind(f.open, "chm_open") && bind(f.close, "chm_close") && bind(f.enumerate, "chm_enumerate") &&
           bind(f.resolveObject, "chm_resolve_object") && bind(f.retrieveObject, "chm_retrieve_object");
}

// chmlib, or nullptr when it cannot be loaded. An open file implies a table.
const ChmFunctions* chmlib()
{
    static SharedLibrary<ChmFunctions> library(VELMO_CHM_SONAME, bindChm);
    return library.functions();
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

// Exactly length bytes at offset, or false.
bool readAt(int fd, std::uint64_t offset, std::size_t length, std::string& out)
{
    out.assign(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out.data() + done, length - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::optional<std::string> readObject(chmFile* file, const char* path)
{
    const ChmFunctions& chm = *chmlib();
    chmUnitInfo info{};
    if (chm.resolveObject(file, path, &info) != CHM_RESOLVE_SUCCESS ||
        info.length > ChmFile::kMaxObjectSize)
        return std::nullopt;
    std::string bytes(std::size_t(info.length), '\0');
    if (info.length != 0 &&
        chm.retrieveObject(file, &info, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            LONGINT64(info.length)) != LONGINT64(info.length))
        return std::nullopt;
    return bytes;
}

int collectPath(chmFile*, chmUnitInfo* info, void* context)
{
    // A damaged entry can have no name, or a folder's name with a file's flags.
    const std::string_view path(info->path);
    if (!path.empty() && path.back() != '/')
        static_cast<std::vector<std::string>*>(context)->emplace_back(path);
    return CHM_ENUMERATOR_CONTINUE;
}

std::string internalPath(std::string_view path)
{
    std::string p(path);
    if (p.empty() || (p[0] != '/' && p.rfind("::", 0) != 0))
        p.insert(p.begin(), '/');
    return p;
}

bool endsWithNoCase(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() &&
           strncasecmp(s.data() + s.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

} // namespace

void ChmFile::Closer::operator()(chmFile* file) const noexcept
{
    chmlib()->close(file);
}

ChmFile::ChmFile() noexcept = default;
ChmFile::ChmFile(ChmFile&& other) noexcept = default;
ChmFile& ChmFile::operator=(ChmFile&& other) noexcept = default;
ChmFile::~ChmFile() = default;

ChmFile::ChmFile(const std::string& path)
{
    // Opening without blocking: a named pipe or a device at the path must not
    // hold the caller. Only a regular file is read at all.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0) {
        m_failure = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? Failure::Missing
                                                                                 : Failure::Unreadable;
        return;
    }
    if (::fstat(fd.get(), &st) != 0) {
        m_failure = Failure::Unreadable;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        m_failure = Failure::NotAFile;
        return;
    }
    m_failure = Failure::Damaged;
    const auto readFd = [&fd](std::uint64_t offset, std::size_t length, std::string& out) {
        return readAt(fd.get(), offset, length, out);
    };
    if (!chmStructureIsSound(std::uint64_t(st.st_size), readFd))
        return;
    // Without chmlib a sound file still cannot be read.
    const ChmFunctions* chm = chmlib();
    if (chm == nullptr) {
        m_failure = Failure::NoLibrary;
        return;
    }
    // chmlib opens a path of its own: the descriptor's, so that it reads the
    // very file checked above even if the path is replaced meanwhile. Without
    // /proc, the path itself, if it still names that file.
    const std::string checked = "/proc/self/fd/" + std::to_string(fd.get());
    std::unique_ptr<chmFile, Closer> file(chm->open(checked.c_str()));
    struct stat now {};
    if (!file && ::stat(checked.c_str(), &now) != 0 && ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
        now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        file.reset(chm->open(path.c_str()));
    if (!file)
        return;
    std::vector<std::string> objects;
    constexpr int kAllFiles =
        CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_META | CHM_ENUMERATE_SPECIAL | CHM_ENUMERATE_FILES;
    if (!chm->enumerate(file.get(), kAllFiles, collectPath, &objects))
        return;
    m_file = std::move(file);
    m_objects = std::move(objects);
    m_failure = Failure::None;
}

const std::string* ChmFile::find(std::string_view path) const
{
    const std::string p = internalPath(path);
    const auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const std::string& o) {
        return strcasecmp(o.c_str(), p.c_str()) == 0;
    });
    return it == m_objects.end() ? nullptr : &*it;
}

bool ChmFile::contains(std::string_view path) const
{
    return find(path) != nullptr;
}

std::optional<std::string> ChmFile::read(std::string_view path) const
{
    const std::string* stored = find(path);
    if (!stored)
        return std::nullopt;
    return readObject(m_file.get(), stored->c_str());
}

std::optional<std::uint64_t> ChmFile::size(std::string_view path) const
{
    const std::string* stored = find(path);
    chmUnitInfo info{};
    if (!stored || chmlib()->resolveObject(m_file.get(), stored->c_str(), &info) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    return info.length;
}

// Compilers store the topic as its path at compile time (possibly absolute,
// possibly with "\"), so the longest "/" suffix that names a stored file is
// the topic.
std::optional<std::string> ChmFile::resolveContext(HelpContext context) const
{
    const auto ivb = read("/#IVB");
    const auto strings = read("/#STRINGS");
    const auto topic = ivb && strings ? chmContextTopic(*ivb, *strings, context) : std::nullopt;
    if (!topic)
        return std::nullopt;
    std::string name = internalPath(*topic);
    std::replace(name.begin(), name.end(), '\\', '/');
    for (std::size_t slash = 0; slash != std::string::npos; slash = name.find('/', slash + 1)) {
        if (const std::string* stored = find(std::string_view(name).substr(slash)))
            return *stored;
    }
    return std::nullopt;
}

std::optional<std::string> ChmFile::contentsPath() const
{
    for (const std::string& o : m_objects) {
        if (o.size() > 1 && o[0] == '/' && o[1] != '#' && o[1] != '$' && endsWithNoCase(o, ".hhc"))
            return o;
    }
    return std::nullopt;
}

// SPDX-License-Identifier: MIT
// The unpacked-picture cache: the bundle opened safely and checked whole, pictures over its
// mapped pages, and the bundle written anew off the first frame.
#include "platform/pictures/picturecache.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// XXH3 inlined from Debian's header: a digest that is the same in every process (Qt's qHash is
// seeded per process), at a fraction of an instruction a byte, with no library to load.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace picturecache {

namespace {

constexpr char kBundleName[] = "pictures.bundle";
constexpr char kProgramFolderName[] = "calcvelmo";

// A folder the cache may trust: a directory (not a link), the user's, that no one else may write.
bool isOwnFolder(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

int openFolder(const QString& folder)
{
    if (folder.isEmpty())
        return -1;
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && !isOwnFolder(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The folder, and its parent where missing (the cache home, which the user's session may not have
// made yet), as the base directory rules make them: mode 0700.
int makeFolder(const QString& folder)
{
    const int fd = openFolder(folder);
    if (fd >= 0 || folder.isEmpty())
        return fd;
    const QByteArray path = QFile::encodeName(folder);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0)
        mkdir(path.left(slash).constData(), 0700);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return -1;
    return openFolder(folder);
}

// Writes whole blocks to fd, a buffer's worth at a time.
class Writer {
public:
    explicit Writer(int fd) : m_fd(fd) { m_buffer.reserve(kBuffer); }
    void append(const void* data, std::size_t bytes)
    {
        const auto* at = static_cast<const char*>(data);
        while (bytes > 0 && m_ok) {
            const std::size_t part = std::min(bytes, kBuffer - m_buffer.size());
            m_buffer.insert(m_buffer.end(), at, at + part);
            at += part;
            bytes -= part;
            if (m_buffer.size() == kBuffer)
                flush();
        }
    }
    void zeros(std::size_t bytes) { m_buffer.resize(m_buffer.size() + bytes, 0); }  // < 16 at a time
    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr std::size_t kBuffer = 256 * 1024;
    void flush()
    {
        for (std::size_t at = 0; m_ok && at < m_buffer.size();) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + at, m_buffer.size() - at);
            if (n > 0)
                at += std::size_t(n);
            else if (n < 0 && errno != EINTR)
                m_ok = false;  // ENOSPC, EDQUOT, EIO: the bundle is given up
        }
        m_buffer.clear();
    }
    const int m_fd;
    bool m_ok = true;
    std::vector<char> m_buffer;
};

// The temporary files of writers that have ended without renaming theirs (a start ended by a
// signal while it wrote): ".pictures.bundle.<process>.<serial>" of a process that is no more.
void removeAbandoned(int dir)
{
    const int fd = dup(dir);
    DIR* entries = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!entries) {
        if (fd >= 0)
            close(fd);
        return;
    }
    const std::string prefix = std::string(".") + kBundleName + '.';
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            unlinkat(dir, name.c_str(), 0);
    }
    closedir(entries);
}

} // namespace

struct Cache::Mapping {
    const unsigned char* base = nullptr;
    std::size_t size = 0;
    std::vector<picturebundle::Entry> entries;
    ~Mapping()
    {
        if (base)
            munmap(const_cast<unsigned char*>(base), size);
    }

    const picturebundle::Entry* entryOf(const Key& key) const
    {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
        return it == entries.end() ? nullptr : &*it;
    }

    // The bundle in folder: opened without following a link or blocking on a FIFO, required a
    // regular file of the user's of a sane size, mapped and its index checked whole; none otherwise.
    static std::shared_ptr<const Mapping> open(const QString& folder)
    {
        const int dir = openFolder(folder);
        if (dir < 0)
            return {};
        const int fd = openat(dir, kBundleName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        close(dir);
        if (fd < 0)
            return {};
        struct stat st;
        void* base = MAP_FAILED;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            st.st_size >= off_t(picturebundle::kHeaderSize) && std::uint64_t(st.st_size) <= picturebundle::kLargestBundle)
            base = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (base == MAP_FAILED)
            return {};
        auto mapping = std::make_shared<Mapping>();
        mapping->base = static_cast<const unsigned char*>(base);
        mapping->size = std::size_t(st.st_size);
        auto entries = picturebundle::readIndex({mapping->base, mapping->size});
        if (!entries)
            return {};
        mapping->entries = std::move(*entries);
        return mapping;
    }
};

Key keyOf(QByteArrayView stored)
{
    return {quint64(XXH3_64bits(stored.data(), std::size_t(stored.size()))), quint64(stored.size())};
}

Cache::Cache(QString folder) : m_folder(std::move(folder)) {}

Cache::~Cache() = default;

QString Cache::bundlePath(const QString& folder)
{
    return folder + QLatin1Char('/') + QLatin1String(kBundleName);
}

std::shared_ptr<const Cache::Mapping> Cache::mapping()
{
    if (auto mapped = m_mapped.lock())
        return mapped;
    if (m_untrusted)
        return {};  // looked for, and nothing found to trust: not looked for again until written
    auto mapped = Mapping::open(m_folder);
    m_mapped = mapped;
    m_untrusted = !mapped;
    if (!std::exchange(m_opened, true))
        m_pinned = mapped;
    return mapped;
}

QImage Cache::find(const Key& key)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<const Mapping> mapped = mapping();
    const picturebundle::Entry* e = mapped ? mapped->entryOf(key) : nullptr;
    if (!e)
        return {};
    // The image keeps the mapping: read-only pages, so the image is made over const data and
    // copied if it is ever written to.
    auto* owner = new std::shared_ptr<const Mapping>(std::move(mapped));
    return QImage(
        (*owner)->base + e->offset, int(e->width), int(e->height), qsizetype(e->stride),
        e->format == picturebundle::kAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32,
        [](void* kept) { delete static_cast<std::shared_ptr<const Mapping>*>(kept); }, owner);
}

void Cache::keep(const Key& key, const QImage& image)
{
    std::lock_guard lock(m_mutex);
    // Without a folder to write to, nothing is kept: the pictures go with their last use, as
    // they would with no cache.
    if (!std::exchange(m_folderTried, true)) {
        const int dir = makeFolder(m_folder);
        m_unwritable = dir < 0;
        if (dir >= 0)
            close(dir);
    }
    if (m_unwritable || image.isNull())
        return;
    for (const auto& kept : m_kept)
        if (kept.first == key)
            return;
    m_kept.emplace_back(key, image);
}

bool Cache::hasKept() const
{
    std::lock_guard lock(m_mutex);
    return !m_kept.empty();
}

void Cache::unpin()
{
    std::lock_guard lock(m_mutex);
    m_pinned.reset();
}

bool Cache::write()
{
    std::lock_guard writing(m_writing);
    std::vector<std::pair<Key, QImage>> kept;
    {
        std::lock_guard lock(m_mutex);
        if (m_kept.empty() || m_unwritable) {
            m_kept.clear();
            return !m_unwritable;
        }
        kept = std::exchange(m_kept, {});
    }
    // Written without the lock: look-ups go on meanwhile.
    const bool written = writeBundle(m_folder, kept);
    std::lock_guard lock(m_mutex);
    if (!written) {
        m_unwritable = true;
        return false;
    }
    // Later look-ups open the new bundle; images over the old one keep it.
    m_mapped.reset();
    m_pinned.reset();
    m_untrusted = false;
    return true;
}

bool Cache::writeBundle(const QString& folder, const std::vector<std::pair<Key, QImage>>& kept)
{
    const int dir = makeFolder(folder);
    if (dir < 0)
        return false;
    removeAbandoned(dir);
    // The union with the bundle as it is now (another start may have written it since ours was
    // opened): what was kept first, then what the bundle holds that was not.
    const std::shared_ptr<const Mapping> current = Mapping::open(folder);
    struct Source {
        const uchar* rows;
        qsizetype stride;
    };
    std::vector<picturebundle::Entry> entries;
    std::vector<Source> sources;
    std::vector<QImage> images;
    images.reserve(kept.size());
    for (const auto& [key, image] : kept) {
        const bool alpha = image.hasAlphaChannel();
        images.push_back(image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
        picturebundle::Entry e;
        e.key = key;
        e.width = quint32(image.width());
        e.height = quint32(image.height());
        e.format = alpha ? picturebundle::kAlpha : picturebundle::kOpaque;
        entries.push_back(e);
        sources.push_back({images.back().constBits(), images.back().bytesPerLine()});
    }
    const std::size_t ours = entries.size();
    if (current)
        for (const picturebundle::Entry& e : current->entries)
            if (std::none_of(entries.begin(), entries.end(), [&](const auto& k) { return k.key == e.key; })) {
                entries.push_back(e);
                sources.push_back({current->base + e.offset, qsizetype(e.stride)});
            }
    std::optional<std::uint64_t> size = picturebundle::place(entries);
    if (!size && entries.size() > ours) {
        // Too many pictures of other builds: the bundle starts again with this start's.
        entries.resize(ours);
        sources.resize(ours);
        size = picturebundle::place(entries);
    }
    if (!size) {
        close(dir);
        return false;
    }

    static std::atomic<unsigned> serial;
    const QByteArray temporary = QByteArray(".") + kBundleName + '.' + QByteArray::number(getpid()) + '.' +
                                 QByteArray::number(serial++);
    const int fd = openat(dir, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    if (written) {
        Writer out(fd);
        const std::vector<unsigned char> index = picturebundle::layOutIndex(entries, *size);
        out.append(index.data(), index.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::size_t row = std::size_t(entries[i].width) * 4;
            for (quint32 y = 0; y < entries[i].height; ++y) {
                out.append(sources[i].rows + qsizetype(y) * sources[i].stride, row);
                out.zeros(entries[i].stride - row);
            }
        }
        // On the disk before it is renamed: never a bundle of the right name and missing pages
        // after a crash, and its pages clean (not counted as this process's dirty memory).
        written = out.finish() && fdatasync(fd) == 0;
        written = close(fd) == 0 && written;
        // Never truncated in place: a start that maps the old file keeps it whole.
        written = written && renameat(dir, temporary.constData(), dir, kBundleName) == 0;
        if (!written)
            unlinkat(dir, temporary.constData(), 0);
    }
    close(dir);
    return written;
}

QString programFolder()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.startsWith(QLatin1Char('/')))
        return cache + QLatin1Char('/') + QLatin1String(kProgramFolderName);
    const QString home = qEnvironmentVariable("HOME");
    if (home.startsWith(QLatin1Char('/')))
        return home + QLatin1String("/.cache/") + QLatin1String(kProgramFolderName);
    return {};
}

Cache& programCache()
{
    // Never destroyed: images over its bundle may outlive the statics.
    static Cache* cache = new Cache(programFolder());
    return *cache;
}

namespace {

// The bundle's writer: a thread of its own, ended with the application, and ended as soon as a
// write is done rather than kept idle: a start writes once or twice.
QThreadPool* writerPool()
{
    static QThreadPool* pool = [] {
        auto* writers = new QThreadPool(QCoreApplication::instance());
        writers->setExpiryTimeout(0);
        return writers;
    }();
    return pool;
}

// Waits for a window's first paint: the events of the first exposed window are handled (and its
// widgets painted) before what is posted then runs. What a start kept is written after that, off
// its first frame, and the bundle is let go with the last image over it.
class AfterFirstPaint : public QObject {
public:
    // once: only if it was never armed (a start's first look-up); else whenever it is not.
    static void arm(bool once)
    {
        static bool everArmed = false;
        if (once && everArmed)
            return;
        // Look-ups and misses come from the thread of the windows, which owns the application.
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app || app->thread() != QThread::currentThread() || s_armed)
            return;
        s_armed = everArmed = true;
        app->installEventFilter(new AfterFirstPaint(app));
        static bool atQuit = false;
        if (!std::exchange(atQuit, true))
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
                writerPool()->waitForDone();
                programCache().write();
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
            s_armed = false;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    programCache().unpin();
                    // Off the windows' thread: the bundle reaches the disk before it is renamed.
                    if (programCache().hasKept())
                        writerPool()->start([] { programCache().write(); });
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    using QObject::QObject;
    static inline bool s_armed = false;
};

} // namespace

QImage find(const Key& key)
{
    AfterFirstPaint::arm(true);
    return programCache().find(key);
}

void keep(const Key& key, const QImage& image)
{
    programCache().keep(key, image);
    AfterFirstPaint::arm(false);
}

} // namespace picturecache

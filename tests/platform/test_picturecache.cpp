// SPDX-License-Identifier: MIT
// The unpacked-picture cache: a bundle is refused unless every part of it lies where its index
// says, whatever lies at its path is only trusted when it is the user's own regular file, a
// picture kept is found by the next process over the file's pages with the same pixels, and two
// processes writing at once leave a whole bundle.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/pictures/picturebundle.h"
#include "platform/pictures/picturecache.h"
#include "support/rowname.h"

namespace {

using picturebundle::Entry;
using picturecache::Cache;
using picturecache::Key;

// width x height pixels, a pattern of seed; widths that are no multiple of 4 pixels pad rows.
QImage picture(int width, int height, bool alpha, int seed)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, alpha ? qPremultiply(qRgba(x * 7 + seed, y * 13, seed, (x + y + seed) % 256))
                                       : qRgb(x * 7 + seed, y * 13, seed));
    return image;
}

Key keyOf(int n) { return picturecache::keyOf(QByteArray("stored picture ") + QByteArray::number(n)); }

// The whole bytes of a bundle of an opaque 5 x 3 picture and an alpha 2 x 2 one.
std::vector<unsigned char> bundle()
{
    std::vector<Entry> entries(2);
    entries[0] = {keyOf(1), 0, 5, 3, 0, picturebundle::kOpaque};
    entries[1] = {keyOf(2), 0, 2, 2, 0, picturebundle::kAlpha};
    const auto size = picturebundle::place(entries);
    std::vector<unsigned char> file = picturebundle::layOutIndex(entries, *size);
    file.resize(*size, 0xAB);
    return file;
}

std::vector<unsigned char> with(std::vector<unsigned char> data, std::size_t at, std::uint64_t value, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        data.at(at + std::size_t(i)) = static_cast<unsigned char>(value >> 8 * i);
    return data;
}

constexpr std::size_t kEntry0 = picturebundle::kHeaderSize, kEntry1 = kEntry0 + picturebundle::kEntrySize;
constexpr std::size_t kOffset = 16, kWidth = 24, kHeight = 28, kStride = 32, kFormat = 36;

struct RefusedCase {
    const char* name;
    std::vector<unsigned char> data;
};

using rowname::PrintTo;

bool sameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// Whether at lies in a mapping of the file at path, as /proc/self/maps shows this process's.
bool mapsFile(const void* at, const QString& path)
{
    std::ifstream maps("/proc/self/maps");
    const auto address = reinterpret_cast<unsigned long>(at);
    for (std::string line; std::getline(maps, line);) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2 && line.ends_with(path.toStdString()) &&
            (!at || (address >= from && address < to)))
            return true;
    }
    return false;
}

// Runs body in a child process; its exit status (0 when body returns true).
template <typename Body>
pid_t spawn(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body() ? 0 : 1);
    return pid;
}

int exitOf(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PictureCacheTest : public testing::Test {
protected:
    QTemporaryDir home;
    const QString folder = home.path() + QStringLiteral("/cache/calcvelmo");
    const QString path = Cache::bundlePath(folder);

    bool keepAndWrite(const Key& key, const QImage& image)
    {
        Cache cache(folder);
        cache.keep(key, image);
        return cache.write();
    }
};

} // namespace

TEST(PictureBundleTest, ReadsWhatWasPlaced)
{
    const std::vector<unsigned char> file = bundle();
    const auto entries = picturebundle::readIndex(file);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2U);
    EXPECT_EQ((*entries)[0].key, keyOf(1));
    EXPECT_EQ((*entries)[0].stride, 32U);  // 20 bytes of pixels, 16-byte aligned
    EXPECT_EQ((*entries)[1].format, std::uint32_t(picturebundle::kAlpha));
    for (const Entry& e : *entries)
        EXPECT_EQ(e.offset % 16, 0U);
}

class PictureBundleRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(PictureBundleRefused, GivesNoEntries)
{
    // Copied to an allocation of exactly its size: a read past it is one AddressSanitizer reports.
    const std::vector<unsigned char> exact(GetParam().data);
    EXPECT_FALSE(picturebundle::readIndex(exact));
}

std::vector<RefusedCase> refusedCases()
{
    const std::vector<unsigned char> b = bundle();
    const std::size_t size = b.size();
    std::vector<unsigned char> longer = with(b, 16, size + 16, 8);
    longer.resize(size + 16);
    return {
        {"Empty", {}},
        {"HeaderCut", {b.begin(), b.begin() + 31}},
        {"Truncated", {b.begin(), b.end() - 1}},
        {"LongerThanItsSize", [&] { auto d = b; d.push_back(0); return d; }()},
        {"WrongMagic", with(b, 0, 0x42435057)},
        {"OtherVersion", with(b, 4, 2)},
        {"EntriesPastTheEnd", with(b, 8, 1000)},
        {"EntriesBeyondAnyBundle", with(b, 8, 0xFFFFFFFF)},
        {"OffsetPastTheEnd", with(b, kEntry1 + kOffset, size + 16, 8)},
        {"OffsetHuge", with(b, kEntry1 + kOffset, 0xFFFFFFFFFFFFFFF0, 8)},
        {"OffsetUnaligned", with(b, kEntry0 + kOffset, 136, 8)},
        {"OffsetInsideTheIndex", with(b, kEntry0 + kOffset, 32, 8)},
        {"RowsPastTheEnd", with(longer, kEntry1 + kHeight, 4)},
        {"HeightOverflowing", with(b, kEntry1 + kHeight, 0xFFFFFFFF)},
        {"WidthOverflowingTheStride", with(with(b, kEntry0 + kWidth, 0x40000001), kEntry0 + kStride, 4)},
        {"NoWidth", with(b, kEntry0 + kWidth, 0)},
        {"NoHeight", with(b, kEntry0 + kHeight, 0)},
        {"StrideShorterThanARow", with(b, kEntry0 + kStride, 16)},
        {"StrideUnaligned", with(b, kEntry0 + kStride, 20)},
        {"StrideNotTheRows", with(b, kEntry1 + kStride, 32)},
        {"UnknownFormat", with(b, kEntry0 + kFormat, 2)},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, PictureBundleRefused, testing::ValuesIn(refusedCases()), rowname::of<RefusedCase>);

// A picture kept and written is found by the next process, over the bundle's pages (rows 16-byte
// aligned), pixel for pixel; and the mapping goes with the last image over it.
TEST_F(PictureCacheTest, TheNextProcessMapsWhatOneKept)
{
    const QImage opaque = picture(37, 5, false, 1), alpha = picture(3, 9, true, 2);
    ASSERT_EQ(exitOf(spawn([&] {
                  Cache cache(folder);
                  if (!cache.find(keyOf(1)).isNull())
                      return false;
                  cache.keep(keyOf(1), opaque);
                  cache.keep(keyOf(2), alpha);
                  return cache.write();
              })),
              0);
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700U);
    EXPECT_EQ(exitOf(spawn([&] {
                  Cache cache(folder);
                  const QImage a = cache.find(keyOf(1)), b = cache.find(keyOf(2));
                  return sameBytes(a, opaque) && sameBytes(b, alpha) && mapsFile(a.constBits(), path) &&
                         quintptr(a.constBits()) % 16 == 0 && a.bytesPerLine() % 16 == 0 &&
                         cache.find(keyOf(3)).isNull();
              })),
              0);

    Cache cache(folder);
    {
        const QImage a = cache.find(keyOf(1));
        cache.unpin();
        ASSERT_TRUE(mapsFile(a.constBits(), path));
        QImage copy = a;
        copy.setPixel(0, 0, qRgb(1, 2, 3));  // over read-only pages: written to a copy of its own
        EXPECT_TRUE(sameBytes(cache.find(keyOf(1)), opaque));
    }
    EXPECT_FALSE(mapsFile(nullptr, path));
}

// A later start that needs other pictures writes the bundle anew with all of them.
TEST_F(PictureCacheTest, AWriteKeepsWhatTheBundleHeld)
{
    ASSERT_TRUE(keepAndWrite(keyOf(1), picture(4, 4, false, 1)));
    ASSERT_TRUE(keepAndWrite(keyOf(2), picture(5, 5, true, 2)));
    Cache cache(folder);
    EXPECT_TRUE(sameBytes(cache.find(keyOf(1)), picture(4, 4, false, 1)));
    EXPECT_TRUE(sameBytes(cache.find(keyOf(2)), picture(5, 5, true, 2)));
}

// A writer ended by a signal leaves its temporary file: the next write removes it, and leaves
// those of writers that still run.
TEST_F(PictureCacheTest, AWriteRemovesTheFilesOfEndedWriters)
{
    ASSERT_TRUE(keepAndWrite(keyOf(1), picture(4, 4, false, 1)));
    const QString ended = folder + QStringLiteral("/.pictures.bundle.999999999.0");  // above any pid_max
    const QString running = folder + QStringLiteral("/.pictures.bundle.%1.0").arg(getpid());
    ASSERT_TRUE(QFile(ended).open(QIODevice::WriteOnly) && QFile(running).open(QIODevice::WriteOnly));
    ASSERT_TRUE(keepAndWrite(keyOf(2), picture(4, 4, false, 2)));
    EXPECT_FALSE(QFile::exists(ended));
    EXPECT_TRUE(QFile::exists(running));
}

// Two threads of one start writing at once (the first frame's pictures, then one met later):
// the bundle ends with both, the later write taking the union with the earlier.
TEST_F(PictureCacheTest, WritesOfOneStartAtOnceKeepEachOthersPictures)
{
    Cache cache(folder);
    for (int i = 0; i < 20; ++i) {
        const auto keepAndWriteOne = [&](int n) {
            cache.keep(keyOf(n), picture(40 + n, 30, false, n));
            return cache.write();
        };
        auto first = std::async(std::launch::async, keepAndWriteOne, 2 * i);
        auto second = std::async(std::launch::async, keepAndWriteOne, 2 * i + 1);
        ASSERT_TRUE(first.get() && second.get());
        Cache next(folder);
        for (int n = 0; n <= 2 * i + 1; ++n)
            ASSERT_FALSE(next.find(keyOf(n)).isNull()) << "picture " << n << " lost after write " << i;
    }
}

// Two processes writing the bundle over and over, while this one reads it: every bundle read is
// whole, each picture found is the very one kept, and no temporary file is left.
TEST_F(PictureCacheTest, TwoWritersAtOnceLeaveAWholeBundle)
{
    constexpr int kWrites = 25;
    const auto writer = [&](int first) {
        return spawn([&, first] {
            for (int i = 0; i < kWrites; ++i)
                if (!keepAndWrite(keyOf(first + i), picture(40 + i, 30, (first + i) % 2 != 0, first + i)))
                    return false;
            return true;
        });
    };
    const pid_t one = writer(0), two = writer(1000);
    int found = 0;
    const auto checkAll = [&] {
        Cache cache(folder);
        for (int first : {0, 1000})
            for (int i = 0; i < kWrites; ++i)
                if (const QImage image = cache.find(keyOf(first + i)); !image.isNull()) {
                    ASSERT_TRUE(sameBytes(image, picture(40 + i, 30, (first + i) % 2 != 0, first + i)))
                        << "picture " << first + i;
                    ++found;
                }
    };
    // Read while they write; each writer's status is taken when it ends.
    int status[2] = {-1, -1};
    const pid_t writers[2] = {one, two};
    for (int ended = 0; ended < 2;) {
        checkAll();
        for (int w = 0; w < 2; ++w) {
            int raw = 0;
            if (status[w] == -1 && waitpid(writers[w], &raw, WNOHANG) == writers[w]) {
                status[w] = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128;
                ++ended;
            }
        }
    }
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0);
    found = 0;
    checkAll();
    EXPECT_GE(found, 1) << "the last writer's picture at least";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"pictures.bundle"});
}

namespace {

struct PathCase {
    const char* name;
    // Puts something at the bundle's path (given the path of a sound bundle elsewhere); false to skip.
    bool (*put)(const QString& path, const QString& sound);
    bool replaced;  // a write puts a bundle there
};

const PathCase kPathCases[] = {
    {"Truncated",
     [](const QString& path, const QString& sound) {
         return QFile::copy(sound, path) && truncate(QFile::encodeName(path).constData(), 100) == 0;
     },
     true},
    {"NotABundle", [](const QString& path, const QString&) { return QFile(path).open(QIODevice::WriteOnly); }, true},
    {"SymbolicLink",
     [](const QString& path, const QString& sound) { return symlink(QFile::encodeName(sound).constData(), QFile::encodeName(path).constData()) == 0; },
     true},
    {"Fifo", [](const QString& path, const QString&) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, true},
    {"Directory", [](const QString& path, const QString&) { return QDir().mkdir(path); }, false},
    {"OtherOwner",
     [](const QString& path, const QString& sound) {
         // Only root can give a file away.
         return geteuid() == 0 && QFile::copy(sound, path) && chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
     },
     true},
};

} // namespace

class PictureCachePath : public PictureCacheTest, public testing::WithParamInterface<PathCase> {};

// Whatever lies at the path is not trusted unless it is the user's regular file and a sound
// bundle; a write replaces it where it can, and the cache misses (never fails) where it cannot.
TEST_P(PictureCachePath, IsNotTrusted)
{
    const QImage image = picture(8, 8, true, 3);
    const QString elsewhere = home.path() + QStringLiteral("/elsewhere");
    {
        Cache sound(elsewhere);
        sound.keep(keyOf(1), image);
        ASSERT_TRUE(sound.write());
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0700), 0);
    if (!GetParam().put(path, Cache::bundlePath(elsewhere)))
        GTEST_SKIP() << "cannot put it there";
    Cache cache(folder);
    EXPECT_TRUE(cache.find(keyOf(1)).isNull());
    cache.keep(keyOf(1), image);
    EXPECT_EQ(cache.write(), GetParam().replaced);
    EXPECT_EQ(sameBytes(Cache(folder).find(keyOf(1)), image), GetParam().replaced);
    EXPECT_TRUE(sameBytes(Cache(elsewhere).find(keyOf(1)), image)) << "a link's target is left alone";
}

INSTANTIATE_TEST_SUITE_P(Table, PictureCachePath, testing::ValuesIn(kPathCases), rowname::of<PathCase>);

// No folder can be made, or the folder is not the user's alone: nothing is found or written, and
// nothing fails.
TEST_F(PictureCacheTest, AFolderThatCannotBeTrustedHoldsNothing)
{
    ASSERT_TRUE(keepAndWrite(keyOf(1), picture(4, 4, false, 1)));
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_TRUE(Cache(folder).find(keyOf(1)).isNull());
    EXPECT_FALSE(keepAndWrite(keyOf(2), picture(4, 4, false, 1)));

    QFile notAFolder(home.path() + QStringLiteral("/file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    Cache underAFile(notAFolder.fileName() + QStringLiteral("/calcvelmo"));
    EXPECT_TRUE(underAFile.find(keyOf(1)).isNull());
    underAFile.keep(keyOf(1), picture(4, 4, false, 1));
    EXPECT_FALSE(underAFile.write());
    EXPECT_TRUE(Cache(QString()).find(keyOf(1)).isNull());
}

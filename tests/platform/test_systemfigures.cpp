// SPDX-License-Identifier: MIT
// The real system figures against other readings of the same facts.
#include <gtest/gtest.h>

#include <QStorageInfo>

#include <fstream>
#include <string>

#include "platform/systemfigures.h"

namespace {

// MemTotal of /proc/meminfo, in bytes; 0 when it cannot be read.
std::uint64_t memTotal()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:")
            return kilobytes * 1024;
        meminfo.ignore(256, '\n');
    }
    return 0;
}

} // namespace

TEST(SystemFiguresTest, MemoryIsTheKernelsWholeTotal)
{
    const std::uint64_t expected = memTotal();
    ASSERT_NE(expected, 0u);
    // /proc/meminfo rounds to whole kilobytes.
    const std::uint64_t memory = RealSystemFigures().totalPhysicalMemory();
    EXPECT_GE(memory, expected);
    EXPECT_LT(memory, expected + 1024);
}

TEST(SystemFiguresTest, DiskIsTheRootFileSystemsTotal)
{
    const QStorageInfo root = QStorageInfo::root();
    ASSERT_TRUE(root.isValid());
    EXPECT_EQ(RealSystemFigures().totalDiskCapacity(), root.bytesTotal());
}

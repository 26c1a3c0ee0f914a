// SPDX-License-Identifier: MIT
// Memory and disk figures from sysinfo() and statvfs().
#include "platform/systemfigures.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <limits>

std::uint64_t RealSystemFigures::totalPhysicalMemory() const
{
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return 0;
    // totalram counts units of mem_unit bytes; the product is taken in 64 bits,
    // so machines with more than 4 GiB show their whole memory.
    return std::uint64_t{info.totalram} * info.mem_unit;
}

std::int64_t RealSystemFigures::totalDiskCapacity() const
{
    struct statvfs fs {};
    if (statvfs("/", &fs) != 0)
        return -1;
    // A capacity beyond the signed 64-bit range (8 EiB) is shown as that bound.
    constexpr std::uint64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::uint64_t blocks = fs.f_blocks;
    const std::uint64_t blockSize = fs.f_frsize;
    if (blockSize != 0 && blocks > kMax / blockSize)
        return static_cast<std::int64_t>(kMax);
    return static_cast<std::int64_t>(blocks * blockSize);
}

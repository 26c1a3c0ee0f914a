// SPDX-License-Identifier: MIT
// The machine's total physical memory and root file system capacity, behind an interface that tests replace.
#pragma once

#include <cstdint>

class SystemFigures {
public:
    virtual ~SystemFigures() = default;
    // Total physical memory in bytes, the whole 64-bit figure (0 if the kernel
    // does not answer).
    virtual std::uint64_t totalPhysicalMemory() const = 0;
    // Total capacity of the root file system in bytes; -1 when it cannot be read.
    virtual std::int64_t totalDiskCapacity() const = 0;
};

// sysinfo() and statvfs("/"), read afresh at every call.
class RealSystemFigures final : public SystemFigures {
public:
    std::uint64_t totalPhysicalMemory() const override;
    std::int64_t totalDiskCapacity() const override;
};

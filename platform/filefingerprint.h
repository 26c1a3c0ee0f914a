// SPDX-License-Identifier: MIT
// A cheap fingerprint of a file's content, the same for the build that records it and the
// program that checks it: the first and the last kFingerprintSpan bytes (the whole file when
// it is smaller than both), hashed eight bytes at a time. A TrueType file's first bytes are
// its table directory, which holds the checksum of every table, so another face of the same
// size differs there.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include <sys/types.h>
#include <unistd.h>

inline constexpr std::size_t kFingerprintSpan = 4096;

// The fingerprint of the size bytes of the regular file open as fd, or nothing when they
// cannot all be read.
inline std::optional<std::uint64_t> fileFingerprint(int fd, off_t size)
{
    unsigned char bytes[2 * kFingerprintSpan] = {};
    const std::size_t whole = std::size_t(size);
    const bool small = whole <= sizeof bytes;
    const std::size_t head = small ? whole : kFingerprintSpan;
    if (pread(fd, bytes, head, 0) != ssize_t(head))
        return std::nullopt;
    std::size_t used = head;
    if (!small) {
        if (pread(fd, bytes + head, kFingerprintSpan, off_t(whole - kFingerprintSpan)) != ssize_t(kFingerprintSpan))
            return std::nullopt;
        used += kFingerprintSpan;
    }
    // FNV-1a's offset basis and prime over 64-bit words; the length ends the input.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t at = 0; at < used; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, used - at < 8 ? used - at : 8);
        hash = (hash ^ word) * 0x100000001b3u;
    }
    return (hash ^ std::uint64_t(whole)) * 0x100000001b3u;
}

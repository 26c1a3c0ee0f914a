// SPDX-License-Identifier: MIT
// Prepared faces made into fontconfig patterns.
#include "platform/preparedfont.h"

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/filefingerprint.h"

namespace preparedfont {

namespace {

// Adds value to pattern; the pattern keeps its own copy of what the value points to.
bool add(FcPattern* pattern, const Value& value)
{
    // The type tag tells fontconfig which union member to read, so each case fills the member that
    // matches its type.
    FcValue made{};
    made.type = value.type;
    switch (value.type) {
    case FcTypeInteger:
        made.u.i = static_cast<int>(value.number);
        // FcTrue appends, so several values of one object keep the order of the table.
        return FcPatternAdd(pattern, value.object, made, FcTrue);
    case FcTypeDouble:
        made.u.d = value.number;
        return FcPatternAdd(pattern, value.object, made, FcTrue);
    case FcTypeBool:
        made.u.b = value.number != 0 ? FcTrue : FcFalse;
        return FcPatternAdd(pattern, value.object, made, FcTrue);
    case FcTypeString:
        made.u.s = reinterpret_cast<const FcChar8*>(value.text);
        return FcPatternAdd(pattern, value.object, made, FcTrue);
    case FcTypeRange: {
        FcRange* range = FcRangeCreateDouble(value.number, value.end);
        made.u.r = range;
        const bool added = range != nullptr && FcPatternAdd(pattern, value.object, made, FcTrue);
        // The pattern holds its own copy, so this range is released whether or not the add
        // succeeded.
        FcRangeDestroy(range);
        return added;
    }
    case FcTypeCharSet: {
        FcCharSet* chars = FcCharSetCreate();
        bool complete = chars != nullptr;
        // Both ends of a pair are included: count 2 with chars 65, 90, 97, 122 adds 52 characters.
        // The first failed add ends both loops, and the incomplete set is not added.
        for (int i = 0; complete && i < value.count; ++i)
            for (FcChar32 c = value.chars[2 * i]; complete && c <= value.chars[2 * i + 1]; ++c)
                complete = FcCharSetAddChar(chars, c);
        made.u.c = chars;
        const bool added = complete && FcPatternAdd(pattern, value.object, made, FcTrue);
        FcCharSetDestroy(chars);
        return added;
    }
    case FcTypeLangSet: {
        FcLangSet* langs = FcLangSetCreate();
        bool complete = langs != nullptr;
        for (int i = 0; complete && i < value.count; ++i)
            complete = FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(value.langs[i]));
        made.u.l = langs;
        const bool added = complete && FcPatternAdd(pattern, value.object, made, FcTrue);
        FcLangSetDestroy(langs);
        return added;
    }
    // A type without a case here fails, which makes pattern() give up the whole face.
    default:
        return false;
    }
}

} // namespace

const Face* find(const char* file)
{
    // Paths are compared byte for byte, so another spelling of the same path finds nothing.
    for (int i = 0; i < kFaceCount; ++i)
        if (std::strcmp(kFaces[i].file, file) == 0)
            return &kFaces[i];
    return nullptr;
}

bool fileMatches(const Face& face)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    const int fd = open(face.file, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    // Checks run on the open descriptor, so replacing the path meanwhile cannot mix two files. The
    // fingerprint comes last, computed only once the cheaper checks pass.
    const bool matches = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == face.size &&
                         status.st_mtime == face.modified && fileFingerprint(fd, status.st_size) == face.fingerprint;
    close(fd);
    return matches;
}

FcPattern* pattern(const Face& face)
{
    FcPattern* made = FcPatternCreate();
    for (int i = 0; made != nullptr && i < face.count; ++i) {
        if (!add(made, face.values[i])) {
            // A partly filled pattern is discarded; the null also ends the loop.
            FcPatternDestroy(made);
            made = nullptr;
        }
    }
    return made;
}

} // namespace preparedfont

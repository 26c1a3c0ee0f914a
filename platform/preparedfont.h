// SPDX-License-Identifier: MIT
// A font face described for fontconfig by the build: the pattern fontconfig's own reading of
// the file gives, written out as data, so that the program adds the face without reading it.
#pragma once

#include <fontconfig/fontconfig.h>

#include <sys/types.h>

#include <cstdint>

namespace preparedfont {

// One value of a pattern's object. number holds an integer, a double or a bool, and a range's
// first value (end its last); text a string; for a charset, count pairs of first and last
// character in chars; for a language set, count languages in langs.
struct Value {
    const char* object;
    FcType type;
    double number;
    double end;
    const char* text;
    const FcChar32* chars;
    const char* const* langs;
    int count;
};

// The face of file as the build read it: its size, modification time and content fingerprint
// (filefingerprint.h) then, and its values.
struct Face {
    const char* file;
    off_t size;
    time_t modified;
    std::uint64_t fingerprint;
    const Value* values;
    int count;
};

// The faces the build prepared (generated).
extern const Face* const kFaces;
extern const int kFaceCount;

// The prepared face of file, or null.
const Face* find(const char* file);

// Whether the file is still the one the build read: a regular file of the same size,
// modification time and fingerprint. Never waits (a FIFO is refused unopened for reading).
bool fileMatches(const Face& face);

// A new pattern with the face's values, or null when fontconfig cannot make one.
FcPattern* pattern(const Face& face);

} // namespace preparedfont

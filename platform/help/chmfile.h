// SPDX-License-Identifier: MIT
// Read-only access to a compiled HTML help file (CHM) through chmlib.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/help/chmstructure.h"

struct chmFile;

// An open CHM file. Failures are ordinary results: a missing, truncated or
// damaged file, or a path that names no regular file, leaves the object closed
// and failure() tells why; an object that cannot be read in full gives no data.
// chmlib trusts the file's headers, directory and compression settings, so all
// of them are checked (chmStructureIsSound) before chmlib sees the file.
// Opening never blocks on a named pipe or a device. chmlib itself is loaded when the first sound file is
// opened; without it a sound file is NoLibrary. Nothing here throws but std::bad_alloc.
class ChmFile {
public:
    enum class Failure {
        None,       // open
        Missing,    // no file at the path
        NotAFile,   // a directory, a pipe, a device...
        Unreadable, // the file exists but cannot be opened or read
        Damaged,    // not a sound CHM file
        NoLibrary,  // a sound file, but chmlib cannot be loaded
    };

    ChmFile() noexcept;
    // Opens path; isOpen() tells whether it is a sound CHM file.
    explicit ChmFile(const std::string& path);
    ChmFile(ChmFile&& other) noexcept;
    ChmFile& operator=(ChmFile&& other) noexcept;
    ~ChmFile();

    bool isOpen() const noexcept { return m_file != nullptr; }
    Failure failure() const noexcept { return m_failure; }

    // Internal paths of every stored file in directory order ("/index.htm",
    // "/#IVB", "::DataSpace/NameList", ...); directories are left out.
    const std::vector<std::string>& objects() const noexcept { return m_objects; }

    // Whether path names a stored file. Internal names compare without regard
    // to case, as chmlib compares them; a missing leading "/" is supplied.
    bool contains(std::string_view path) const;

    // The bytes of the object at path; nullopt when it is absent, larger than
    // kMaxObjectSize or cannot be read in full.
    std::optional<std::string> read(std::string_view path) const;

    // The length the directory gives for the object at path, without reading
    // it (however large); nullopt when it is absent.
    std::optional<std::uint64_t> size(std::string_view path) const;

    // The internal path of the topic that the file's context map (/#IVB and
    // /#STRINGS) gives for context; nullopt when the number is unmapped, the
    // map is damaged or its topic names no stored file.
    std::optional<std::string> resolveContext(HelpContext context) const;

    // The internal path of the first table of contents (.hhc), if any.
    std::optional<std::string> contentsPath() const;

    static constexpr std::uint64_t kMaxObjectSize = kMaxChmObjectSize;

private:
    // The stored spelling of path, or nullptr.
    const std::string* find(std::string_view path) const;

    struct Closer {
        void operator()(chmFile* file) const noexcept;
    };
    std::unique_ptr<chmFile, Closer> m_file;
    std::vector<std::string> m_objects;
    Failure m_failure = Failure::Missing;
};

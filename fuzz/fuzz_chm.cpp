// SPDX-License-Identifier: MIT
// The CHM structure check on arbitrary bytes, then the CHM reader on them as a file, against the
// system's chmlib.
//
// The pure check (chmStructureIsSound) and the context map reader (chmContextTopic) run on
// the bytes in memory. The input is then written to a file, opened, and every object read;
// the main context and the table of contents are resolved. Invariants: the reader opens only
// what the check passed and calls the rest damaged, no object read is larger than the limit,
// a resolved topic and the table of contents name stored objects, the object list holds no
// folder, a context map's topic holds no NUL.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "platform/help/chmfile.h"
#include "platform/help/chmstructure.h"

namespace {

// One file per process, rewritten for every input.
const std::string& inputPath()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string p = std::string(folder && *folder ? folder : "/tmp") + "/velmo-fuzz-chm-" +
                        std::to_string(getpid()) + ".chm";
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool sound = chmStructureIsSound(bytes);
    // The bytes as a context map: /#IVB, then /#STRINGS.
    if (const auto topic = chmContextTopic(bytes.substr(0, size / 2), bytes.substr(size / 2), kMainHelpContext))
        FUZZ_CHECK(topic->find('\0') == std::string::npos);

    const std::string& path = inputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    const ChmFile chm(path);
    FUZZ_CHECK(sound || chm.failure() == ChmFile::Failure::Damaged);
    if (chm.isOpen()) {
        FUZZ_CHECK(sound);
        for (const std::string& object : chm.objects()) {
            FUZZ_CHECK(!object.empty() && object.back() != '/');
            if (const auto read = chm.read(object))
                FUZZ_CHECK(read->size() <= ChmFile::kMaxObjectSize);
        }
        if (const auto topic = chm.resolveContext(kMainHelpContext))
            FUZZ_CHECK(chm.contains(*topic));
        if (const auto contents = chm.contentsPath())
            FUZZ_CHECK(chm.contains(*contents));
    }
    std::remove(path.c_str());
    return 0;
}

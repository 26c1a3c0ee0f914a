// SPDX-License-Identifier: MIT
// The CHM reader over arbitrary files, against the system's chmlib.
//
// Each input is written to a file, opened, and every object read; then
// context 1000 (the calculator's) and the table of contents are resolved.
// Invariants: no object read is larger than the limit, a resolved topic and
// the table of contents name stored objects, the object list holds no folder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/check.h"
#include "platform/help/chmfile.h"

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
    const std::string& path = inputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    const ChmFile chm(path);
    if (chm.isOpen()) {
        for (const std::string& object : chm.objects()) {
            FUZZ_CHECK(!object.empty() && object.back() != '/');
            if (const auto bytes = chm.read(object))
                FUZZ_CHECK(bytes->size() <= ChmFile::kMaxObjectSize);
        }
        if (const auto topic = chm.resolveContext(1000))
            FUZZ_CHECK(chm.contains(*topic));
        if (const auto contents = chm.contentsPath())
            FUZZ_CHECK(chm.contains(*contents));
    }
    std::remove(path.c_str());
    return 0;
}

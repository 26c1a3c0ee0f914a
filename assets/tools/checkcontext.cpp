// SPDX-License-Identifier: MIT
// Build check of a compiled help file: the context number must lead to a readable topic.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/help/chmfile.h"

// checkcontext FILE.chm CONTEXT [TOPIC]: exit 0 when CONTEXT resolves (to TOPIC,
// when given) and the topic can be read; chmcmd reports success even when it
// left the context map out, so the build relies on this.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE.chm CONTEXT [TOPIC]\n", argv[0]);
        return 2;
    }
    const ChmFile chm(argv[1]);
    if (!chm.isOpen()) {
        std::fprintf(stderr, "%s: cannot open %s as a CHM file\n", argv[0], argv[1]);
        return 1;
    }
    const auto context = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const auto topic = chm.resolveContext(context);
    if (!topic) {
        std::fprintf(stderr, "%s: context %u does not resolve in %s\n", argv[0], unsigned(context), argv[1]);
        return 1;
    }
    if (argc == 4 && *topic != argv[3]) {
        std::fprintf(stderr, "%s: context %u gives %s, not %s\n", argv[0], unsigned(context), topic->c_str(), argv[3]);
        return 1;
    }
    if (!chm.read(*topic)) {
        std::fprintf(stderr, "%s: topic %s of context %u cannot be read\n", argv[0], topic->c_str(), unsigned(context));
        return 1;
    }
    return 0;
}

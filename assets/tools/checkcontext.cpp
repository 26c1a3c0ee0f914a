// SPDX-License-Identifier: MIT
// Build check of a compiled help file: the main context must lead to a readable topic.
#include <cstdio>
#include <string>

#include "platform/help/chmfile.h"
#include "platform/help/helpcontext.h"

// checkcontext FILE.chm TOPIC: exit 0 when the main context, which the program
// opens and the help project maps (both read help/helpmap.h), resolves to TOPIC
// and the topic can be read; chmcmd reports success even when it left the
// context map out, so the build relies on this.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.chm TOPIC\n", argv[0]);
        return 2;
    }
    const ChmFile chm(argv[1]);
    if (!chm.isOpen()) {
        std::fprintf(stderr, "%s: cannot open %s as a CHM file\n", argv[0], argv[1]);
        return 1;
    }
    const unsigned context = kMainHelpContext;
    const auto topic = chm.resolveContext(kMainHelpContext);
    if (!topic) {
        std::fprintf(stderr, "%s: context %u does not resolve in %s\n", argv[0], context, argv[1]);
        return 1;
    }
    if (*topic != argv[2]) {
        std::fprintf(stderr, "%s: context %u gives %s, not %s\n", argv[0], context, topic->c_str(), argv[2]);
        return 1;
    }
    if (!chm.read(*topic)) {
        std::fprintf(stderr, "%s: topic %s of context %u cannot be read\n", argv[0], topic->c_str(), context);
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Writes the deep help files of the end-to-end test into a folder: deep-chain.chm and
// deep-cycle.chm, whose index trees are chains of 300 000 blocks of 32 bytes (9.6 MB;
// the second loops back to its root), and deep-sitemap.chm, a sound file whose table
// of contents nests 100 000 lists.
#include <cstdio>
#include <string>

#include "support/chmwriter.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<chmwriter::Object> page{{"/a", "<p>1</p>"}};
    chmwriter::save(folder + "/deep-chain.chm", chmwriter::build(page, {.blockLength = 32, .indexChain = 300000}));
    chmwriter::save(folder + "/deep-cycle.chm",
                    chmwriter::build(page, {.blockLength = 32, .indexChain = 300000, .depth = 4, .cycle = true}));

    std::string contents;
    for (int i = 0; i < 100000; ++i)
        contents += "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Niveau " + std::to_string(i + 1) +
                    "\"><param name=\"Local\" value=\"index.htm\"></OBJECT>";
    const std::vector<chmwriter::Object> objects{
        {"/#IVB", chmwriter::ivb({{1000, 1}})},
        {"/#STRINGS", std::string("\0/index.htm\0", 12)},
        {"/Orvane.hhc", contents},
        {"/index.htm", "<html><head><meta charset=\"utf-8\"><title>Aide</title></head>"
                       "<body><p>Aide profonde</p></body></html>"},
    };
    chmwriter::save(folder + "/deep-sitemap.chm", chmwriter::build(objects));
    return 0;
}

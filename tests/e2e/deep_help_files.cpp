// SPDX-License-Identifier: MIT
// Writes the deep help files of the end-to-end test into a folder: deep-chain.chm and
// deep-cycle.chm, whose index trees are chains of 300 000 blocks of 32 bytes (9.6 MB;
// the second loops back to its root), and three sound files: deep-sitemap.chm, whose
// table of contents nests 100 000 lists, deep-tables.chm, whose page nests 30 tables,
// and deep-page.chm, whose page nests 50 000 blocks (in 250 KB, under the viewer's bound
// for a page).
#include <cstdio>
#include <string>

#include "platform/help/helpcontext.h"
#include "support/chmwriter.h"

namespace {

// A sound help file: the main context, the one F1 opens, leads to /index.htm, contents in
// /Orvane.hhc.
void saveHelp(const std::string& path, const std::string& contents, const std::string& page)
{
    const std::vector<chmwriter::Object> objects{
        {"/#IVB", chmwriter::ivb({{kMainHelpContext, 1}})},
        {"/#STRINGS", std::string("\0/index.htm\0", 12)},
        {"/Orvane.hhc", contents},
        {"/index.htm", page},
    };
    chmwriter::save(path, chmwriter::build(objects));
}

} // namespace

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
    saveHelp(folder + "/deep-sitemap.chm", contents,
             "<html><head><meta charset=\"utf-8\"><title>Aide</title></head><body><p>Aide profonde</p></body></html>");

    std::string tables, divs;
    for (int i = 0; i < 30; ++i)
        tables = "<table><tr><td>" + tables + "</td></tr></table>";
    for (int i = 0; i < 50000; ++i)
        divs += "<div>";
    saveHelp(folder + "/deep-tables.chm", "", "<html><body>" + tables + "</body></html>");
    saveHelp(folder + "/deep-page.chm", "", "<html><body>" + divs + "x</body></html>");
    return 0;
}

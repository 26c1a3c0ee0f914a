// SPDX-License-Identifier: MIT
// Run by the build: writes the C++ source of the prepared desktop faces, each the pattern
// fontconfig's reading of its file gives. A face whose file is missing or gives a value of a
// kind the program cannot make again is left out: the program then has fontconfig read it.
// Usage: velmo_font_prepare OUTPUT.cpp DEPFILE (the files read, for the build to run it again)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include "platform/desktopfaces.h"
#include "platform/filefingerprint.h"

namespace {

std::string quoted(const char* text)
{
    std::string out = "\"";
    for (const unsigned char c : std::string(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The characters of chars as first, last pairs.
std::vector<FcChar32> ranges(const FcCharSet* chars)
{
    std::vector<FcChar32> pairs;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(chars, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(chars, map, &next)) {
        for (FcChar32 i = 0; i < 256; ++i) {
            if ((map[i / 32] >> (i % 32) & 1) == 0)
                continue;
            const FcChar32 c = base + i;
            if (!pairs.empty() && pairs.back() + 1 == c)
                pairs.back() = c;
            else
                pairs.insert(pairs.end(), {c, c});
        }
    }
    return pairs;
}

std::vector<std::string> languages(const FcLangSet* langs)
{
    std::vector<std::string> names;
    FcStrSet* set = FcLangSetGetLangs(langs);
    FcStrList* list = FcStrListCreate(set);
    while (const FcChar8* name = FcStrListNext(list))
        names.emplace_back(reinterpret_cast<const char*>(name));
    FcStrListDone(list);
    FcStrSetDestroy(set);
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the arrays of face n's values to out and gives its initializer; false when a value is
// of a kind the program does not make.
bool writeFace(std::ostream& out, std::string& initializer, int n, const std::string& file,
               const struct stat& status, FcPattern* pattern)
{
    std::ostringstream arrays;
    std::ostringstream values;
    int count = 0;
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    if (!FcPatternIterIsValid(pattern, &it))
        return false;
    do {
        const char* object = FcPatternIterGetObject(pattern, &it);
        for (int v = 0; v < FcPatternIterValueCount(pattern, &it); ++v) {
            FcValue value;
            if (FcPatternIterGetValue(pattern, &it, v, &value, nullptr) != FcResultMatch)
                return false;
            const std::string name = "k" + std::to_string(n) + "_" + std::to_string(count);
            std::string fields;
            switch (value.type) {
            case FcTypeInteger:
                fields = "FcTypeInteger, " + number(value.u.i) + ", 0, nullptr, nullptr, nullptr, 0";
                break;
            case FcTypeDouble:
                fields = "FcTypeDouble, " + number(value.u.d) + ", 0, nullptr, nullptr, nullptr, 0";
                break;
            case FcTypeBool:
                fields = std::string("FcTypeBool, ") + (value.u.b ? "1" : "0") + ", 0, nullptr, nullptr, nullptr, 0";
                break;
            case FcTypeString:
                fields = "FcTypeString, 0, 0, " + quoted(reinterpret_cast<const char*>(value.u.s)) +
                         ", nullptr, nullptr, 0";
                break;
            case FcTypeRange: {
                double first = 0;
                double last = 0;
                if (!FcRangeGetDouble(value.u.r, &first, &last))
                    return false;
                fields = "FcTypeRange, " + number(first) + ", " + number(last) + ", nullptr, nullptr, nullptr, 0";
                break;
            }
            case FcTypeCharSet: {
                const std::vector<FcChar32> pairs = ranges(value.u.c);
                if (pairs.empty())
                    return false;
                arrays << "const FcChar32 " << name << "[] = {";
                for (std::size_t i = 0; i < pairs.size(); ++i)
                    arrays << (i % 12 == 0 ? "\n    " : " ") << "0x" << std::hex << pairs[i] << std::dec << ",";
                arrays << "\n};\n";
                fields = "FcTypeCharSet, 0, 0, nullptr, " + name + ", nullptr, " + std::to_string(pairs.size() / 2);
                break;
            }
            case FcTypeLangSet: {
                const std::vector<std::string> names = languages(value.u.l);
                if (names.empty())
                    return false;
                arrays << "const char* const " << name << "[] = {";
                for (std::size_t i = 0; i < names.size(); ++i)
                    arrays << (i % 12 == 0 ? "\n    " : " ") << quoted(names[i].c_str()) << ",";
                arrays << "\n};\n";
                fields = "FcTypeLangSet, 0, 0, nullptr, nullptr, " + name + ", " + std::to_string(names.size());
                break;
            }
            default:
                return false;
            }
            values << "    {" << quoted(object) << ", " << fields << "},\n";
            ++count;
        }
    } while (FcPatternIterNext(pattern, &it));

    out << arrays.str() << "const Value kValues" << n << "[] = {\n" << values.str() << "};\n\n";
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const std::optional<std::uint64_t> fingerprint = fd >= 0 ? fileFingerprint(fd, status.st_size) : std::nullopt;
    if (fd >= 0)
        close(fd);
    if (!fingerprint)
        return false;
    initializer = "{" + quoted(file.c_str()) + ", " + std::to_string(status.st_size) + ", " +
                  std::to_string(status.st_mtime) + ", " + std::to_string(*fingerprint) + "u, kValues" + std::to_string(n) + ", " + std::to_string(count) + "}";
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::cerr << "usage: velmo_font_prepare OUTPUT.cpp DEPFILE\n";
        return 2;
    }
    std::ostringstream body;
    std::vector<std::string> faces;
    std::string read;
    for (const desktopfaces::Face& face : desktopfaces::kFaces) {
        const std::string file = desktopfaces::path(face);
        struct stat status {};
        int count = 0;
        FcPattern* pattern = stat(file.c_str(), &status) == 0
                                 ? FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count)
                                 : nullptr;
        std::string initializer;
        if (pattern != nullptr)
            read += " " + file;
        if (pattern != nullptr && writeFace(body, initializer, static_cast<int>(faces.size()), file, status, pattern))
            faces.push_back(initializer);
        else
            std::cerr << "velmo_font_prepare: " << file << " left to fontconfig at run time\n";
        if (pattern != nullptr)
            FcPatternDestroy(pattern);
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated by velmo_font_prepare from the files of fonts-wine; do not edit.\n"
           "#include \"platform/preparedfont.h\"\n\n"
           "namespace preparedfont {\n\nnamespace {\n\n"
        << body.str();
    if (faces.empty()) {
        out << "} // namespace\n\nconst Face* const kFaces = nullptr;\nconst int kFaceCount = 0;\n";
    } else {
        out << "const Face kAll[] = {\n";
        for (const std::string& face : faces)
            out << "    " << face << ",\n";
        out << "};\n\n} // namespace\n\nconst Face* const kFaces = kAll;\nconst int kFaceCount = " << faces.size()
            << ";\n";
    }
    out << "\n} // namespace preparedfont\n";
    out.close();
    std::ofstream depends(argv[2], std::ios::binary);
    depends << argv[1] << ":" << read << "\n";
    depends.close();
    FcFini();
    return out && depends ? 0 : 1;
}

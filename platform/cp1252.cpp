// SPDX-License-Identifier: MIT
// Windows-1252 to and from Qt's text through glibc iconv, one descriptor per call.
#include "platform/cp1252.h"

#include <bit>
#include <cassert>
#include <cerrno>
#include <cstring>

#include <iconv.h>

#include <QList>

namespace {

constexpr const char* kCp1252 = "WINDOWS-1252";
// QString's own code units, so the buffers are passed to iconv as they are.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
// glibc's own representation, UCS-4 in host order: encoding from it is a single
// step, so a character without a byte costs one short iconv call. From UTF-16,
// glibc goes through this form and redoes a whole buffer at every such character.
constexpr const char* kUcs4 = "WCHAR_T";
static_assert(sizeof(wchar_t) == sizeof(uint), "glibc's wchar_t holds one UCS-4 code point");

class Descriptor {
public:
    Descriptor(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        // glibc ships both encodings; without them the installation is broken.
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            qFatal("iconv cannot convert from %s to %s: %s", from, to, std::strerror(errno));
    }
    ~Descriptor() { iconv_close(m_cd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Converts until the input is used up or iconv stops at a character it
    // cannot convert; returns false in the second case, with errno set.
    bool convert(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        return iconv(m_cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    }

private:
    iconv_t m_cd;
};

bool isUndefinedInCp1252(uint code) noexcept
{
    return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

} // namespace

QString fromCp1252(const std::string& bytes)
{
    // Every byte gives exactly one UTF-16 unit: Windows-1252 lies in the BMP.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    Descriptor cd(kUtf16, kCp1252);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(text.data());
    std::size_t outLeft = bytes.size() * sizeof(char16_t);
    while (!cd.convert(in, inLeft, out, outLeft)) {
        // Only an undefined byte stops a single-byte decoder with room to spare.
        assert(errno == EILSEQ && isUndefinedInCp1252(static_cast<unsigned char>(*in)));
        const char16_t unit = static_cast<unsigned char>(*in);
        std::memcpy(out, &unit, sizeof unit);
        out += sizeof unit;
        outLeft -= sizeof unit;
        ++in;
        --inLeft;
    }
    assert(outLeft == 0);
    return text;
}

std::string toCp1252(const QString& text)
{
    // One code point per character: a surrogate pair is one, and Qt replaces a
    // lone surrogate by U+FFFD, which has no byte either.
    const QList<uint> points = text.toUcs4();
    std::string bytes(static_cast<std::size_t>(points.size()), '\0');
    Descriptor cd(kCp1252, kUcs4);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(points.data()));
    std::size_t inLeft = static_cast<std::size_t>(points.size()) * sizeof(uint);
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    while (!cd.convert(in, inLeft, out, outLeft)) {
        // The code point at in has no byte.
        assert(errno == EILSEQ);
        uint point;
        std::memcpy(&point, in, sizeof point);
        *out = isUndefinedInCp1252(point) ? static_cast<char>(point) : '?';
        ++out;
        --outLeft;
        in += sizeof point;
        inLeft -= sizeof point;
    }
    assert(outLeft == 0);
    return bytes;
}

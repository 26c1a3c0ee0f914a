// SPDX-License-Identifier: MIT
// Draws the about box's pictures: the background gradient (a PPM for cjpeg) and the 16-colour calculator BMP.
//
// Usage: velmo_about_art <background.ppm> <calculator.bmp>
// The CMake target velmo_about_pictures runs it and cjpeg into assets/about/.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

// Background: one column, blue at both edges, pale greyish blue at mid-height.
constexpr int kBackgroundHeight = 425;
constexpr Rgb kEdgeColour{116, 164, 238};
constexpr Rgb kMidColour{185, 213, 225};

// Weight of the edge colour on row y: 1 at the first and last rows, 0 at the
// middle row (212), following a raised cosine so the gradient has no crease.
double edgeWeight(int y)
{
    const double pi = std::acos(-1.0);
    return (1.0 + std::cos(2.0 * pi * y / (kBackgroundHeight - 1))) / 2.0;
}

int blend(int mid, int edge, double w)
{
    return static_cast<int>(std::lround(mid + (edge - mid) * w));
}

bool writeBackground(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n1 " << kBackgroundHeight << "\n255\n";
    for (int y = 0; y < kBackgroundHeight; ++y) {
        const double w = edgeWeight(y);
        out.put(static_cast<char>(blend(kMidColour.r, kEdgeColour.r, w)));
        out.put(static_cast<char>(blend(kMidColour.g, kEdgeColour.g, w)));
        out.put(static_cast<char>(blend(kMidColour.b, kEdgeColour.b, w)));
    }
    return static_cast<bool>(out);
}

// Calculator: 32 x 32 pixels, 4 bits per pixel, indices into kPalette.
constexpr int kIconSize = 32;
enum Colour : std::uint8_t {
    Ground,      // light grey; the bottom-left pixel, drawn transparent
    Outline,
    Body,        // teal
    BodyLight,
    BodyShadow,
    Key,         // grey
    KeyLight,
    KeyShadow,
    Display,     // grey
    DisplayInk,
    White,
    EqualsKey,   // the one coloured key
};
constexpr std::array<Rgb, 16> kPalette{{
    {200, 200, 200}, {24, 32, 32},    {0, 128, 128},   {64, 176, 168},
    {0, 80, 80},     {136, 136, 136}, {192, 192, 192}, {88, 88, 88},
    {168, 176, 168}, {40, 48, 40},    {255, 255, 255}, {208, 96, 48},
    {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {0, 0, 0},
}};

using Canvas = std::array<std::array<std::uint8_t, kIconSize>, kIconSize>;  // [y][x]

void fill(Canvas& c, int x0, int y0, int x1, int y1, Colour colour)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            c[y][x] = colour;
}

// A raised key: light top row, dark bottom row, right column shaded.
void key(Canvas& c, int x0, int y0, Colour face)
{
    fill(c, x0, y0, x0 + 3, y0 + 2, face);
    fill(c, x0, y0, x0 + 3, y0, KeyLight);
    fill(c, x0, y0 + 2, x0 + 3, y0 + 2, KeyShadow);
    fill(c, x0 + 3, y0, x0 + 3, y0 + 2, KeyShadow);
}

Canvas drawCalculator()
{
    Canvas c{};
    fill(c, 0, 0, kIconSize - 1, kIconSize - 1, Ground);
    // Body with a rounded outline, lit from the top left.
    fill(c, 6, 1, 25, 30, Outline);
    c[1][6] = c[1][25] = c[30][6] = c[30][25] = Ground;
    fill(c, 7, 2, 24, 29, Body);
    fill(c, 7, 2, 24, 2, BodyLight);
    fill(c, 7, 2, 7, 29, BodyLight);
    fill(c, 24, 3, 24, 29, BodyShadow);
    fill(c, 8, 29, 24, 29, BodyShadow);
    // Display, sunk into the body, with "0" at its right.
    fill(c, 8, 3, 23, 10, Outline);
    fill(c, 9, 4, 22, 9, Display);
    fill(c, 18, 5, 20, 8, DisplayInk);
    fill(c, 19, 6, 19, 7, Display);
    // Four rows of four keys, 4 x 3 pixels with a gap of 1.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            key(c, 8 + 4 * col, 12 + 4 * row, row == 3 && col == 3 ? EqualsKey : Key);
    return c;
}

void putLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool writeCalculator(const std::string& path)
{
    const Canvas c = drawCalculator();
    // 14-byte file header + 40-byte info header + 16 palette entries of 4 bytes.
    constexpr std::uint32_t kPixelOffset = 14 + 40 + 16 * 4;
    constexpr std::uint32_t kRowBytes = kIconSize / 2;  // 32 pixels of 4 bits; a multiple of 4
    constexpr std::uint32_t kPixelBytes = kRowBytes * kIconSize;
    constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dpi

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putLe(out, kPixelOffset + kPixelBytes, 4);
    putLe(out, 0, 4);  // reserved
    putLe(out, kPixelOffset, 4);
    putLe(out, 40, 4);  // BITMAPINFOHEADER
    putLe(out, kIconSize, 4);
    putLe(out, kIconSize, 4);  // positive height: rows stored bottom-up
    putLe(out, 1, 2);  // planes
    putLe(out, 4, 2);  // bits per pixel
    putLe(out, 0, 4);  // BI_RGB
    putLe(out, kPixelBytes, 4);
    putLe(out, kPixelsPerMetre, 4);
    putLe(out, kPixelsPerMetre, 4);
    putLe(out, 16, 4);  // colours used
    putLe(out, 0, 4);   // all important
    for (const Rgb& p : kPalette) {
        out.push_back(static_cast<std::uint8_t>(p.b));
        out.push_back(static_cast<std::uint8_t>(p.g));
        out.push_back(static_cast<std::uint8_t>(p.r));
        out.push_back(0);
    }
    for (int y = kIconSize - 1; y >= 0; --y)
        for (int x = 0; x < kIconSize; x += 2)
            out.push_back(static_cast<std::uint8_t>(c[y][x] << 4 | c[y][x + 1]));

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <background.ppm> <calculator.bmp>\n";
        return 2;
    }
    if (!writeBackground(argv[1]) || !writeCalculator(argv[2])) {
        std::cerr << argv[0] << ": cannot write the pictures\n";
        return 1;
    }
    return 0;
}

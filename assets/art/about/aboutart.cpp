// SPDX-License-Identifier: MIT
// Draws the about box's pictures: the background gradient (a PPM for cjpeg) and the 16-colour calculator BMP,
// at 32 pixels and at the 98 pixels the box shows it at on a screen of twice the density (49 x 49, doubled).
//
// Usage: velmo_about_art <background.ppm> <calculator.bmp> <calculator@2x.bmp>
// The CMake target velmo_about_pictures runs it and cjpeg into assets/about/.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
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

// Calculator: drawn on a grid of 32 x 32 units, 4 bits per pixel, indices
// into kPalette. At 32 pixels a unit is a pixel; at other sizes the units
// are scaled and the one-unit bevels stay thin.
constexpr int kIconSize = 32;
constexpr int kDenseIconSize = 98;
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

// size x size pixels, [y][x].
struct Canvas {
    explicit Canvas(int pixels)
        : size(pixels), pixel(static_cast<std::size_t>(pixels), std::vector<std::uint8_t>(static_cast<std::size_t>(pixels)))
    {
    }
    // The first pixel of unit u: round(u * size / 32).
    int at(int u) const { return (u * size + kIconSize / 2) / kIconSize; }
    // Two thirds of a unit, rounded: 1 pixel at 32, 2 at 98.
    int thin() const { return std::max(1, (2 * size + 3 * kIconSize / 2) / (3 * kIconSize)); }
    void paint(int left, int top, int right, int bottom, Colour colour)  // pixels, right and bottom excluded
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixel[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = colour;
    }

    int size;
    std::vector<std::vector<std::uint8_t>> pixel;
};

// Units x0..x1, y0..y1, both included.
void fill(Canvas& c, int x0, int y0, int x1, int y1, Colour colour)
{
    c.paint(c.at(x0), c.at(y0), c.at(x1 + 1), c.at(y1 + 1), colour);
}

// A bevel one unit thick, drawn thin along the side of its units it lies on.
enum class Side { Top, Bottom, Left, Right };
void bevel(Canvas& c, int x0, int y0, int x1, int y1, Colour colour, Side side)
{
    int left = c.at(x0), top = c.at(y0), right = c.at(x1 + 1), bottom = c.at(y1 + 1);
    switch (side) {
    case Side::Top: bottom = top + c.thin(); break;
    case Side::Bottom: top = bottom - c.thin(); break;
    case Side::Left: right = left + c.thin(); break;
    case Side::Right: left = right - c.thin(); break;
    }
    c.paint(left, top, right, bottom, colour);
}

// A raised key: light top row, dark bottom row, right column shaded.
void key(Canvas& c, int x0, int y0, Colour face)
{
    fill(c, x0, y0, x0 + 3, y0 + 2, face);
    bevel(c, x0, y0, x0 + 3, y0, KeyLight, Side::Top);
    bevel(c, x0, y0 + 2, x0 + 3, y0 + 2, KeyShadow, Side::Bottom);
    bevel(c, x0 + 3, y0, x0 + 3, y0 + 2, KeyShadow, Side::Right);
}

Canvas drawCalculator(int pixels)
{
    Canvas c(pixels);
    fill(c, 0, 0, kIconSize - 1, kIconSize - 1, Ground);
    // Body with a rounded outline, lit from the top left.
    fill(c, 6, 1, 25, 30, Outline);
    for (const auto& [x, y] : {std::pair{6, 1}, std::pair{25, 1}, std::pair{6, 30}, std::pair{25, 30}})
        fill(c, x, y, x, y, Ground);
    fill(c, 7, 2, 24, 29, Body);
    bevel(c, 7, 2, 24, 2, BodyLight, Side::Top);
    bevel(c, 7, 2, 7, 29, BodyLight, Side::Left);
    bevel(c, 24, 3, 24, 29, BodyShadow, Side::Right);
    bevel(c, 8, 29, 24, 29, BodyShadow, Side::Bottom);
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

bool writeCalculator(const std::string& path, int pixels)
{
    const Canvas c = drawCalculator(pixels);
    const auto size = static_cast<std::uint32_t>(pixels);
    // 14-byte file header + 40-byte info header + 16 palette entries of 4 bytes.
    constexpr std::uint32_t kPixelOffset = 14 + 40 + 16 * 4;
    // Two pixels a byte, rows padded to a multiple of 4 bytes.
    const std::uint32_t kRowBytes = (size + 7) / 8 * 4;
    const std::uint32_t kPixelBytes = kRowBytes * size;
    // 96 dpi; the dense picture says 192.
    const std::uint32_t kPixelsPerMetre = pixels == kIconSize ? 3780 : 7560;

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    putLe(out, kPixelOffset + kPixelBytes, 4);
    putLe(out, 0, 4);  // reserved
    putLe(out, kPixelOffset, 4);
    putLe(out, 40, 4);  // BITMAPINFOHEADER
    putLe(out, size, 4);
    putLe(out, size, 4);  // positive height: rows stored bottom-up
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
    for (int y = pixels - 1; y >= 0; --y) {
        const std::vector<std::uint8_t>& row = c.pixel[static_cast<std::size_t>(y)];
        for (std::uint32_t x = 0; x < kRowBytes * 2; x += 2) {
            const std::uint8_t high = x < size ? row[x] : 0, low = x + 1 < size ? row[x + 1] : 0;
            out.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    }

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " <background.ppm> <calculator.bmp> <calculator@2x.bmp>\n";
        return 2;
    }
    if (!writeBackground(argv[1]) || !writeCalculator(argv[2], kIconSize)
        || !writeCalculator(argv[3], kDenseIconSize)) {
        std::cerr << argv[0] << ": cannot write the pictures\n";
        return 1;
    }
    return 0;
}

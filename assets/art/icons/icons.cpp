// SPDX-License-Identifier: MIT
// Draws the application icon, a blue triangle carrying a small display and keys, at each size.
//
// Usage: velmo_icons <icons folder> <ico file>
//   (the committed outputs are assets/icons/calcvelmo-{16,32,48,256}.png and app/CalcVelmo.ico)
//
// Each size has its own layout on its pixel grid rather than a scaled copy of the large one:
// the bottom edge and the outline sit on whole pixels, the display and the keys are whole-pixel
// rectangles centred on the apex, and the small sizes drop the detail that would turn to blur.
// The keys stand in rows that widen downwards, echoing the triangle.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "icowriter.h"

namespace {

const QColor kOutline(0x0c, 0x2f, 0x6b);
const QColor kSkinTop(0x74, 0xb6, 0xff);
const QColor kSkinBottom(0x1c, 0x52, 0xbc);
const QColor kDisplay(0xdc, 0xef, 0xd6);  // pale LCD green
const QColor kDigits(0x1a, 0x1a, 0x2e);
const QColor kKey(0xf4, 0xf7, 0xfc);
const QColor kKeyShade(0x9d, 0xb4, 0xd8); // lower edge of a key, large size only
const QColor kAccent(0xff, 0x98, 0x1c);   // the "=" key
// The colours of whole areas, kept exactly in the 16-colour images; the gradient shares the rest.
const QList<QRgb> kFlatColours = {kOutline.rgb(), kDisplay.rgb(), kDigits.rgb(), kKey.rgb(), kAccent.rgb()};

struct KeyRow {
    int count;
    int top;
};

struct Layout {
    int size;
    qreal apexY, bottomY, sideX; // triangle: (size/2, apexY), (sideX, bottomY), (size - sideX, bottomY)
    qreal corner;                // radius of the rounded corners
    qreal outline;               // pen width, centred on the triangle's path
    QRect display;
    int displayBorder;           // dark frame around the display, in pixels (0: none)
    int keyWidth, keyHeight, keyGap;
    QList<KeyRow> rows;
    bool detail;                 // digits, key shading and highlight
};

// Sizes chosen so that every rectangle is centred on x = size / 2 and fits inside the outline.
const Layout kLayouts[] = {
    {16, 0.5, 15.5, 1.0, 1.5, 1.0, QRect(5, 8, 6, 2), 0, 2, 1, 2, {{2, 11}, {3, 13}}, false},
    {32, 1.0, 30.5, 0.5, 2.0, 1.0, QRect(10, 13, 12, 5), 1, 2, 2, 2, {{3, 20}, {4, 23}, {5, 26}}, false},
    {48, 1.5, 46.0, 1.0, 3.0, 2.0, QRect(15, 19, 18, 8), 1, 4, 3, 2, {{3, 30}, {4, 35}, {5, 40}}, true},
    {256, 8.0, 244.0, 6.0, 18.0, 8.0, QRect(82, 108, 92, 38), 4, 20, 17, 7,
     {{3, 158}, {4, 185}, {5, 212}}, true},
};

// A triangle whose corners are rounded by quadratic curves through the vertices.
QPainterPath roundedTriangle(const Layout& l)
{
    const QPointF v[3] = {{l.size / 2.0, l.apexY}, {l.size - l.sideX, l.bottomY}, {l.sideX, l.bottomY}};
    auto towards = [&](QPointF from, QPointF to) {
        const QPointF d = to - from;
        return from + d * (l.corner / std::hypot(d.x(), d.y()));
    };
    QPainterPath path;
    path.moveTo(towards(v[0], v[1]));
    for (int i = 1; i <= 3; ++i) {
        const QPointF corner = v[i % 3];
        path.lineTo(towards(corner, v[i - 1]));
        path.quadTo(corner, towards(corner, v[(i + 1) % 3]));
    }
    path.closeSubpath();
    return path;
}

// Two seven-segment digits "12", right-aligned in the display of the large icon.
void drawDigits(QPainter& p, const QRect& display)
{
    const int h = display.height() * 6 / 10, t = std::max(2, h / 7), w = h / 2 + t;
    const int top = display.top() + (display.height() - h) / 2;
    int right = display.right() + 1 - display.height() / 4;
    auto segment = [&](int left, int code) { // bits: a b c d e f g
        const int bottom = top + h, mid = top + h / 2;
        const QRect rects[7] = {
            {left + t, top, w - 2 * t, t},           {left + w - t, top + t, t, mid - top - t},
            {left + w - t, mid, t, bottom - mid - t}, {left + t, bottom - t, w - 2 * t, t},
            {left, mid, t, bottom - mid - t},         {left, top + t, t, mid - top - t},
            {left + t, mid - t / 2, w - 2 * t, t},
        };
        for (int s = 0; s < 7; ++s)
            if (code & (0x40 >> s))
                p.fillRect(rects[s], kDigits);
    };
    constexpr int kTwo = 0b1101101, kOne = 0b0110000;
    right -= w;
    segment(right, kTwo);
    right -= w + t * 2;
    segment(right, kOne);
}

QImage drawIcon(const Layout& l)
{
    QImage image(l.size, l.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPainterPath skin = roundedTriangle(l);
    QLinearGradient fill(0, l.apexY, 0, l.bottomY);
    fill.setColorAt(0, kSkinTop);
    fill.setColorAt(1, kSkinBottom);
    p.setPen(QPen(kOutline, l.outline, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(skin);

    if (l.detail) {
        // A soft light rim just inside the outline on the upper left, as if lit from there.
        p.save();
        p.setClipPath(skin);
        const qreal rim = l.outline;
        QLinearGradient light(0, 0, l.size, l.size);
        light.setColorAt(0, QColor(255, 255, 255, 150));
        light.setColorAt(0.6, QColor(255, 255, 255, 0));
        p.setPen(QPen(QBrush(light), rim * 2.2));
        p.setBrush(Qt::NoBrush);
        p.translate(0, rim * 0.2);
        p.drawPath(roundedTriangle(l));
        p.restore();
        p.setPen(QPen(kOutline, l.outline, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        p.drawPath(skin);
    }

    // Rectangles from here on cover whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    if (l.displayBorder > 0)
        p.fillRect(l.display.adjusted(-l.displayBorder, -l.displayBorder, l.displayBorder, l.displayBorder),
                   kOutline);
    p.fillRect(l.display, kDisplay);
    if (l.size >= 256)
        drawDigits(p, l.display);
    else if (l.detail) // a lone digit bar, right-aligned, as a hint of a number
        p.fillRect(QRect(l.display.right() - 3, l.display.top() + 2, 2, l.display.height() - 4), kDigits);

    for (int r = 0; r < l.rows.size(); ++r) {
        const KeyRow row = l.rows[r];
        const int width = row.count * l.keyWidth + (row.count - 1) * l.keyGap;
        const int left = l.size / 2 - width / 2;
        for (int k = 0; k < row.count; ++k) {
            const QRect key(left + k * (l.keyWidth + l.keyGap), row.top, l.keyWidth, l.keyHeight);
            const bool equals = r == l.rows.size() - 1 && k == row.count - 1;
            const QColor face = equals ? kAccent : kKey;
            if (l.size >= 256) {
                // Large enough for rounded keys with a shaded lower edge.
                const QColor shade = equals ? kAccent.darker(130) : kKeyShade;
                p.setRenderHint(QPainter::Antialiasing);
                p.setBrush(shade);
                p.drawRoundedRect(QRectF(key), 3, 3);
                p.setBrush(face);
                p.drawRoundedRect(QRectF(key).adjusted(0, 0, 0, -3), 3, 3);
                p.setRenderHint(QPainter::Antialiasing, false);
            } else {
                p.fillRect(key, face);
            }
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icons folder> <ico file>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    QList<IcoImage> ico;
    for (const Layout& l : kLayouts) {
        const QImage icon = drawIcon(l).convertToFormat(QImage::Format_ARGB32);
        const QString path = QDir(folder).filePath(QStringLiteral("calcvelmo-%1.png").arg(l.size));
        if (!icon.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        if (l.size == 256)
            ico.append({icon, 32, true});
        else
            for (int bits : {4, 8, 32})
                ico.append({icon, bits, false, kFlatColours});
    }

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(icoFile(ico)) < 0 || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Draws the skin picture on the exact outline geometry at each screen factor (skin.bmp,
// skin@<factor>x.bmp), its edge coverage at each factor (skin-edge.png, skin-edge@<factor>x.png) and
// writes the outline block (mask2.bin).
//
// Usage: velmo_skin_generator <output folder>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "edgegeometry.h"
#include "outlinerule.h"
#include "skingeometry.h"
#include "screenfactors.h"

namespace {

using skin::kPictureHeight;
using skin::kPictureWidth;

// A screen's device pixel ratio and the picture's device pixels at it. The
// window's outline is given in window pixels; Qt maps each rectangle's corners
// to device pixels and rounds them (half up), and the picture follows that
// device outline exactly.
struct Scale {
    double factor;

    int width() const { return int(std::ceil(kPictureWidth * factor)); }
    int height() const { return int(std::ceil(kPictureHeight * factor)); }
    // The device pixel at which window pixel x begins.
    int device(int x) const { return int(x * factor + 0.5); }
    // The centre of device pixel d, in window pixels (d itself at factor 1).
    double window(int d) const { return (d + 0.5) / factor - 0.5; }
};

enum class Part : unsigned char { Outside, Triangle, Tab, Hidden };

// Which part shows at each device pixel; the triangle lies in front of the
// tabs. rowOf gives the window row of each device row.
struct PartMap {
    int width = 0;
    int height = 0;
    std::vector<Part> parts;
    std::vector<int> rowOf;

    Part at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return Part::Outside;
        return parts[y * width + x];
    }
    void set(int x, int y, Part p) { parts[y * width + x] = p; }
};

PartMap buildParts(const Scale& scale)
{
    PartMap map{scale.width(), scale.height(), {}, {}};
    map.parts.assign(std::size_t(map.width) * map.height, Part::Outside);
    map.rowOf.assign(map.height, 0);
    const auto fill = [&](int dy, skin::Span s, Part p) {
        for (int x = scale.device(s.first); x < scale.device(s.last + 1); ++x)
            map.set(x, dy, p);
    };
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int dy = scale.device(y); dy < scale.device(y + 1) && dy < map.height; ++dy) {
            map.rowOf[dy] = y;
            if (y < skin::kFirstRow || y > skin::kLastRow)
                continue;
            for (auto tab : {skin::leftTab(y), skin::rightTab(y)})
                if (tab)
                    fill(dy, *tab, Part::Tab);
            fill(dy, {skin::leftSide(y), skin::rightSide(y)}, Part::Triangle);
            // The pixel the outline rule leaves out: part of the picture, never shown.
            map.set(scale.device(skin::outlineRow(y).front().first) - 1, dy, Part::Hidden);
        }
    }
    return map;
}

// Squared distances along one line of n cells to the nearest cell whose f
// is 0 (f is 0 or kFar), exact (the lower envelope of parabolas).
constexpr double kFar = 1e20;

void squaredDistances1d(const double* f, int n, int stride, double* out, std::vector<int>& v,
                        std::vector<double>& z)
{
    v.assign(std::size_t(n), 0);
    z.assign(std::size_t(n) + 1, 0.0);
    int k = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        const double fq = f[q * stride];
        double s;
        while (true) {
            const int p = v[std::size_t(k)];
            s = ((fq + double(q) * q) - (f[p * stride] + double(p) * p)) / (2.0 * (q - p));
            if (s > z[std::size_t(k)] || k == 0)
                break;
            --k;
        }
        if (s <= z[std::size_t(k)]) {  // k == 0 and the new parabola is lower everywhere
            v[0] = q;
            z[1] = kFar;
            continue;
        }
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < q)
            ++k;
        const int p = v[std::size_t(k)];
        out[q * stride] = double(q - p) * (q - p) + f[p * stride];
    }
}

// Distance from each pixel centre of a part to the nearest pixel outside the
// given set (the picture's surround counting as outside), up to maxDistance,
// in device pixels; 0 outside the set.
template <typename InSet>
std::vector<float> distanceToEdge(const PartMap& map, InSet inSet, int maxDistance)
{
    // One ring of outside pixels around the picture stands for everything beyond it.
    const int w = map.width + 2, h = map.height + 2;
    std::vector<double> f(std::size_t(w) * h), g(f.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[std::size_t(y) * w + x] = inSet(map.at(x - 1, y - 1)) ? kFar : 0.0;
    std::vector<int> v;
    std::vector<double> z;
    for (int x = 0; x < w; ++x)
        squaredDistances1d(f.data() + x, h, w, g.data() + x, v, z);
    for (int y = 0; y < h; ++y)
        squaredDistances1d(g.data() + std::size_t(y) * w, w, 1, f.data() + std::size_t(y) * w, v, z);

    std::vector<float> dist(std::size_t(map.width) * map.height, 0.0f);
    const double cap = double(maxDistance) * maxDistance;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (inSet(map.at(x, y))) {
                const double d2 = std::min(cap, f[std::size_t(y + 1) * w + x + 1]);
                dist[std::size_t(y) * map.width + x] = std::sqrt(static_cast<float>(int(d2)));
            }
    return dist;
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

double smoothstep(double e0, double e1, double v)
{
    const double t = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The triangle's ideal sides through the stair's outer pixel edges.
struct Line {
    QPointF a, b;
};
const Line kLeftLine{{324.0, 1.0}, {1.0, 397.0}};
const Line kRightLine{{326.0, 1.0}, {645.0, 397.0}};
const Line kBaseLine{{0.0, 398.0}, {647.0, 398.0}};

QPointF intersect(const Line& p, const Line& q)
{
    const QPointF r = p.b - p.a, s = q.b - q.a;
    const double den = r.x() * s.y() - r.y() * s.x();
    const QPointF w = q.a - p.a;
    const double t = (w.x() * s.y() - w.y() * s.x()) / den;
    return p.a + r * t;
}

// The line moved by d pixels towards the inside (towards point inner).
Line inset(const Line& l, double d, QPointF inner)
{
    const QPointF dir = l.b - l.a;
    QPointF n(-dir.y(), dir.x());
    n /= std::hypot(n.x(), n.y());
    const QPointF toInner = inner - l.a;
    if (n.x() * toInner.x() + n.y() * toInner.y() < 0)
        n = -n;
    return {l.a + n * d, l.b + n * d};
}

QPolygonF insetTriangle(double d)
{
    const QPointF centre(324.0, 260.0);
    const Line l = inset(kLeftLine, d, centre), r = inset(kRightLine, d, centre),
               b = inset(kBaseLine, d, centre);
    return QPolygonF({intersect(l, r), intersect(r, b), intersect(b, l)});
}

const QColor kGold(0xe2, 0xb9, 0x55);
const QColor kGoldLight(0xfb, 0xe7, 0xa1);
const QColor kGoldDark(0x9a, 0x6c, 0x1f);
const QColor kBrown(0x6e, 0x45, 0x22);
const QColor kBrownDark(0x45, 0x2a, 0x14);
const QColor kGreen(0x3c, 0x9a, 0x45);
const QColor kGreenLight(0x8f, 0xd8, 0x72);
const QColor kGreenDark(0x1c, 0x55, 0x2a);

void drawLeaf(QPainter& p, QPointF base, double angle, double length, double width)
{
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(length * 0.3, -width, length * 0.75, -width * 0.8, length, 0);
    leaf.cubicTo(length * 0.75, width * 0.8, length * 0.3, width, 0, 0);
    QTransform t;
    t.translate(base.x(), base.y());
    t.rotate(angle);
    const QPainterPath shape = t.map(leaf);
    QLinearGradient g(t.map(QPointF(0, -width)), t.map(QPointF(0, width)));
    g.setColorAt(0.0, kGreenLight);
    g.setColorAt(0.55, kGreen);
    g.setColorAt(1.0, kGreenDark);
    p.setPen(QPen(kGreenDark, 0.6));
    p.setBrush(g);
    p.drawPath(shape);
    p.setPen(QPen(QColor(0xd7, 0xf2, 0xb8, 150), 0.5));
    p.drawLine(t.map(QPointF(length * 0.12, 0)), t.map(QPointF(length * 0.8, 0)));
}

void drawBead(QPainter& p, QPointF c, double r, const QColor& light, const QColor& mid,
              const QColor& dark)
{
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.3);
    g.setColorAt(0.0, light);
    g.setColorAt(0.5, mid);
    g.setColorAt(1.0, dark);
    p.setPen(QPen(kBrownDark, std::max(0.5, r * 0.18)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// A laurel sprig along a quadratic curve: pairs of leaves that shrink towards
// the tip, with gold berries between some pairs.
void drawSprig(QPainter& p, QPointF from, QPointF control, QPointF to, int pairs, double size,
               bool berries)
{
    QPainterPath stem(from);
    stem.quadTo(control, to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kBrown, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(stem);
    for (int i = 0; i < pairs; ++i) {
        const double t = 0.1 + 0.82 * i / std::max(1, pairs - 1);
        const QPointF at = stem.pointAtPercent(t);
        const double heading = -stem.angleAtPercent(t);  // QPainterPath angles turn anticlockwise
        const double scale = 1.0 - 0.3 * t;
        drawLeaf(p, at, heading - 42.0, size * scale, size * 0.34 * scale);
        drawLeaf(p, stem.pointAtPercent(std::min(1.0, t + 0.035)), heading + 42.0, size * scale,
                 size * 0.34 * scale);
        if (berries && i % 2 == 1) {
            const QPointF ahead = stem.pointAtPercent(std::min(1.0, t + 0.06));
            drawBead(p, ahead, 1.6, kGoldLight, kGold, kGoldDark);
        }
    }
    drawLeaf(p, to, -stem.angleAtPercent(1.0), size * 0.65, size * 0.22);
}

void drawRosette(QPainter& p, QPointF c, double r)
{
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45.0 + 22.5);
        QPainterPath petal;
        petal.moveTo(0, 0);
        petal.cubicTo(r * 0.35, -r * 0.42, r * 0.85, -r * 0.3, r, 0);
        petal.cubicTo(r * 0.85, r * 0.3, r * 0.35, r * 0.42, 0, 0);
        QLinearGradient g(t.map(QPointF(0, 0)), t.map(QPointF(r, 0)));
        g.setColorAt(0.0, kGoldDark);
        g.setColorAt(0.45, kGold);
        g.setColorAt(1.0, kGoldLight);
        p.setPen(QPen(kBrownDark, 0.5));
        p.setBrush(g);
        p.drawPath(t.map(petal));
    }
    drawBead(p, c, r * 0.32, QColor(0xb7, 0x84, 0x54), kBrown, kBrownDark);
}

void drawGemStud(QPainter& p, QPointF c, double r)
{
    drawBead(p, c, r, QColor(0xa9, 0x7a, 0x4c), kBrown, kBrownDark);
    drawBead(p, c, r * 0.78, kGoldLight, kGold, kGoldDark);
    drawBead(p, c, r * 0.52, kGreenLight, kGreen, kGreenDark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xff, 0xee, 200));
    p.drawEllipse(c + QPointF(-r * 0.18, -r * 0.2), r * 0.13, r * 0.1);
}

// Four-pointed gold star with an emerald heart, crowning the apex.
void drawApexJewel(QPainter& p, QPointF c, double r)
{
    QPainterPath star;
    for (int i = 0; i < 8; ++i) {
        const double rad = (i * 45.0 - 90.0) * M_PI / 180.0;
        const double len = (i % 2 == 0) ? r : r * 0.34;
        const QPointF pt = c + QPointF(std::cos(rad), std::sin(rad)) * len;
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    QRadialGradient g(c + QPointF(-r * 0.2, -r * 0.3), r);
    g.setColorAt(0.0, kGoldLight);
    g.setColorAt(0.55, kGold);
    g.setColorAt(1.0, kGoldDark);
    p.setPen(QPen(kBrownDark, 0.7));
    p.setBrush(g);
    p.drawPath(star);
    drawBead(p, c, r * 0.26, kGreenLight, kGreen, kGreenDark);
}

// The motifs, drawn antialiased on a transparent layer, in window pixels.
QImage paintMotifs(const Scale& scale)
{
    QImage layer(scale.width(), scale.height(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    if (scale.factor != 1.0)
        p.scale(scale.factor, scale.factor);

    // Gold pinstripes following the sides, a broad one and a fine one inside it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe9, 0xc4, 0x68, 235), 1.3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(insetTriangle(7.0));
    p.setPen(QPen(QColor(0xf3, 0xd9, 0x8e, 120), 0.7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(insetTriangle(10.5));

    // Crest between apex and display: the jewel and two laurel sprigs.
    drawSprig(p, {320, 58}, {284, 76}, {266, 134}, 8, 12.5, true);
    drawSprig(p, {330, 58}, {366, 76}, {384, 134}, 8, 12.5, true);
    drawApexJewel(p, {325, 46}, 11.5);

    // Flanks beside the keys.
    drawGemStud(p, {160, 246}, 7.0);
    drawGemStud(p, {489, 246}, 7.0);

    // Lower corners: a rosette and a sprig climbing the side.
    drawSprig(p, {46, 368}, {62, 332}, {100, 318}, 6, 10.5, true);
    drawSprig(p, {603, 368}, {587, 332}, {549, 318}, 6, 10.5, true);
    drawRosette(p, {38, 379}, 9.0);
    drawRosette(p, {611, 379}, 9.0);

    // Along the base, below the bottom keys: gold beads and small green lozenges.
    for (int i = 0; i <= 24; ++i) {
        const double x = 78.0 + i * 20.5;
        drawBead(p, {x, 382.5}, 2.4, kGoldLight, kGold, kGoldDark);
        if (i < 24) {
            const QPointF c(x + 10.25, 382.5);
            QPolygonF diamond({c + QPointF(0, -3.2), c + QPointF(2.2, 0), c + QPointF(0, 3.2),
                               c + QPointF(-2.2, 0)});
            p.setPen(QPen(kGreenDark, 0.5));
            p.setBrush(kGreen);
            p.drawPolygon(diamond);
        }
    }
    return layer;
}

// Blue gradient of the triangle, lighter under the apex and deeper at the base.
// x, y and edgeDistance are in window pixels.
QColor triangleColour(double x, double y, float edgeDistance)
{
    const double v = y / 400.0;
    QColor c = v < 0.35 ? mix(QColor(0x8c, 0xcc, 0xf8), QColor(0x3b, 0x8e, 0xd8), v / 0.35)
             : v < 0.75 ? mix(QColor(0x3b, 0x8e, 0xd8), QColor(0x1b, 0x52, 0xa3), (v - 0.35) / 0.4)
                        : mix(QColor(0x1b, 0x52, 0xa3), QColor(0x0e, 0x2c, 0x6b), (v - 0.75) / 0.25);
    // A soft glow behind the keys.
    const double gx = (x - 324.0) / 300.0, gy = (y - 230.0) / 190.0;
    const double glow = std::exp(-(gx * gx + gy * gy) * 2.2);
    c = mix(c, QColor(0xa8, 0xdc, 0xff), 0.22 * glow);
    // Depth near the sides, then a light rim, then the dark line itself.
    c = mix(c, QColor(0x0a, 0x22, 0x55), 0.35 * (1.0 - smoothstep(3.0, 22.0, edgeDistance)));
    c = mix(c, QColor(0xc4, 0xe6, 0xff), 0.55 * (1.0 - smoothstep(1.6, 3.6, edgeDistance)));
    c = mix(c, QColor(0x08, 0x14, 0x30), 1.0 - smoothstep(1.05, 1.6, edgeDistance));
    return c;
}

// Grey-brown metal of a tab, lit from the upper left: a disc for the knob and
// a turned cylinder for the collar and shaft. x, y and edgeDistance are in
// window pixels; row is the window row that holds y.
QColor tabColour(double x, double y, int row, float edgeDistance)
{
    const bool left = x < kPictureWidth / 2;
    const std::optional<skin::Span> span = left ? skin::leftTab(row) : skin::rightTab(row);
    double nx, ny;
    if (row <= 240) {
        const double cx = left ? 78.0 : 574.0, cy = 231.0, r = 11.2;
        nx = (x + 0.5 - cx) / r;
        ny = (y + 0.5 - cy) / r;
    } else {
        const double first = span->first - (left ? 1 : 0), last = span->last + 1;
        nx = ((x + 0.5) - (first + last) / 2) / ((last - first) / 2);
        ny = row < 259 ? 0.35 : 0.0;  // the collar flares towards the light
    }
    const double n2 = std::min(1.0, nx * nx + ny * ny);
    const double nz = std::sqrt(1.0 - n2);
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
    const double rz = 2 * diffuse * nz - lz;  // reflected light towards the viewer
    const double specular = std::pow(std::max(0.0, rz), 18.0);
    const QColor base(0x8c, 0x7b, 0x6a);
    QColor c = mix(QColor(0x3e, 0x33, 0x2a), base, 0.25 + 0.85 * diffuse);
    c = mix(c, QColor(0xf2, 0xea, 0xdf), 0.6 * specular);
    // Rings where the collar meets knob and shaft.
    if (row == 241 || row == 258)
        c = mix(c, QColor(0x3a, 0x2e, 0x24), 0.45);
    return mix(c, QColor(0x2b, 0x22, 0x1b), 1.0 - smoothstep(1.05, 1.6, edgeDistance));
}

QImage paintSkin(const Scale& scale)
{
    const PartMap map = buildParts(scale);
    const int reach = int(std::ceil(24 * scale.factor));  // the depth shading's width
    const std::vector<float> triangleEdge =
        distanceToEdge(map, [](Part p) { return p == Part::Triangle; }, reach);
    const std::vector<float> tabEdge =
        distanceToEdge(map, [](Part p) { return p == Part::Tab || p == Part::Triangle; }, reach);
    const QImage motifs = paintMotifs(scale);
    const auto f = float(scale.factor);

    QImage image(map.width, map.height, QImage::Format_RGB32);
    for (int y = 0; y < map.height; ++y) {
        const double wy = scale.window(y);
        for (int x = 0; x < map.width; ++x) {
            const int i = y * map.width + x;
            const double wx = scale.window(x);
            QColor c;
            switch (map.at(x, y)) {
            case Part::Outside:
                c = QColor(255, 255, 255);
                break;
            case Part::Hidden:
                c = QColor(0x08, 0x14, 0x30);
                break;
            case Part::Tab:
                c = tabColour(wx, wy, map.rowOf[y], tabEdge[i] / f);
                break;
            case Part::Triangle: {
                const float edge = triangleEdge[i] / f;
                c = triangleColour(wx, wy, edge);
                const QColor m = QColor::fromRgba(motifs.pixel(x, y));
                // Motifs stay off the dark line.
                const double a = m.alphaF() * smoothstep(1.6, 2.6, edge);
                if (a > 0) {
                    const QColor straight = QColor::fromRgbF(float(m.redF() / m.alphaF()),
                                                             float(m.greenF() / m.alphaF()),
                                                             float(m.blueF() / m.alphaF()));
                    c = mix(c, straight, a);
                }
                break;
            }
            }
            if (map.at(x, y) != Part::Outside && c == QColor(255, 255, 255))
                c = QColor(254, 254, 254);  // white belongs to the outside only
            image.setPixel(x, y, c.rgb());
        }
    }
    return image;
}

skin::RgbPicture toRgb(const QImage& image)
{
    skin::RgbPicture picture{image.width(), image.height(), {}};
    picture.rgb.reserve(static_cast<std::size_t>(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            picture.rgb.insert(picture.rgb.end(), {static_cast<std::uint8_t>(qRed(p)),
                                                   static_cast<std::uint8_t>(qGreen(p)),
                                                   static_cast<std::uint8_t>(qBlue(p))});
        }
    return picture;
}

QRegion regionOf(const std::vector<skin::RegionRect>& rects)
{
    QRegion region;
    for (const skin::RegionRect& r : rects)
        region += QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    return region;
}

// The painted picture must be non-white exactly on the window's outline as Qt
// maps it to device pixels, plus the one pixel before each row's first run;
// the outline rule then gives back that device outline.
bool followsOutline(const QImage& image, const QRegion& outline, double factor)
{
    const QRegion device = QTransform::fromScale(factor, factor).map(outline);
    for (int y = 0; y < image.height(); ++y) {
        int first = image.width();
        for (int x = 0; x < image.width() && first == image.width(); ++x)
            if (device.contains(QPoint(x, y)))
                first = x;
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = device.contains(QPoint(x, y)) || (first < image.width() && x == first - 1);
            const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
            if (inside == white) {
                std::fprintf(stderr, "at factor %g, pixel (%d, %d) breaks the outline\n", factor, x, y);
                return false;
            }
        }
    }
    const QRegion derived = regionOf(skin::deriveOutline(toRgb(image)));
    if (QList<QRect>(derived.begin(), derived.end()) != QList<QRect>(device.begin(), device.end())) {
        std::fprintf(stderr, "at factor %g, the outline rule does not give the device outline\n", factor);
        return false;
    }
    return true;
}

// The colours of the dark lines along the triangle's sides and a tab's edge.
const QColor kTriangleLine(0x08, 0x14, 0x30);
const QColor kTabLine(0x2b, 0x22, 0x1b);

// The edge coverage at a scale: opaque exactly on the device outline; each
// pixel around it as much as the smooth shape covers of it (never opaque), in
// the colour of the line of the part that covers it; transparent elsewhere.
QImage paintEdge(const Scale& scale, const QRegion& outline)
{
    const int width = scale.width(), height = scale.height();
    std::vector<bool> inside(std::size_t(width) * height, false);
    for (const QRect& r : QTransform::fromScale(scale.factor, scale.factor).map(outline))
        for (int y = std::max(0, r.top()); y <= std::min(height - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(width - 1, r.right()); ++x)
                inside[std::size_t(y) * width + x] = true;
    const auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && inside[std::size_t(y) * width + x];
    };
    constexpr int kSamples = 8;  // a side, within each device pixel
    QImage edge(width, height, QImage::Format_ARGB32);
    edge.fill(Qt::transparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (in(x, y)) {
                edge.setPixel(x, y, qRgba(0, 0, 0, 255));
                continue;
            }
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = in(x + dx, y + dy);
            if (!near)
                continue;
            int triangle = 0, tab = 0;
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const skin::SmoothPart part = skin::smoothPartAt((x + (i + 0.5) / kSamples) / scale.factor,
                                                                     (y + (j + 0.5) / kSamples) / scale.factor);
                    triangle += part == skin::SmoothPart::Triangle;
                    tab += part == skin::SmoothPart::Tab;
                }
            if (triangle + tab == 0)
                continue;
            const QColor c = mix(kTabLine, kTriangleLine, double(triangle) / (triangle + tab));
            const int alpha = std::min(254, int(std::lround(255.0 * (triangle + tab) / (kSamples * kSamples))));
            edge.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), alpha));
        }
    return edge;
}

bool writeFile(const QString& path, const char* data, qint64 size)
{
    QFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(data, size) == size)
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts and painting need it
    const QString folder = QString::fromLocal8Bit(argv[1]);

    // At factor 1 the picture follows the geometry's rows and its outline
    // block is derived from it; the other factors follow that outline.
    const QImage image = paintSkin(Scale{1.0});
    const std::vector<skin::RegionRect> outline = skin::deriveOutline(toRgb(image));
    std::vector<skin::RegionRect> geometry;
    for (int y = 0; y < kPictureHeight; ++y)
        for (skin::Span s : skin::outlineRow(y))
            geometry.push_back({s.first, y, s.last + 1, y + 1});
    if (!regionOf(outline).xored(regionOf(geometry)).isEmpty()) {
        std::fprintf(stderr, "the outline rule does not give the geometry's outline\n");
        return 1;
    }
    if (!followsOutline(image, regionOf(outline), 1.0))
        return 1;
    const std::vector<std::uint8_t> block = skin::encodeOutlineBlock(outline);
    if (!image.save(folder + QStringLiteral("/skin.bmp"), "BMP") ||
        !writeFile(folder + QStringLiteral("/mask2.bin"), reinterpret_cast<const char*>(block.data()),
                   qint64(block.size())))
        return 1;
    std::printf("skin.bmp %dx%d, mask2.bin %zu bytes, %zu rectangles\n", image.width(), image.height(),
                block.size(), outline.size());

    // Every factor from 1 to 3 that the toolkit gives has a picture drawn for it.
    for (const double factor : screenfactors::kFactors) {
        const QString suffix = factor == 1.0 ? QString() : QStringLiteral("@%1x").arg(factor);
        if (factor != 1.0) {
            const QImage scaled = paintSkin(Scale{factor});
            if (!followsOutline(scaled, regionOf(outline), factor))
                return 1;
            const QString name = QStringLiteral("skin%1.bmp").arg(suffix);
            if (!scaled.save(folder + QLatin1Char('/') + name, "BMP")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                return 1;
            }
            std::printf("%s %dx%d\n", qPrintable(name), scaled.width(), scaled.height());
        }
        const QString edgeName = QStringLiteral("skin-edge%1.png").arg(suffix);
        if (!paintEdge(Scale{factor}, regionOf(outline)).save(folder + QLatin1Char('/') + edgeName, "PNG", 9)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(edgeName));
            return 1;
        }
        std::printf("%s\n", qPrintable(edgeName));
    }
    return 0;
}

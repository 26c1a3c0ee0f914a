// SPDX-License-Identifier: MIT
// Draws the pictures of the operator and backspace buttons at 1x and 2x.
//
// Usage: velmo_buttons <output folder>   (the committed pictures live in assets/buttons)
//
// Every glyph is laid out on the 1x pixel grid (24 x 24, or 24 x 16 for backspace) and
// drawn again at twice the scale for the @2x file. Horizontal and vertical strokes have
// even widths on whole coordinates, so they cover whole pixels at both scales; only the
// diagonals and curves rely on antialiasing.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <functional>

namespace {

// Near-black with a hint of blue: reads well on the light grey of a speed button.
const QColor kInk(0x1a, 0x1a, 0x2e);

// Stroke widths in 1x pixels.
constexpr qreal kBar = 2.0;      // the bars of + - ÷, the radical and the arrow
constexpr qreal kDiagonal = 2.2; // × and the x of the powers: a diagonal looks thinner than a bar
constexpr qreal kThin = 1.6;     // superscripts and the radicand

using Draw = std::function<void(QPainter&)>;

QPen inkPen(qreal width, Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin)
{
    return QPen(kInk, width, Qt::SolidLine, cap, join);
}

void horizontalBar(QPainter& p, qreal left, qreal right, qreal centreY)
{
    p.fillRect(QRectF(left, centreY - kBar / 2, right - left, kBar), kInk);
}

void plus(QPainter& p)
{
    horizontalBar(p, 5, 19, 12);
    p.fillRect(QRectF(11, 5, kBar, 14), kInk);
}

void minus(QPainter& p) { horizontalBar(p, 5, 19, 12); }

void multiply(QPainter& p)
{
    p.setPen(inkPen(kDiagonal));
    p.drawLine(QPointF(7, 7), QPointF(17, 17));
    p.drawLine(QPointF(17, 7), QPointF(7, 17));
}

void divide(QPainter& p)
{
    horizontalBar(p, 5, 19, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Radius 1.4: pixels 11 and 12 full, a soft rim on 10 and 13, so each dot reads as round.
    p.drawEllipse(QPointF(12, 7), 1.4, 1.4);
    p.drawEllipse(QPointF(12, 17), 1.4, 1.4);
}

// A lower-case x slanted like a mathematical variable, in the box (left, top) - (left + 8, top + 8).
void variableX(QPainter& p, qreal left, qreal top)
{
    constexpr qreal kSize = 8;
    constexpr qreal kSlant = 1.2; // horizontal shift of the top against the bottom
    p.setPen(inkPen(kDiagonal));
    p.drawLine(QPointF(left + kSlant, top), QPointF(left + kSize, top + kSize));
    p.drawLine(QPointF(left + kSize + kSlant, top), QPointF(left, top + kSize));
}

void sqrtSign(QPainter& p)
{
    QPainterPath radical;
    radical.moveTo(2.5, 13.5);
    radical.lineTo(5, 12);
    radical.lineTo(8.5, 19.5);
    radical.lineTo(12.4, 4.2);
    p.setPen(inkPen(kBar, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(radical);
    // The bar is a whole-pixel rectangle, so it stays sharp where a 1.6 stroke would blur.
    p.fillRect(QRectF(11.8, 3, 9.7, kBar), kInk);

    // The radicand, a small x under the bar.
    p.setPen(inkPen(kThin));
    p.drawLine(QPointF(14.6, 9.5), QPointF(19.5, 17));
    p.drawLine(QPointF(20, 9.5), QPointF(14.1, 17));
}

void square(QPainter& p)
{
    variableX(p, 3, 11);

    // Superscript 2: a bowl of radius 2.5, a diagonal to the foot and a flat base.
    QPainterPath two;
    two.arcMoveTo(QRectF(15, 2.5, 5, 5), 160);
    two.arcTo(QRectF(15, 2.5, 5, 5), 160, -205);
    two.lineTo(15.1, 10.5);
    two.lineTo(20.9, 10.5);
    p.setPen(inkPen(kThin, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(two);
}

void power(QPainter& p)
{
    variableX(p, 3, 11);

    // Superscript y: a short left arm meeting a long right arm that runs on into the descender.
    p.setPen(inkPen(kThin));
    p.drawLine(QPointF(15.3, 3), QPointF(18.1, 8.6));
    QPainterPath tail;
    tail.moveTo(21.1, 3);
    tail.lineTo(17.4, 10.6);
    tail.quadTo(16.6, 12.2, 15.1, 12.2);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
}

// The left-pointing return arrow: down from the top right, then left to an arrowhead.
void backspace(QPainter& p)
{
    p.fillRect(QRectF(18, 2, kBar, 8), kInk);   // the upright, ending in the shaft's bottom edge
    p.fillRect(QRectF(8, 8, 12, kBar), kInk);   // the shaft, 8..10 on both scales

    QPainterPath head;
    head.moveTo(3, 9);
    head.lineTo(9, 4.5);
    head.lineTo(9, 13.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(head);
}

struct Picture {
    const char* name;
    int width;
    int height;
    Draw draw;
};

bool write(const QString& folder, const Picture& picture, int scale)
{
    QImage image(picture.width * scale, picture.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        picture.draw(p);
    }
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QString path = QDir(folder).filePath(QString::fromLatin1(picture.name) + suffix + ".png");
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const Picture pictures[] = {
        {"plus", 24, 24, plus},         {"minus", 24, 24, minus},   {"multiply", 24, 24, multiply},
        {"divide", 24, 24, divide},     {"sqrt", 24, 24, sqrtSign}, {"square", 24, 24, square},
        {"power", 24, 24, power},       {"backspace", 24, 16, backspace},
    };
    for (const Picture& picture : pictures)
        for (int scale : {1, 2})
            if (!write(folder, picture, scale))
                return 1;
    return 0;
}

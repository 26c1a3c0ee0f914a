// SPDX-License-Identifier: MIT
// The speed buttons' faces: their looks, how a face is drawn, and the faces the build prepares.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

// The faces of a look, by the state of its button.
enum class FaceState { Rest, Hover, Down };

struct FaceColours {
    QColor face, border;
};

// One look per kind of button: face and border colours at rest, under the
// mouse and pressed (or checked, for the transparent ones).
struct ButtonLook {
    QColor face, hoverFace, downFace;
    QColor border, downBorder;
    bool checkedIsDown;

    FaceColours colours(FaceState state) const;
};

// The look of button by its "Transparent" property (true when absent), read at each call.
const ButtonLook& buttonLook(const QWidget* button);
// The look of a button whose "Transparent" property is transparent.
const ButtonLook& buttonLook(bool transparent);

// The name of that property, as the windows' forms set it.
inline constexpr const char* kTransparentProperty = "Transparent";

// A face of size (in device-independent pixels) drawn at ratio: a rounded
// rectangle of colour face with a 1 px border of colour border, on a
// transparent ground.
QImage drawFace(QSize size, const QColor& face, const QColor& border, qreal ratio);

// The resource the build lays the face of these out in (platform/pictures/preparedpicture.h), named by
// them: ":/faces/<ratio>x/<width>x<height>-<face>-<border>.bmp", the colours as AARRGGBB
// digits and the ratio as the shortest decimal that reads back as the same qreal, so that
// only that very ratio finds the face. The faces of one ratio lie together in the resource
// data, so that those a screen draws share few pages.
QString preparedFacePath(QSize size, const QColor& face, const QColor& border, qreal ratio);

// The states whose faces the build prepares: the first frame's. A face under the mouse or
// pressed is drawn when it is first shown.
inline constexpr FaceState kPreparedStates[] = {FaceState::Rest};

// The face the build prepared for these, over the resource's data and at ratio; a null image
// when it prepared none.
QImage preparedFace(QSize size, const QColor& face, const QColor& border, qreal ratio);

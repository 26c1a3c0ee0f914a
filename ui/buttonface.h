// SPDX-License-Identifier: MIT
// The speed buttons' faces: their looks, how a face is drawn, and the faces the build prepares.
#pragma once

#include <QByteArrayList>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

class QStyle;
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
// pressed is drawn when it is first shown; a button checked in the form whose look shows checked
// as down starts down, and the build prepares that labelled face too.
inline constexpr FaceState kPreparedStates[] = {FaceState::Rest};

// The face the build prepared for these at ratio, unpacked from the resource's data; a null
// image when it prepared none.
QImage preparedFace(QSize size, const QColor& face, const QColor& border, qreal ratio);

// A speed button's text, drawn over its face as the style's tool button label.
struct FaceLabel {
    QString text;
    QFont font;
    bool enabled = true;
};

// face (drawn at ratio for a button of size) with label drawn over it by style's tool button
// label, inside the border and a pixel lower when down: the very pixels a labelled button
// shows, drawn with no widget so that they depend on label alone.
QImage drawLabelledFace(QImage face, QSize size, const FaceLabel& label, bool down, const QStyle* style);

// The screen factors at which a text label is drawn over its face, and whose labelled faces the
// build prepares in the states of kPreparedStates (elsewhere a label is drawn over the device,
// where a fractional factor places it finer, or, at kLabelPatchRatios, shown from a patch drawn
// so). Drawing a label loads a font engine for its font (a fontconfig substitution and match
// each), which the first frame then does without.
inline constexpr qreal kLabelRatios[] = {1.0, 2.0, 3.0};

// Where the build lays out the labelled face of these: beside the faces, named also by a digest
// of the label (its text, font and state), and marked when the label is lowered (down).
QString preparedLabelledFacePath(QSize size, const QColor& face, const QColor& border, const FaceLabel& label,
                                 qreal ratio, bool down = false);

// What labels in fonts drawn by style depend on beyond themselves (the style, and
// fontRenderingStamp for programName and languages): the build lays its own out beside the faces
// of each ratio it drew labels at; labels drawn here by style are drawn as those where
// rendersAsLabelStamp.
QByteArray labelStamp(const QStyle* style, const QList<QFont>& fonts, const char* programName = nullptr,
                      const QByteArrayList& languages = {});
bool rendersAsLabelStamp(const QByteArray& stamp, const QStyle* style);
QString preparedLabelStampPath(qreal ratio);
// Whether labels drawn here by style at ratio are drawn as the build's of that ratio (its stamp
// there, rendersAsLabelStamp): compared once for each ratio, as the settings are read at start.
bool labelsRenderAsBuilt(qreal ratio, const QStyle* style);

// The labelled face the build prepared for these, over the resource's data (at 1x) or unpacked;
// a null image when it prepared none, or when labels drawn here by style would differ from the
// build's (another stamp). Call after loadDesktopFonts.
QImage preparedLabelledFace(QSize size, const QColor& face, const QColor& border, const FaceLabel& label,
                            qreal ratio, const QStyle* style, bool down = false);

// The fractional screen factors whose labelled faces the build prepares as patches of device
// pixels. There a button lies off the device-pixel grid, and a labelled face drawn at the origin
// and then placed would be resampled: a patch is what the live path paints (the face placed at
// the button's device position, then the label drawn over the device), for one sub-pixel offset
// of that position, drawn pixel for pixel.
inline constexpr qreal kLabelPatchRatios[] = {1.25, 1.5, 1.75};

// The device pixels a button of size at ratio covers when its top left corner lies at device
// point corner: whole pixels, from those that hold the corner.
QRect labelPatchRect(QPointF corner, QSize size, qreal ratio);

// The patch of a button of size whose top left corner lies at position (device-independent
// pixels from the device's origin) at face's ratio: face placed there, label drawn over it as the
// style draws a resting button's, over transparent pixels, cut to labelPatchRect. Its pixels depend
// on position only through the corner's sub-pixel offset in device pixels.
QImage drawLabelPatch(const QImage& face, QPoint position, QSize size, const FaceLabel& label, const QStyle* style);

// Where the build lays out the patch of these for a corner at sub-pixel offset (each coordinate
// in [0, 1)), beside the labelled faces of the ratio, named also by the offset.
QString preparedLabelPatchPath(QSize size, const QColor& face, const QColor& border, const FaceLabel& label,
                               qreal ratio, QPointF offset);

// The patch the build prepared for these, unpacked, with a device pixel ratio of 1; a null image
// when it prepared none or the stamp differs (as preparedLabelledFace).
QImage preparedLabelPatch(QSize size, const QColor& face, const QColor& border, const FaceLabel& label, qreal ratio,
                          QPointF offset, const QStyle* style);

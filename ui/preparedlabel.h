// SPDX-License-Identifier: MIT
// A text label of the main window drawn by the build over the skin's pixels under it, shown with
// no font engine while text would be drawn here as there (the labels' stamp, ui/buttonface.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QLabel;

// Where the build lays out a label of this text, font and colour at position over the skin, at
// ratio: beside the speed buttons' labelled faces, named by a digest of all of it.
QString preparedLabelPath(const QString& text, const QFont& font, const QColor& colour, QPoint position, qreal ratio);

// Gives label the size and pixels the build prepared for it at the screen's ratio, when it
// prepared them and the labels' stamp there is this session's; then label loads no font engine
// to be sized or drawn, and is the same widget to everything else (its text, role and name).
// Where the label is drawn at another ratio, or its text changes, it is sized and drawn live from
// then on. False, and label untouched, when nothing prepared applies.
bool showPreparedLabel(QLabel* label);

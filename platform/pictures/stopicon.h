// SPDX-License-Identifier: MIT
// The message box's stop icon at the box's device pixel ratio.
#pragma once

#include <QImage>

class QMessageBox;

// The toolkit's stop icon as a drawing (red disc with its grey shadow and a
// white cross), size logical pixels square at ratio.
QImage drawStopIcon(qreal ratio, int size);

// Gives a critical box the stop icon for the device pixel ratio it is shown
// at: at ratio 1 the toolkit's own (a bitmap of 32 pixels), at any other
// drawStopIcon's picture, made for that ratio's pixels instead of the bitmap
// scaled. Other boxes are left as they are.
void showStopIcon(QMessageBox* box);

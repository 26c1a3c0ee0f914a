// SPDX-License-Identifier: MIT
// TCoolForm: the skin of the main window (picture, outline, move, popup menu).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QMenu;
class QPainter;
class SystemMove;

// Placed on a form, the skin makes the form borderless and translucent and
// pins itself to (0, 0). It paints Picture at its natural size, applies the outline Mask2 to
// its window, starts the system move on a left press and opens its popup
// menu on a context-menu request.
//
// The outline is in window pixels at every device pixel ratio (Qt maps it to
// device pixels). A picture given by PictureSource has a variant drawn on that
// device outline for each screen factor (screenfactors.h); a Picture given as a
// pixmap is drawn as it is.
class TCoolForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    // Resource path of the picture at ratio 1; its variants for the other screen
    // factors lie beside it, named <name>@<factor>x.<ext>.
    Q_PROPERTY(QString PictureSource READ pictureSource WRITE setPictureSource)
    // Resource path of the outline block (4-byte length, then RGNDATA).
    Q_PROPERTY(QString Mask2 READ mask2Source WRITE setMask2Source)

public:
    explicit TCoolForm(QWidget* parent = nullptr);
    ~TCoolForm() override;

    // The picture as painted: from PictureSource, the variant for the window's
    // device pixel ratio, decoded when first needed and again only when the
    // ratio changes.
    QPixmap picture() const;
    void setPicture(const QPixmap& picture);

    QString pictureSource() const { return m_pictureSource; }
    void setPictureSource(const QString& resourcePath);

    // The file of the variant drawn for ratio, by picturefactor::variantFor:
    // the smallest variant held at least that fine, or the finest held.
    static QString pictureVariant(const QString& resourcePath, qreal ratio);

    QString mask2Source() const;
    // Reads the block from the file (a resource) and hands it to readMask2; a
    // file that cannot be read leaves the window rectangular.
    void setMask2Source(const QString& resourcePath);

    // Keeps the block, builds the region and applies it to the window.
    // Returns false when the block is refused (length field not matching the
    // data); a length of 0 or data that builds no region leave the window
    // rectangular and return true.
    bool readMask2(const QByteArray& block);
    QByteArray mask2() const { return m_mask2; }

    void setPopupMenu(QMenu* menu);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The position is pinned to (0, 0) whatever is assigned; the size is
    // applied unchanged. A hidden skin is pinned when it is shown.
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void makeParentBorderless();
    QImage sourceImage() const;
    bool paintsOverCleared(const QPainter& painter) const;

    QPixmap m_picture;  // given as a pixmap
    QString m_pictureSource;
    mutable QImage m_sourceImage;      // the variant for m_pictureRatio, read when first painted
    mutable qreal m_pictureRatio = 0;
    QString m_mask2Source;
    QByteArray m_mask2;
    QPointer<QMenu> m_popup;
    SystemMove* m_move;
};

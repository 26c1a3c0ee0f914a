// SPDX-License-Identifier: MIT
// TCoolForm: the skin of the main window (picture, outline, move, popup menu).
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QMenu;
class SystemMove;

// Placed on a form, the skin makes the form borderless and pins itself to
// (0, 0). It paints Picture at its natural size, applies the outline Mask2 to
// its window, starts the system move on a left press and opens its popup
// menu on a context-menu request.
class TCoolForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    // Resource path of the outline block (4-byte length, then RGNDATA).
    Q_PROPERTY(QString Mask2 READ mask2Source WRITE setMask2Source)

public:
    explicit TCoolForm(QWidget* parent = nullptr);
    ~TCoolForm() override;

    QPixmap picture() const;
    void setPicture(const QPixmap& picture);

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

    QPixmap m_picture;
    QString m_mask2Source;
    QByteArray m_mask2;
    QPointer<QMenu> m_popup;
    SystemMove* m_move;
};

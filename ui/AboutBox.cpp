// SPDX-License-Identifier: MIT
// The about box: its pictures, the figures read at each showing, the web page and the close button.
#include "ui/AboutBox.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <QBitmap>
#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "engine/conversion.h"
#include "engine/extended.h"
#include "platform/cp1252.h"
#include "platform/pictures/jpegimage.h"
#include "platform/pictures/picturefactor.h"
#include "platform/pictures/preparedpicture.h"
#include "platform/windowplacement.h"
#include "ui/formfonts.h"
#include "ui/guard.h"
#include "ui_AboutBox.h"

namespace {

// A title bar with the system menu, minimise and close, but no maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                         | Qt::WindowCloseButtonHint;

// The background is one column stretched over the box: a picture larger
// than twice the box in either direction is refused before it is decoded.
constexpr QSize kLargestBackground(2 * 429, 2 * 425);

QPixmap backgroundPicture()
{
    QFile file(QStringLiteral(":/about/background.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QPixmap::fromImage(decodeJpeg(file.readAll(), kLargestBackground));
}

// The calculator without its ground: every pixel of the bottom-left pixel's
// colour is left out. At 1x the 32-pixel picture is stretched pixel for
// pixel; a denser screen gets the picture drawn for twice the size, scaled
// smoothly to the device's pixels (not at all at 2x).
QPixmap calculatorPicture(QSize size, qreal ratio)
{
    static constexpr double kVariants[] = {1.0, 2.0};
    const bool dense = picturefactor::factorFor(ratio, kVariants) == 2.0;
    const QImage image = preparedpicture::fromResource(dense ? QStringLiteral(":/about/calculator@2x.bmp")
                                                             : QStringLiteral(":/about/calculator.bmp"));
    if (image.isNull())
        return {};
    const QRgb ground = image.pixel(0, image.height() - 1);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setMask(picture.createMaskFromColor(QColor::fromRgb(ground), Qt::MaskInColor));
    if (!dense)
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (picture.size() != pixels)
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// A label takes the size of its text; a right-aligned one keeps its right edge.
void fitToText(QLabel* label)
{
    const QSize size = label->sizeHint();
    if (label->alignment() & Qt::AlignRight) {
        const int right = label->x() + label->width();
        label->setGeometry(right - size.width(), label->y(), size.width(), size.height());
    } else {
        label->resize(size);
    }
}

} // namespace

AboutMemo::AboutMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    document()->setDocumentMargin(kDocumentMargin);
    // The strips beside the viewport are the memo's own, white as its text.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The text is read-only: the keyboard still scrolls and selects it, but no
    // caret is drawn, which at position 0 would stand over the first letter.
    setCursorWidth(0);
    fitWholeLines();
}

void AboutMemo::resizeEvent(QResizeEvent* event)
{
    fitWholeLines();
    QPlainTextEdit::resizeEvent(event);
}

void AboutMemo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitWholeLines();
    QPlainTextEdit::changeEvent(event);
}

void AboutMemo::fitWholeLines()
{
    // The layout stacks lines of ascent + descent, plus a positive leading,
    // below the top margin; the bottom margin follows only the last line, so
    // the viewport ends where the next line would begin.
    const QFontMetricsF metrics(font());
    const qreal lineHeight = metrics.height() + std::max<qreal>(0, metrics.leading());
    const int room = contentsRect().height();
    const int lines = int((room - kDocumentMargin) / lineHeight);
    const int shown = int(std::ceil(lines * lineHeight)) + kDocumentMargin;
    setViewportMargins(kLeftIndent, 0, 0, lines > 0 ? std::max(0, room - shown) : 0);
}

CloseGlyphButton::CloseGlyphButton(QWidget* parent) : QPushButton(parent)
{
    setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton, nullptr, this));
}

void CloseGlyphButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    QRect content = option.rect;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        content.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    const QSize glyphSize = option.iconSize;
    const QRect glyph(content.left() + kGlyphMargin, content.top() + (content.height() - glyphSize.height()) / 2,
                      glyphSize.width(), glyphSize.height());
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    option.icon.paint(&painter, glyph, Qt::AlignCenter, mode);

    const QRect text = content.adjusted(glyph.right() + 1 - content.left() + kGlyphSpacing, 0, 0, 0);
    painter.drawItemText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, option.palette,
                         isEnabled(), option.text, QPalette::ButtonText);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CloseGlyphButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TAboutBox::TAboutBox(QWidget* owner, const Services& services)
    : QDialog(owner, kWindowFlags), m_ui(std::make_unique<Ui::AboutBox>()), m_services(services)
{
    setUpForm(this, [this] { m_ui->setupUi(this); });

    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::WindowText, Qt::black);
    boxPalette.setColor(QPalette::ButtonText, Qt::black);
    boxPalette.setColor(QPalette::Text, Qt::black);
    boxPalette.setColor(QPalette::Base, Qt::white);
    setPalette(boxPalette);
    QPalette linkPalette = m_ui->ButtonAutresLogiciels->palette();
    linkPalette.setColor(QPalette::ButtonText, Qt::blue);
    m_ui->ButtonAutresLogiciels->setPalette(linkPalette);

    fitLabelsToText();

    connect(m_ui->ButtonAutresLogiciels, &QToolButton::clicked, this,
            [this] { guarded(m_services.boxes, [this] { ButtonMailToClick(); }); });
    connect(m_ui->ButtonFermer, &QPushButton::clicked, this, &QDialog::close);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormShow()
{
    // The whole 64-bit figure converts exactly: the extended significand has 64 bits.
    const Extended kilobytes = static_cast<Extended>(m_services.figures.totalPhysicalMemory()) / 1024;
    m_ui->PhysMemLabel->setText(fromCp1252(FormatPattern("#,###\" KB\"", kilobytes)));

    const std::int64_t bytes = m_services.figures.totalDiskCapacity();
    if (bytes != -1) {
        const Extended megabytes = static_cast<Extended>(bytes) / 1024 / 1024;
        // The conversion truncates toward zero: whole megabytes, rounded down.
        m_ui->DisqueDurLabel->setText(fromCp1252(FormatTemplate("%d MB", static_cast<std::int64_t>(megabytes))));
    }
    fitLabelsToText();
}

void TAboutBox::ButtonMailToClick()
{
    m_services.webPages.open(QUrl(QString::fromLatin1(kMakerPage)));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window manager restoring the box, not a new showing.
    if (event->spontaneous())
        return;
    showPictures();
    guarded(m_services.boxes, [this] { FormShow(); });
    centreWindow(this);
}

bool TAboutBox::event(QEvent* event)
{
    // F1 is the main window's alone: claiming it here keeps application
    // shortcuts from firing, and keyPressEvent then drops it.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button, so Escape does not close it.
    if (event->key() == Qt::Key_F1 || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutBox::showPictures()
{
    if (m_picturesShown)
        return;
    m_picturesShown = true;
    m_ui->ImageAboutBox1->setPixmap(backgroundPicture());
    m_ui->AboutImage1->setPixmap(calculatorPicture(m_ui->AboutImage1->size(), devicePixelRatio()));
}

void TAboutBox::fitLabelsToText()
{
    for (QLabel* label : {m_ui->MemoirePhysiqueLabel, m_ui->PhysMemLabel, m_ui->DisqueDurLabel,
                          m_ui->CapaciteDisqueDurLabel1, m_ui->AboutFriseLabel1, m_ui->AboutFriseLabel2,
                          m_ui->ProductNameLabel, m_ui->CopyrightLabel})
        fitToText(label);
}

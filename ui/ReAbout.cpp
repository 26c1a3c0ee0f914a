// SPDX-License-Identifier: MIT
// The about box: its pictures, the figures read at each showing, the web page and the close button.
#include "ui/ReAbout.h"

#include <cstdint>
#include <string>

#include <QBitmap>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "engine/conversion.h"
#include "engine/extended.h"
#include "platform/cp1252.h"
#include "platform/jpegimage.h"
#include "platform/systemfigures.h"
#include "platform/webpage.h"
#include "ui/guard.h"
#include "ui_ReAbout.h"

namespace {

// A title bar with the system menu, minimise and close, but no maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                                         | Qt::WindowCloseButtonHint;

// Designer forms store point sizes only; the box's font is 11 pixels high.
constexpr int kFontPixelSize = 11;
constexpr int kMemoMargin = 2;

QPixmap backgroundPicture()
{
    QFile file(QStringLiteral(":/about/background.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QPixmap::fromImage(decodeJpeg(file.readAll()));
}

// The calculator without its ground: every pixel of the bottom-left pixel's
// colour is left out, then the picture is stretched pixel for pixel.
QPixmap calculatorPicture(QSize size)
{
    const QImage image(QStringLiteral(":/about/calculator.bmp"));
    if (image.isNull())
        return {};
    const QRgb ground = image.pixel(0, image.height() - 1);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setMask(picture.createMaskFromColor(QColor::fromRgb(ground), Qt::MaskInColor));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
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

TAboutBox::TAboutBox(QWidget* owner) : TAboutBox(owner, systemFigures()) {}

TAboutBox::TAboutBox(QWidget* owner, SystemFigures& figures)
    : QDialog(owner, kWindowFlags), m_ui(std::make_unique<Ui::AboutBox>()), m_figures(figures)
{
    m_ui->setupUi(this);

    QFont boxFont = font();
    boxFont.setPixelSize(kFontPixelSize);
    setFont(boxFont);

    QPalette boxPalette = palette();
    boxPalette.setColor(QPalette::WindowText, Qt::black);
    boxPalette.setColor(QPalette::ButtonText, Qt::black);
    boxPalette.setColor(QPalette::Text, Qt::black);
    boxPalette.setColor(QPalette::Base, Qt::white);
    setPalette(boxPalette);
    QPalette linkPalette = m_ui->ButtonAutresLogiciels->palette();
    linkPalette.setColor(QPalette::ButtonText, Qt::blue);
    m_ui->ButtonAutresLogiciels->setPalette(linkPalette);

    // A narrow margin, as in a native edit control, so that every stored line
    // fits the memo's width before it has to wrap.
    m_ui->Memo1->document()->setDocumentMargin(kMemoMargin);

    m_ui->ImageAboutBox1->setPixmap(backgroundPicture());
    m_ui->AboutImage1->setPixmap(calculatorPicture(m_ui->AboutImage1->size()));
    fitLabelsToText();

    connect(m_ui->ButtonAutresLogiciels, &QToolButton::clicked, this,
            [this] { guarded(m_boxes, [this] { ButtonMailToClick(); }); });
    connect(m_ui->ButtonFermer, &QPushButton::clicked, this, &QDialog::close);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormShow()
{
    // The whole 64-bit figure converts exactly: the extended significand has 64 bits.
    const Extended kilobytes = static_cast<Extended>(m_figures.totalPhysicalMemory()) / 1024;
    m_ui->PhysMemLabel->setText(fromCp1252(FormatPattern("#,###\" KB\"", kilobytes)));

    const std::int64_t bytes = m_figures.totalDiskCapacity();
    if (bytes != -1) {
        const Extended megabytes = static_cast<Extended>(bytes) / 1024 / 1024;
        // The conversion truncates toward zero: whole megabytes, rounded down.
        m_ui->DisqueDurLabel->setText(fromCp1252(FormatTemplate("%d MB", static_cast<std::int64_t>(megabytes))));
    }
    fitLabelsToText();
}

void TAboutBox::ButtonMailToClick()
{
    openWebPage(QString::fromLatin1(kMakerPage));
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window manager restoring the box, not a new showing.
    if (event->spontaneous())
        return;
    centreOnDesktop();
    guarded(m_boxes, [this] { FormShow(); });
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

void TAboutBox::fitLabelsToText()
{
    for (QLabel* label : {m_ui->MemoirePhysiqueLabel, m_ui->PhysMemLabel, m_ui->DisqueDurLabel,
                          m_ui->CapaciteDisqueDurLabel1, m_ui->AboutFriseLabel1, m_ui->AboutFriseLabel2,
                          m_ui->ProductNameLabel, m_ui->CopyrightLabel})
        fitToText(label);
}

void TAboutBox::centreOnDesktop()
{
    const QScreen* desktop = screen();
    if (!desktop)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(desktop->geometry().center());
    move(frame.topLeft());
}

// SPDX-License-Identifier: MIT
// The main window's «Décimales» label as the build prepared it over the skin (run at each screen
// factor): shown where labels are prepared, with the size and the very pixels the live label has
// there, and the same label to everything else; live elsewhere.
#include <QApplication>
#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/fonts.h"
#include "support/fakeservices.h"
#include "support/recordingboxes.h"
#include "ui/CalculetteMain.h"
#include "ui/buttonface.h"
#include "ui/preparedlabel.h"

class tst_PreparedLabel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void preparedOnlyAtLabelFactors();
    void sameSizeAndPixelsAsLive();
    void liveOnceTheTextChanges();

private:
    QLabel* label() const { return m_window->findChild<QLabel*>(QStringLiteral("LabelDecimales")); }
    // The window's pixels under the label, in device pixels.
    QImage shown() const;

    RecordingBoxes m_boxes;
    FakeFigures m_figures;
    RecordingWebPages m_webPages;
    std::unique_ptr<TCalculetteMain> m_window;
};

void tst_PreparedLabel::initTestCase()
{
    loadDesktopFonts();
    m_window = std::make_unique<TCalculetteMain>(Services{m_boxes, m_figures, m_webPages});
    QVERIFY(label() != nullptr);
}

QImage tst_PreparedLabel::shown() const
{
    return m_window->grab(label()->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

// At the factors of prepared labels, the label is drawn from the build's pixels (its painting
// taken over by one object of the preparation); elsewhere by itself.
void tst_PreparedLabel::preparedOnlyAtLabelFactors()
{
    const qreal ratio = qApp->devicePixelRatio();
    const bool labelFactor = std::find(std::begin(kLabelRatios), std::end(kLabelRatios), ratio) != std::end(kLabelRatios);
    QCOMPARE(label()->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), labelFactor ? 1 : 0);
    QCOMPARE(label()->text(), QStringLiteral("D\u00e9cimales"));
}

// The prepared label has the size adjustSize gives and the pixels the live label paints over the
// skin; once its text changes it is live, sized to the new text.
void tst_PreparedLabel::sameSizeAndPixelsAsLive()
{
    const QList<QObject*> preparation = label()->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
    if (preparation.isEmpty())
        QSKIP("no prepared label at this factor");
    const QSize preparedSize = label()->size();
    const QImage prepared = shown();
    QVERIFY(!prepared.isNull());

    delete preparation.first();
    label()->adjustSize();
    QCOMPARE(label()->size(), preparedSize);
    const QImage live = shown();
    QCOMPARE(live.size(), prepared.size());
    int differing = 0;
    for (int y = 0; y < live.height(); ++y)
        for (int x = 0; x < live.width(); ++x)
            differing += live.pixel(x, y) != prepared.pixel(x, y);
    QCOMPARE(differing, 0);
    // Text was drawn: the skin alone is otherwise.
    label()->hide();
    QVERIFY(shown() != live);
    label()->show();
}

// Given another text, a prepared label is drawn and sized live from its next paint on.
void tst_PreparedLabel::liveOnceTheTextChanges()
{
    TCalculetteMain window(Services{m_boxes, m_figures, m_webPages});
    auto* label = window.findChild<QLabel*>(QStringLiteral("LabelDecimales"));
    if (label->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        QSKIP("no prepared label at this factor");
    const QString text = QStringLiteral("D\u00e9cimales affich\u00e9es");
    label->setText(text);
    QLabel live(text);
    live.setFont(label->font());
    live.adjustSize();
    QVERIFY(live.width() > label->width());
    window.grab();  // a paint
    QTRY_COMPARE(label->size(), live.size());
    QVERIFY(label->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

QTEST_MAIN(tst_PreparedLabel)
#include "tst_preparedlabel.moc"

// SPDX-License-Identifier: MIT
// TAlignEdit on its own: which part of a long text it lays out, and the display rule of its whole text.
#include <QSignalSpy>
#include <QtTest>

#include "ui/AlignEdit.h"

class tst_TAlignEdit : public QObject {
    Q_OBJECT

private slots:
    void shownPartStart_data();
    void shownPartStart();
    void wholeTextRule();
    void selectionBeyondThePart();
};

void tst_TAlignEdit::shownPartStart_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qsizetype>("caret");
    QTest::addColumn<qsizetype>("current");
    QTest::addColumn<qsizetype>("start");
    // Parts of 10 characters.
    QTest::newRow("short text from its start") << qsizetype(8) << qsizetype(8) << qsizetype(3) << qsizetype(0);
    QTest::newRow("exactly one part") << qsizetype(10) << qsizetype(10) << qsizetype(0) << qsizetype(0);
    QTest::newRow("caret inside stays") << qsizetype(100) << qsizetype(45) << qsizetype(40) << qsizetype(40);
    QTest::newRow("caret at the part's start moves it back") << qsizetype(100) << qsizetype(40) << qsizetype(40)
                                                             << qsizetype(35);
    QTest::newRow("caret at the part's end moves it on") << qsizetype(100) << qsizetype(50) << qsizetype(40)
                                                         << qsizetype(45);
    QTest::newRow("caret at the text's start") << qsizetype(100) << qsizetype(0) << qsizetype(0) << qsizetype(0);
    QTest::newRow("caret at the text's end") << qsizetype(100) << qsizetype(100) << qsizetype(90) << qsizetype(90);
    QTest::newRow("far caret, centred") << qsizetype(100) << qsizetype(70) << qsizetype(0) << qsizetype(65);
    QTest::newRow("centred part kept inside the text") << qsizetype(100) << qsizetype(98) << qsizetype(0)
                                                       << qsizetype(90);
    QTest::newRow("start beyond the text clamped") << qsizetype(100) << qsizetype(95) << qsizetype(200)
                                                   << qsizetype(90);
    QTest::newRow("empty text") << qsizetype(0) << qsizetype(0) << qsizetype(0) << qsizetype(0);
}

void tst_TAlignEdit::shownPartStart()
{
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, caret);
    QFETCH(qsizetype, current);
    QFETCH(qsizetype, start);
    QCOMPARE(TAlignEdit::shownPartStart(size, caret, current, 10), start);
}

// The text up to its first NUL; an unchanged text does nothing; the signal carries the whole text.
void tst_TAlignEdit::wholeTextRule()
{
    TAlignEdit edit;
    QSignalSpy changed(&edit, &TAlignEdit::wholeTextChanged);
    const QString big(3 * TAlignEdit::kShownLength, QLatin1Char('7'));
    edit.setWholeText(big + QChar(0) + QStringLiteral("junk"));
    QCOMPARE(edit.wholeText(), big);
    QCOMPARE(edit.property("wholeText").toString(), big);
    QCOMPARE(edit.text().size(), TAlignEdit::kShownLength);
    QCOMPARE(edit.wholeCursorPosition(), big.size());
    edit.setWholeText(big);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), big);
}

// A selection wider than the laid-out part is kept whole while the caret moves within the part.
void tst_TAlignEdit::selectionBeyondThePart()
{
    TAlignEdit edit;
    edit.setReadOnly(true);
    const QString text = QStringLiteral("1") + QString(2 * TAlignEdit::kShownLength, QLatin1Char('7')) +
                         QStringLiteral("9");
    edit.setWholeText(text);
    edit.setWholeSelection(text.size(), 0);
    QCOMPARE(edit.selectedWholeText(), text);
    QCOMPARE(edit.shownOffset(), 0);
    // Shift+Right inside the part keeps the anchor at the text's end.
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(edit.wholeAnchor(), text.size());
    QCOMPARE(edit.wholeCursorPosition(), 1);
    QCOMPARE(edit.selectedWholeText(), text.mid(1));
    // A plain Right ends the selection.
    QTest::keyClick(&edit, Qt::Key_Right);
    QVERIFY(edit.selectedWholeText().isEmpty());
}

QTEST_MAIN(tst_TAlignEdit)
#include "tst_alignedit.moc"

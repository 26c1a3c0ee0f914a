// SPDX-License-Identifier: MIT
// Tests of help page decoding: UTF-8, or Windows-1252 when a meta charset says so.
#include <QTest>

#include "platform/helptext.h"

class tst_HelpText : public QObject {
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
};

void tst_HelpText::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8 without charset") << QByteArray("<p>D\xC3\xA9j\xC3\xA0</p>") << QStringLiteral("<p>Déjà</p>");
    QTest::newRow("Windows-1252 by meta charset")
        << QByteArray("<meta charset=windows-1252><p>\xC9t\xE9 \x80</p>")
        << QStringLiteral("<meta charset=windows-1252><p>Été €</p>");
    QTest::newRow("ISO-8859-1 read as Windows-1252")
        << QByteArray("<meta content=\"text/html; charset=ISO-8859-1\">\x93x\x94")
        << QStringLiteral("<meta content=\"text/html; charset=ISO-8859-1\">“x”");
    QTest::newRow("UTF-8 by meta charset") << QByteArray("<meta charset=\"utf-8\">\xE2\x82\xAC")
                                           << QStringLiteral("<meta charset=\"utf-8\">€");
}

void tst_HelpText::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeHelpText(bytes), text);
}

QTEST_MAIN(tst_HelpText)
#include "tst_helptext.moc"

// SPDX-License-Identifier: MIT
// File names survive the trip from bytes to text and back, valid UTF-8 or not.
#include "files/FileNameCodec.h"

#include <QtTest>

using files::FileNameCodec;

class FileNameCodecTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("logo.ico") << QStringLiteral("logo.ico");
        QTest::newRow("accents and blanks") << QByteArray("\xc3\xad"
                                                          "cono de prueba.ico")
                                            << QStringLiteral("\u00edcono de prueba.ico");
        QTest::newRow("outside the BMP") << QByteArray("\xf0\x9f\x98\x80.ico") << QStringLiteral("\U0001F600.ico");
        QTest::newRow("latin-1 byte") << QByteArray("caf\xe9.ico")
                                      << QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".ico");
        QTest::newRow("truncated sequence") << QByteArray("a\xc3") << QStringLiteral("a") + QChar(0xDCC3);
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QString(QChar(0xDCC0)) + QChar(0xDCAF);
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xa0\x80") << QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80);
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(FileNameCodec::decode(bytes), shown);
        QCOMPARE(FileNameCodec::encode(FileNameCodec::decode(bytes)), bytes);
    }

    void realSurrogatePairsAreText()
    {
        // U+10C80 is the pair D803 DC80: its low half must not be read as an escaped byte.
        const QString text = QStringLiteral("\U00010C80");
        QCOMPARE(FileNameCodec::encode(text), text.toUtf8());
    }
};

QTEST_MAIN(FileNameCodecTest)
#include "FileNameCodecTest.moc"

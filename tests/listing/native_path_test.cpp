// Paths whose bytes are not UTF-8 survive the way through QString unchanged.
#include "listing/native_path.h"

#include <algorithm>
#include <string>

#include <QTest>

#include "platform/paths.h"

using fotoschlank::nativePath;
using fotoschlank::pathFromNative;
using fotoschlank::readableName;

// Turns native byte strings into QString with pathFromNative, back with nativePath, and into
// display text with readableName. Each row pairs raw bytes with the text a user should see, where
// a byte that is not part of valid UTF-8 shows as one U+FFFD. The other slots check that different
// bytes give different strings and that typed text is encoded normally.
class NativePathTest : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readable");
        QTest::newRow("ascii") << QByteArray("/home/a/Foto.JPG") << QStringLiteral("/home/a/Foto.JPG");
        QTest::newRow("utf-8 umlaut") << QByteArray("/x/M\xc3\xbcnchen.jpg") << QStringLiteral("/x/München.jpg");
        QTest::newRow("four-byte character")
            << QByteArray("/x/\xf0\x9f\x92\x80.jpg") << QString::fromUtf8("/x/\xf0\x9f\x92\x80.jpg");
        QTest::newRow("latin-1 umlaut") << QByteArray("/x/M\xfcnchen.jpg") << QStringLiteral("/x/M\ufffdnchen.jpg");
        QTest::newRow("latin-1 at the end") << QByteArray("/x/caf\xe9") << QStringLiteral("/x/caf\ufffd");
        QTest::newRow("truncated sequence") << QByteArray("a\xc3") << QStringLiteral("a\ufffd");
        // C0 AF is a forbidden long form of "/"; it must show as two bad bytes and not as a
        // separator.
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << QStringLiteral("a\ufffd\ufffd");
        // These bytes would decode to U+DCFC, a lone surrogate, which UTF-8 does not allow, so all
        // three count as bad.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xbc") << QStringLiteral("\ufffd\ufffd\ufffd");
        // This would be U+110000, one past the last code point.
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\ufffd\ufffd\ufffd\ufffd");
        QTest::newRow("escape after a four-byte character")
            << QByteArray("\xf0\x9f\x92\x80\xfc") << QString::fromUtf8("\xf0\x9f\x92\x80") + QChar(0xfffd);
        // In ascending order the continuation bytes 80 to BF all come before the lead bytes, so no
        // two neighbours form a valid sequence and 128 bytes give 128 marks.
        QTest::newRow("every high byte alone") << [] {
            QByteArray all;
            for (int b = 0x80; b <= 0xff; ++b)
                all += char(b);
            return all;
        }() << QString(0x80, QChar(0xfffd));
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readable);
        // The system's own spelling ("\\" on Windows), "/" on Qt's side.
        std::string native = bytes.toStdString();
        std::replace(native.begin(), native.end(), '/', fotoschlank::platform::kPathSeparator);
        const QString path = pathFromNative(native);
        QCOMPARE(nativePath(path), native);
        QCOMPARE(readableName(path), readable);
    }

    void distinctBytesStayDistinct()
    {
        // Two Latin-1 names that differ in one byte must not meet in one QString.
        QVERIFY(pathFromNative("M\xfcnchen") != pathFromNative("M\xfdnchen"));
        // Both spell "München", one in Latin-1 and one in UTF-8, yet on disk they are two files.
        QVERIFY(pathFromNative("M\xfcnchen") != pathFromNative("M\xc3\xbcnchen"));
    }

    void typedTextEncodesAsUtf8()
    {
        // A typed U+FFFD is an ordinary character and becomes EF BF BD, not a raw byte. The
        // literal is split because "\x9f" would otherwise take the following "e" as a hex digit.
        QCOMPARE(nativePath(QStringLiteral("Straße \ufffd.jpg")), std::string("Stra\xc3\x9f"
                                                                              "e \xef\xbf\xbd.jpg"));
    }
};

QTEST_GUILESS_MAIN(NativePathTest)
#include "native_path_test.moc"

// The natural order without the collator, and the system's collator as the
// program loads it, against Qt's collator set as the view's.
#include "listing/natural_order.h"

#include <algorithm>
#include <random>

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <QTest>

#include "listing/folder_listing.h"
#include "listing/native_path.h"
#include "platform/name_collator.h"

using fotoschlank::ShellItem;
using fotoschlank::sortShellItems;
using fotoschlank::utf16Of;

namespace {

bool orderableWithoutCollator(const QString& name)
{
    return fotoschlank::orderableWithoutCollator(utf16Of(name));
}

int compareNaturally(const QString& a, const QString& b)
{
    return fotoschlank::compareNaturally(utf16Of(a), utf16Of(b));
}

// The folder view's collator: German, numeric, case-insensitive.
QCollator viewCollator()
{
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Names as folders hold them, and as the listing shows names that are not
// UTF-8 (each such byte as U+FFFD).
QStringList names()
{
    QStringList list;
    // Numbers, leading zeros, case.
    list << "Bild1"
         << "Bild01"
         << "Bild001"
         << "Bild10"
         << "Bild2"
         << "bild2"
         << "BILD2"
         << "Bild2a";
    list << "IMG_0001.JPG"
         << "IMG_0010.jpg"
         << "img_0002.jpg"
         << "IMG_1.jpg"
         << "DSC00123.JPG";
    list << "0"
         << "00"
         << "000"
         << "007"
         << "7"
         << "1a"
         << "a1b"
         << "a01b"
         << "a1a"
         << "a1.5"
         << "a1.10";
    // Separators and ends.
    list << "Bild2.jpg"
         << "Bild 2.jpg"
         << "Bild_2.jpg"
         << "Bild-2.jpg"
         << "Bild(2).jpg"
         << "Bild2 .jpg";
    list << "a"
         << "A"
         << "ab"
         << "a b"
         << "a.jpg"
         << "a1.jpg"
         << "Foto.JPG"
         << "foto.jpg"
         << "Urlaub.jpg";
    list << "scan.jpg.bak"
         << "bild.jpgx"
         << "Komprimiert";
    // Beyond printable ASCII: umlauts, other scripts, bytes that were not
    // UTF-8, control characters.
    list << u"\u00d6l"_qs << "Ober" << u"\u00c4pfel"_qs << "Apfel"
         << "Zug" << u"stra\u00dfe.jpg"_qs << "strasse.jpg";
    list << u"M\u00fcnchen.jpg"_qs << u"M\ufffdnchen.jpg"_qs << u"caf\ufffd.JPG"_qs << u"Ordner \ufffd"_qs;
    list << u"\u65e5\u672c.jpg"_qs << "a\tb" << u"a\u007fb"_qs;
    // Every printable ASCII character between letters and at the end.
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        list.append(QStringLiteral("a") + QChar(c) + QStringLiteral("b"));
        list.append(QStringLiteral("a") + QChar(c));
    }
    // Numbers of many digits, up to the longest taken without the collator
    // and one digit more.
    list.append("x" + QString(20, '9'));
    list.append("x1" + QString(20, '0'));
    list.append("y" + QString(100, '1'));
    list.append("y" + QString(99, '1') + "2");
    list.append("y" + QString(101, '1'));
    return list;
}

}  // namespace

class NaturalOrderTest : public QObject {
    Q_OBJECT

private slots:
    void namesBeyondPrintableAsciiNeedTheCollator()
    {
        QVERIFY(orderableWithoutCollator(u"IMG_0001 (2).JPG"_qs));
        QVERIFY(orderableWithoutCollator(QString(100, '7')));
        QVERIFY(!orderableWithoutCollator(QString(101, '7')));
        const QStringList needCollator{u"\u00d6l"_qs, u"M\ufffdnchen.jpg"_qs, "a\tb", u"a\u007f"_qs, u"\u65e5.jpg"_qs};
        for (const QString& name : needCollator)
            QVERIFY2(!orderableWithoutCollator(name), qPrintable(name));
    }

    void everyPairComparesAsTheCollatorDoes()
    {
        if (!fotoschlank::platform::kCollatorOrdersAsciiNaturally)
            QSKIP("this system's collator has an order of its own, and the view always sorts by it");
        const QCollator collator = viewCollator();
        const QStringList list = names();
        int pairs = 0;
        for (const QString& a : list) {
            for (const QString& b : list) {
                if (!orderableWithoutCollator(a) || !orderableWithoutCollator(b))
                    continue;
                ++pairs;
                if (sign(compareNaturally(a, b)) != sign(collator.compare(a, b)))
                    QFAIL(qPrintable(QString("\"%1\" against \"%2\": %3, the collator %4")
                                         .arg(a, b)
                                         .arg(compareNaturally(a, b))
                                         .arg(collator.compare(a, b))));
            }
        }
        QVERIFY(pairs > 30000);
    }

    // Every pair, ASCII or not, as Qt's collator compares it: the same
    // library (ICU, or Windows' own) with the same settings.
    void theSystemCollatorComparesAsQtsDoes()
    {
        const QCollator collator = viewCollator();
        const fotoschlank::platform::NameCollator ours;
        QStringList list = names();
        list << u"e\u0301"_qs << u"\u00e9"_qs << u"\u00c9"_qs << "E" << u"\u0660\u0661"_qs << u"\uff11\uff10"_qs << "10"
             << u"\U0001F600.jpg"_qs << QString(QChar(0xD800)) << QChar(0xDC80) + QStringLiteral("x") << "";
        for (const QString& a : list) {
            for (const QString& b : list) {
                const int want = sign(collator.compare(a, b));
                const int got = sign(ours.compare(utf16Of(a), utf16Of(b)));
                if (got != want)
                    QFAIL(qPrintable(
                        QString("\"%1\" against \"%2\": %3, Qt's collator %4").arg(a, b).arg(got).arg(want)));
            }
        }
    }

    // Sorting a folder's items gives the collator's order, with or without
    // names that need the collator, and keeps the listing's order of names
    // that compare equal ("a" and "A", "Bild1" and "Bild01").
    void sortingGivesTheCollatorsOrder_data()
    {
        QTest::addColumn<QStringList>("files");
        const QStringList all = names();
        QStringList ascii;
        std::copy_if(all.begin(), all.end(), std::back_inserter(ascii), orderableWithoutCollator);
        QTest::newRow("printable ASCII only") << ascii;
        QTest::newRow("with umlauts and names that are not UTF-8") << all;
    }

    void sortingGivesTheCollatorsOrder()
    {
        QFETCH(QStringList, files);
        std::mt19937 random(16);
        const QCollator collator = viewCollator();
        for (int round = 0; round < 5; ++round) {
            std::shuffle(files.begin(), files.end(), random);
            QList<ShellItem> items;
            for (qsizetype i = 0; i < files.size(); ++i)
                items.append(ShellItem{"/x/" + files[i], files[i], i % 7 == 0, false, 0, {}});
            QList<ShellItem> expected = items;
            std::stable_sort(expected.begin(), expected.end(), [&collator](const ShellItem& a, const ShellItem& b) {
                if (a.isFolder != b.isFolder)
                    return a.isFolder;
                return collator.compare(a.displayName, b.displayName) < 0;
            });
            sortShellItems(items);
            QStringList got;
            QStringList want;
            for (qsizetype i = 0; i < items.size(); ++i) {
                got.append(items[i].path);
                want.append(expected[i].path);
            }
            QCOMPARE(got, want);
        }
    }
};

QTEST_GUILESS_MAIN(NaturalOrderTest)
#include "natural_order_test.moc"

// The icon built into the program for its windows and boxes: every size the
// package installs, each the very picture of the installed PNG of that size.
#include "ui/app_icon.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTest>

#include "tests/support/gui_test_main.h"

namespace fotoschlank {
namespace {

class AppIconTest : public QObject {
    Q_OBJECT

private slots:
    void everyInstalledSizeIsBuiltIn_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void everyInstalledSizeIsBuiltIn()
    {
        QFETCH(int, size);
        const QString installed =
            QStringLiteral(FOTOSCHLANK_ICON_DIR "/%1x%1/de.fotoschlank.Fotoschlank.png").arg(size);
        // A pixmap keeps its pixels premultiplied: compare in that form.
        const QImage expected = QImage(installed).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(expected.size(), QSize(size, size));

        const QPixmap shown = applicationIcon().pixmap(QSize(size, size));
        QCOMPARE(shown.size(), QSize(size, size));
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::AppIconTest>(argc, argv);
}

#include "app_icon_test.moc"

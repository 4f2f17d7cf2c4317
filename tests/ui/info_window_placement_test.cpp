// Where the info window opens: at 807, 355 with its design size on a screen
// with room for it, else moved so that it lies wholly on the screen, its
// close box in reach. ctest runs this on several virtual screens of the
// offscreen platform; FOTOSCHLANK_TEST_SCREEN names the one meant.
#include <algorithm>
#include <iterator>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/support/gui_test_main.h"
#include "ui/unit2.h"

namespace fotoschlank {
namespace {

class InfoWindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void opensWhollyOnTheScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        const QString meant = qEnvironmentVariable("FOTOSCHLANK_TEST_SCREEN");
        QCOMPARE(QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height()), meant);

        // The outer 659 x 465 moved left and up just far enough, by hand.
        struct Expected {
            const char* screen;
            QPoint pos;
        };
        const Expected expected[] = {
            {"1920x1200", {807, 355}},
            {"1366x768", {1366 - 659, 768 - 465}},
            {"1024x768", {1024 - 659, 768 - 465}},
            {"800x600", {800 - 659, 600 - 465}},
        };
        const auto row = std::find_if(std::begin(expected), std::end(expected),
                                      [&meant](const Expected& e) { return meant == QLatin1String(e.screen); });
        QVERIFY2(row != std::end(expected), qPrintable(meant));

        TForm2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The offscreen platform draws no frame: the window is placed as if
        // it had the design's frame of 8 x 27 pixels.
        QCOMPARE(form.pos(), row->pos);
        QCOMPARE(form.size(), QSize(651, 438));
        QVERIFY(screen->availableGeometry().contains(QRect(form.pos(), form.size() + QSize(8, 27))));
    }
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::InfoWindowPlacementTest>(argc, argv);
}

#include "info_window_placement_test.moc"

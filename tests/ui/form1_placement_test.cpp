// Where the main window opens: at 952, 175 with its design size on a screen
// with room for it, else moved (and shrunk only as far as it must) so that
// it lies wholly on the screen. ctest runs this on several virtual screens
// of the offscreen platform; FOTOSCHLANK_TEST_SCREEN names the one meant.
#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "tests/support/gui_test_main.h"
#include "ui/unit1.h"
#include "ui/window_placement.h"

namespace fotoschlank {
namespace {

const QSize frameExtra(8, 27);
const QRect designOuter(QPoint(952, 175), QSize(680, 431) + frameExtra);

class MainWindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void placeWithin_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("room: the design place") << QRect(0, 0, 1920, 1200) << designOuter;
        QTest::newRow("exactly room") << QRect(0, 0, 1640, 633) << designOuter;
        QTest::newRow("too narrow: moved left") << QRect(0, 0, 1600, 1000) << QRect(912, 175, 688, 458);
        QTest::newRow("laptop: moved left") << QRect(0, 0, 1366, 768) << QRect(678, 175, 688, 458);
        QTest::newRow("too low: moved up") << QRect(0, 0, 1920, 600) << QRect(952, 142, 688, 458);
        QTest::newRow("panel on top: below it") << QRect(0, 500, 1920, 700) << QRect(952, 500, 688, 458);
        QTest::newRow("second screen on the left") << QRect(-1280, 0, 1280, 1024) << QRect(-688, 175, 688, 458);
        QTest::newRow("narrower than the design: shrunk") << QRect(0, 0, 650, 1000) << QRect(0, 175, 650, 458);
        QTest::newRow("lower than the design: shrunk") << QRect(0, 0, 1024, 420) << QRect(336, 0, 688, 420);
        QTest::newRow("smaller than the smallest: corner") << QRect(10, 20, 500, 300) << QRect(10, 20, 600, 400);
    }
    void placeWithin()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(fotoschlank::placeWithin(designOuter, QSize(600, 400), available), expected);
    }

    void opensWhollyOnTheScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        const QString meant = qEnvironmentVariable("FOTOSCHLANK_TEST_SCREEN");
        QCOMPARE(QStringLiteral("%1x%2").arg(screen->geometry().width()).arg(screen->geometry().height()), meant);

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = screen->availableGeometry();
        // 680 x 431, grown below the info button by the run's choices.
        const QSize designClient(680, std::max(431, form.minimumHeight()));
        const QRect outer(QPoint(952, 175), designClient + frameExtra);
        if (available.contains(outer)) {
            QCOMPARE(form.pos(), outer.topLeft());
            QCOMPARE(form.size(), designClient);
        } else {
            QVERIFY2(available.contains(form.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                              .arg(form.frameGeometry().x())
                                                                              .arg(form.frameGeometry().y())
                                                                              .arg(form.frameGeometry().width())
                                                                              .arg(form.frameGeometry().height())));
            QVERIFY(form.width() >= form.minimumWidth() && form.height() >= form.minimumHeight());
            // Shrunk no more than the screen asks.
            QCOMPARE(form.size(),
                     (outer.size().boundedTo(available.size()) - frameExtra).expandedTo(form.minimumSize()));
        }
        // Pictures of the window at this size and at its smallest, for people.
        if (const QString folder = qEnvironmentVariable("FOTOSCHLANK_SCREENSHOTS"); !folder.isEmpty()) {
            QVERIFY(form.grab().save(QStringLiteral("%1/fenster-%2.png").arg(folder, meant)));
            form.resize(form.minimumSize());
            QTest::qWait(20);
            QVERIFY(form.grab().save(QStringLiteral("%1/fenster-kleinste-groesse.png").arg(folder)));
        }
    }
};

}  // namespace
}  // namespace fotoschlank

int main(int argc, char** argv)
{
    return fotoschlank::test::runGuiTest<fotoschlank::MainWindowPlacementTest>(argc, argv);
}

#include "form1_placement_test.moc"

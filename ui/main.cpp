// The window program: the application object, then the start-up of the two
// windows, then the event loop until the main window is closed.
#include <QApplication>

#include "platform/large_block_heap.h"
#include "ui/app_icon.h"
#include "ui/app_title.h"
#include "ui/start_up.h"

int main(int argc, char* argv[])
{
    fotoschlank::platform::useLargeBlockHeap();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(fotoschlank::applicationIcon());
    QApplication::setApplicationName(
        fotoschlank::applicationTitleFrom(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")));

    const auto windows = fotoschlank::startUp(QApplication::arguments());
    QApplication::exec();
    return 0;
}

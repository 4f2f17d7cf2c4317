// Start-up: the main window first, so that closing it ends the program; the
// info window created hidden after it.
#include <QApplication>

#include "engine/large_block_heap.h"
#include "ui/app_icon.h"
#include "ui/app_title.h"
#include "ui/unit1.h"
#include "ui/unit2.h"

int main(int argc, char* argv[])
{
    fotoschlank::useLargeBlockHeap();
    QApplication application(argc, argv);
    QApplication::setWindowIcon(fotoschlank::applicationIcon());
    QApplication::setApplicationName(
        fotoschlank::applicationTitleFrom(QString::fromLocal8Bit(argc > 0 ? argv[0] : "")));

    fotoschlank::TForm1 Form1;
    fotoschlank::TForm2 Form2;
    // Closing the main window ends the program, also while the info window is shown.
    Form2.setAttribute(Qt::WA_QuitOnClose, false);
    Form1.setInfoWindow(&Form2);

    Form1.show();
    QApplication::exec();
    return 0;
}

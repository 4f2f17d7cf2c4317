// Start-up of the window program, once the application object exists: Qt's
// German texts, the main window first (so that closing it ends the program),
// the info window created hidden after it, and the folder named on the
// command line chosen as if the user had picked it.
#pragma once

#include <memory>

#include <QStringList>

#include "ui/unit1.h"
#include "ui/unit2.h"

namespace fotoschlank {

struct Windows {
    TForm1 Form1;
    TForm2 Form2;
};

// `arguments` as QCoreApplication::arguments() gives them, the program
// first. Loads Qt's own German texts (context menus, standard dialogs)
// whatever the user's locale, and shows the main window; a second argument
// that is no readable folder gives a message box, and the window starts as
// without it.
std::unique_ptr<Windows> startUp(const QStringList& arguments);

}  // namespace fotoschlank

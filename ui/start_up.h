// Start-up of the window program, once the application object exists: Qt's
// German texts, the main window first (so that closing it ends the program),
// the info window created hidden after it, and the folder named on the
// command line chosen as if the user had picked it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "ui/unit1.h"
#include "ui/unit2.h"

namespace fotoschlank {

struct Windows {
    TForm1 Form1;
    TForm2 Form2;
};

// The desktop entry the windows belong to: its file name without ".desktop".
// The window system's class of the windows (and the Wayland application id)
// match it, so that the desktop shows the entry's name and icon for them.
inline constexpr char desktopEntryId[] = "de.fotoschlank.Fotoschlank";

// The application object's identity, once it exists: its name (the
// application title, from the program file's name), its icon, and the
// desktop entry it belongs to.
void setUpApplication(const QString& programPath);

// `folder` as main read it from the command line (the system's bytes of its
// path; main has ended the program already for --help, --version and usage
// errors). Loads Qt's own German texts (context menus, standard dialogs)
// whatever the user's locale, and shows the main window; a folder that is no
// readable folder gives a message box, and the window starts as without it.
std::unique_ptr<Windows> startUp(const std::optional<std::string>& folder);

}  // namespace fotoschlank

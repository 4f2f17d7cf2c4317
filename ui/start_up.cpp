#include "ui/start_up.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/folder_choice.h"
#include "ui/message_boxes.h"

namespace fotoschlank {

namespace {

// English stays when the translations are not installed.
void loadGermanTranslations()
{
    static bool loaded = false;
    if (loaded)
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return;
    // The application object owns it and uses it until the end.
    translator.release()->setParent(QCoreApplication::instance());
    loaded = true;
}

}  // namespace

std::unique_ptr<Windows> startUp(const QStringList& arguments)
{
    loadGermanTranslations();
    auto windows = std::make_unique<Windows>();
    // Closing the main window ends the program, also while the info window is shown.
    windows->Form2.setAttribute(Qt::WA_QuitOnClose, false);
    windows->Form1.setInfoWindow(&windows->Form2);
    windows->Form1.show();

    if (arguments.size() > 1) {
        const FolderChoice choice = folderFromArgument(arguments.at(1), QDir::currentPath());
        if (choice.problem.isEmpty())
            windows->Form1.chooseFolder(choice.folder);
        else
            showOkBox(QMessageBox::Warning, choice.problem);
    }
    return windows;
}

}  // namespace fotoschlank

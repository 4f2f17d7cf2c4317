#include "ui/start_up.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/app_icon.h"
#include "ui/app_title.h"
#include "ui/folder_choice.h"
#include "ui/message_boxes.h"

namespace fotoschlank {

namespace {

// Qt's translations where Qt was installed, else in "translations" beside the
// program (the Windows programs are unpacked anywhere). English stays when
// neither has them.
void loadGermanTranslations()
{
    static bool loaded = false;
    if (loaded)
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_de");
    const bool found = translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
                       translator->load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"));
    if (!found || !QCoreApplication::installTranslator(translator.get()))
        return;
    // The application object owns it and uses it until the end.
    translator.release()->setParent(QCoreApplication::instance());
    loaded = true;
}

}  // namespace

void setUpApplication(const QString& programPath)
{
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setApplicationName(applicationTitleFrom(programPath));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntryId));
}

std::unique_ptr<Windows> startUp(const std::optional<std::string>& folder)
{
    loadGermanTranslations();
    auto windows = std::make_unique<Windows>();
    // Closing the main window ends the program, also while the info window is shown.
    windows->Form2.setAttribute(Qt::WA_QuitOnClose, false);
    windows->Form1.setInfoWindow(&windows->Form2);
    windows->Form1.show();

    if (folder) {
        const FolderChoice choice = folderFromArgument(*folder);
        if (choice.problem.isEmpty())
            windows->Form1.chooseFolder(choice.folder);
        else
            showOkBox(QMessageBox::Warning, choice.problem);
    }
    return windows;
}

}  // namespace fotoschlank

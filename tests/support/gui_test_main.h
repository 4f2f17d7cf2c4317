// main() for the widget tests: a private home with its own Desktop and XDG
// folders, set before Qt reads them, so that the folder widgets never list
// the real user's files; the offscreen platform unless a display was chosen
// on purpose.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace fotoschlank::test {

template <typename Test>
int runGuiTest(int argc, char** argv)
{
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    for (const char* folder : {"home/Desktop", "config", "data", "runtime"})
        QDir().mkpath(root.filePath(QString::fromLatin1(folder)));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray base = QFile::encodeName(root.path());
    qputenv("HOME", base + "/home");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    qunsetenv("XDG_DESKTOP_DIR");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace fotoschlank::test

// What the tests of the window's run begin with: the main window shown, and
// an empty temporary folder for it to run on.
#pragma once

#include <memory>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "ui/unit1.h"

namespace fotoschlank::test {

// False when the window does not show or the folder cannot be made.
inline bool showWindowWithFolder(std::unique_ptr<TForm1>& form, std::unique_ptr<QTemporaryDir>& dir)
{
    form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return false;
    dir = std::make_unique<QTemporaryDir>();
    return dir->isValid();
}

// A file's bytes; empty when it cannot be read.
inline QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace fotoschlank::test

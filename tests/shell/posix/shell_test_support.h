// What the shell widget tests share: the window's wiring of chooser, view and
// count label, and small helpers for folders and the view's rows.
#pragma once

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/shell/jpeg_count.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"

namespace fotoschlank::test {

inline const QString kDesignCaption = QStringLiteral("Anzahl der JPG-Dateien:");

// Chooser above view above the count label, bound as the main window binds them.
struct ShellWindow {
    QWidget window;
    ShellComboBox* combo = nullptr;
    ShellListView* view = nullptr;
    QLabel* label = nullptr;
    QStringList opened;  // files handed to the opener

    ShellWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new ShellComboBox(&window);
        view = new ShellListView(&window);
        label = new QLabel(kDesignCaption, &window);
        layout->addWidget(combo);
        layout->addWidget(view);
        layout->addWidget(label);
        combo->setShellListView(view);
        view->setOpener([this](const QString& path) { opened.append(path); });
        const auto count = [this] { label->setText(jpegCountCaption(countJpegItems(*view))); };
        QObject::connect(combo, &ShellComboBox::change, label, count);
        QObject::connect(view, &ShellListView::dblClick, label, count);
        window.resize(445, 430);
        window.show();
    }

    // The names as the view shows them in its first column.
    QStringList names() const
    {
        QStringList result;
        for (int k = 0; k < view->model()->rowCount(); ++k)
            result.append(view->model()->index(k, 0).data().toString());
        return result;
    }

    QStringList paths() const
    {
        QStringList result;
        for (int k = 0; k < view->itemCount(); ++k)
            result.append(view->itemPath(k));
        return result;
    }

    // The first cell of the row showing `name`; invalid when none does.
    QModelIndex row(const QString& name) const
    {
        const QModelIndexList found =
            view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.first();
    }

    QPoint centreOf(const QString& name) const { return view->visualRect(row(name)).center(); }

    void select(const QString& name) const
    {
        view->clearSelection();
        const QModelIndex index = row(name);
        QVERIFY2(index.isValid(), qPrintable(name));
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Names of the selected rows, in the view's order.
    QStringList selectedNames() const
    {
        QModelIndexList rows = view->selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end());
        QStringList result;
        for (const QModelIndex& index : rows)
            result.append(index.data().toString());
        return result;
    }

    void doubleClickRow(const QString& name) const
    {
        QVERIFY2(row(name).isValid(), qPrintable(name));
        doubleClickAt(centreOf(name));
    }

    // Below the last row; the folders used here are short enough to leave room.
    void doubleClickEmptyArea() const { doubleClickAt(QPoint(20, view->viewport()->height() - 5)); }

    // What a widget receives from a real double click: press, release, press,
    // double click, release.
    void doubleClickAt(QPoint at) const
    {
        QWidget* target = view->viewport();
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    }

    QLineEdit* editor() const { return view->viewport()->findChild<QLineEdit*>(); }
};

// Creates the folder and, inside it, empty files; a name ending in "/" is a subfolder.
inline QString makeFolder(const QString& path, const QStringList& entries = {})
{
    QDir().mkpath(path);
    for (const QString& entry : entries) {
        if (entry.endsWith(u'/')) {
            QDir(path).mkpath(entry);
        } else {
            QFile file(QDir(path).filePath(entry));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot create %s", qPrintable(file.fileName()));
        }
    }
    return QDir::cleanPath(path);
}

}  // namespace fotoschlank::test

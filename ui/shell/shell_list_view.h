// The folder view: the items of one folder in a report view, linked with the
// folder chooser. (Public interface fixed; the implementation may add private
// members freely.)
#pragma once

#include <functional>

#include <QString>
#include <QTreeWidget>

namespace fotoschlank {

class ShellComboBox;

class ShellListView : public QTreeWidget {
    Q_OBJECT

public:
    using Opener = std::function<void(const QString& filePath)>;

    explicit ShellListView(QWidget* parent = nullptr);
    ~ShellListView() override;

    // The chooser this view follows and leads (both directions are linked by
    // either call).
    void setShellComboBox(ShellComboBox* comboBox);

    // The three readings the batch run and the JPEG count take; exact the
    // moment a folder is shown.
    int itemCount() const;
    QString itemPath(int k) const;  // full path, display name for a virtual item
    QString folderPath() const;     // path of the shown folder

    // Switches to a folder (path as itemPath gives it: a file-system path, or
    // the display name of a virtual folder); nothing happens when it is shown
    // already. Does not run the count.
    void showFolder(const QString& path);

    // Fills the view again for the shown folder (F5, change watcher).
    void refresh();

    // What opening a file does; QDesktopServices::openUrl by default. Tests
    // replace it with a recorder.
    void setOpener(Opener opener);

signals:
    // Raised after a double click has done its own action (switch folder or
    // open file): the window binds its JPEG count to it.
    void dblClick();
};

}  // namespace fotoschlank

// The folder view: the items of one folder in a report view, linked with the
// folder chooser.
#pragma once

#include <functional>
#include <string>

#include <QList>
#include <QPointer>
#include <QString>
#include <QTreeView>

#include "listing/folder_listing.h"

class QFileSystemWatcher;
class QTimer;

namespace fotoschlank {

class ShellComboBox;
class ShellItemModel;

class ShellListView : public QTreeView {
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

    // The bytes of itemPath(k) as the file system names the item; the batch
    // run and the count read these, so names that are not UTF-8 stay exact.
    std::string nativeItemPath(int k) const;

    // An item's size as listed (0 for a folder) and whether it is a folder.
    qint64 itemSize(int k) const;
    bool itemIsFolder(int k) const;

    // Switches to a folder (path as itemPath gives it: a file-system path, or
    // the display name of a virtual folder); nothing happens when it is shown
    // already. Does not run the count.
    void showFolder(const QString& path);

    // Fills the view again for the shown folder (F5, change watcher).
    void refresh();

    // What opening a file does: the desktop's default application, with a
    // message when no program took the file. Tests replace it with a
    // recorder; an empty opener restores the desktop's.
    void setOpener(Opener opener);

    // Where a refused rename is reported ("Umbenennen nach <Name> ist
    // fehlgeschlagen", without the full stop): the error box, unless a test
    // records the messages instead.
    using ErrorReporter = std::function<void(const QString& message)>;
    static void setErrorReporter(ErrorReporter reporter);

signals:
    // Raised after a double click has done its own action (switch folder or
    // open file): the window binds its JPEG count to it.
    void dblClick();
    // The view was filled: another folder shown, however it was reached, or
    // the same folder listed again.
    void filled();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void fill(bool sameFolder);
    void fitColumns();
    void watch();
    void unwatch();
    void queueRefresh();
    int firstSelectedRow() const;
    void openItem(int k);
    void openWithDesktopApplication(const QString& filePath);
    void goUp();
    void selectRows(const QList<int>& rows, int current);
    void moveItemToTrash(int k);
    static void report(const QString& message);

    QString folder_;
    ShellItemModel* model_;
    QPointer<ShellComboBox> comboBox_;
    Opener opener_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* sizeRefresh_ = nullptr;
    bool refreshQueued_ = false;
    bool refreshAfterEdit_ = false;
    bool columnsSetByUser_ = false;
    bool fittingColumns_ = false;
};

}  // namespace fotoschlank

// The folder chooser: a drop-down of folders from the Desktop down to the
// chosen one, plus the Desktop's folders and the drives, linked with the
// folder view.
#pragma once

#include <string>

#include <QComboBox>
#include <QPointer>
#include <QString>

#include "listing/folder_listing.h"
#include "ui/shell/shell_item_look.h"

namespace fotoschlank {

class ShellListView;

class ShellComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ShellComboBox(QWidget* parent = nullptr);
    ~ShellComboBox() override;

    void setShellListView(ShellListView* listView);

    // "" when no entry is selected, else the chosen folder's path (display
    // name for a virtual folder).
    QString path() const;
    // The bytes of path() as the file system names the folder.
    std::string nativePath() const;

    // Rebuilds the entries around `path` and selects it without raising change().
    // The linked view calls it on every switch; to move both, call
    // ShellListView::showFolder instead.
    void setFolder(const QString& path);

    // Item data of each entry: the folder's path and its depth below the Desktop.
    static constexpr int PathRole = Qt::UserRole + 1;
    static constexpr int DepthRole = Qt::UserRole + 2;

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    // The user picked an entry (also the one already chosen): the window
    // binds its JPEG count to it.
    void change();

private:
    // A committed pick (activated): only then does the view move, so walking
    // through the open drop-down never leaves chooser and view apart.
    void pick(int index);
    void rebuild(const QString& folder);
    void addEntry(const ShellItem& folder, int depth, bool isDrive = false);

    QString chosen_;
    QPointer<ShellListView> listView_;
    ShellIconCache icons_;
};

}  // namespace fotoschlank

// The folder chooser: a drop-down of folders from the Desktop down to the
// chosen one, plus the Desktop's folders and the drives, linked with the
// folder view. (Public interface fixed; the implementation may add private
// members freely.)
#pragma once

#include <QComboBox>
#include <QString>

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

    // Rebuilds the entries around `path` and selects it without raising change().
    void setFolder(const QString& path);

signals:
    // The user picked an entry (also the one already chosen): the window
    // binds its JPEG count to it.
    void change();
};

}  // namespace fotoschlank

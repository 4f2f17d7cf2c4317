// In-place renaming in the folder view: the editor opens with the name before
// its extension selected, so that typing keeps ".jpg". The accepted text goes
// to the model, which renames the entry on disk.
#pragma once

#include <QStyledItemDelegate>

namespace fotoschlank {

class RenameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // isFolderRole: the item data that tells a folder (whose name has no extension).
    RenameDelegate(int isFolderRole, QObject* parent);

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

private:
    int isFolderRole_;
};

}  // namespace fotoschlank

// In-place renaming in the folder view: the accepted text goes to the view,
// which renames the item on disk, instead of being written into the model.
#pragma once

#include <QStyledItemDelegate>

namespace fotoschlank {

class ShellListView;

class RenameDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit RenameDelegate(ShellListView* view);

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    ShellListView* view_;
};

}  // namespace fotoschlank

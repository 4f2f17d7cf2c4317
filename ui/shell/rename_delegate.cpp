#include "ui/shell/rename_delegate.h"

#include <QLineEdit>

#include "ui/shell/shell_list_view.h"

namespace fotoschlank {

RenameDelegate::RenameDelegate(ShellListView* view) : QStyledItemDelegate(view), view_(view) {}

void RenameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    // Start with the name before its extension selected, so that typing keeps ".jpg".
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = line->text();
        const qsizetype dot = text.lastIndexOf(u'.');
        const bool isFolder = view_->items_.value(index.row()).isFolder;
        if (dot > 0 && !isFolder)
            line->setSelection(0, int(dot));
        else
            line->selectAll();
    }
}

void RenameDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        view_->renameItem(index.row(), line->text());
}

}  // namespace fotoschlank

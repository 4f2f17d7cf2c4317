/*
 * The base class fills the editor first; the selection is then worked out from the text it put
 * there.
 */
#include "ui/shell/rename_delegate.h"

#include <QLineEdit>

namespace fotoschlank {

RenameDelegate::RenameDelegate(int isFolderRole, QObject* parent)
    : QStyledItemDelegate(parent), isFolderRole_(isFolderRole)
{}

void RenameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString text = line->text();
        const qsizetype dot = text.lastIndexOf(u'.');
        // A leading dot starts no extension: ".profile" is selected whole, "a.b.jpg" only up to
        // "a.b".
        if (dot > 0 && !index.data(isFolderRole_).toBool())
            line->setSelection(0, int(dot));
        else
            line->selectAll();
    }
}

}  // namespace fotoschlank

/*
 * Shifts each entry right in proportion to its depth. paint() and sizeHint() both take the shift
 * from indentOf(), so the size asked for leaves room for what is drawn.
 */
#include "ui/shell/indent_delegate.h"

namespace fotoschlank {

namespace {

constexpr int kIndentPerLevel = 12;  // pixels

}  // namespace

IndentDelegate::IndentDelegate(int depthRole, QObject* parent) : QStyledItemDelegate(parent), depthRole_(depthRole) {}

int IndentDelegate::indentOf(const QModelIndex& index) const
{
    // An index without this data gives 0 and so no indent; depth 3 gives 36 pixels.
    return index.data(depthRole_).toInt() * kIndentPerLevel;
}

void IndentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem indented = option;
    indented.rect.setLeft(option.rect.left() + indentOf(index));
    QStyledItemDelegate::paint(painter, indented, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(indentOf(index), 0);
}

}  // namespace fotoschlank

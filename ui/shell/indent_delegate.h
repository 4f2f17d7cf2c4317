// Draws the chooser's drop-down entries indented by their depth below the Desktop.
#pragma once

#include <QStyledItemDelegate>

namespace fotoschlank {

class IndentDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    IndentDelegate(int depthRole, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int indentOf(const QModelIndex& index) const;

    int depthRole_;
};

}  // namespace fotoschlank

// The items of the shown folder as a table for the folder view: name with
// icon, size, type and date. Editing the name renames the entry on disk, as
// QFileSystemModel does; a refused rename leaves the item as it was and is
// announced through renameRefused().
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "listing/folder_listing.h"
#include "ui/shell/shell_item_look.h"

namespace fotoschlank {

class ShellItemModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };

    // Item data beside the texts: whether the item is a folder.
    static constexpr int IsFolderRole = Qt::UserRole + 1;

    explicit ShellItemModel(QObject* parent = nullptr);

    // Replaces every item at once (one model reset): the listing of `folder`.
    void setItems(const QString& folder, QList<ShellItem> items);

    const QList<ShellItem>& items() const { return items_; }
    const ShellItem& item(int row) const { return items_.at(row); }
    // Row of the item with this path; -1 when it is not listed.
    int rowOf(const QString& path) const;
    // Whether the item may be renamed or moved to the trash: an entry of the
    // shown file-system folder itself, not a link the Desktop adds.
    bool isOwnEntry(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The entry could not be renamed to `newName` (taken, invalid, or refused by the system).
    void renameRefused(const QString& newName);

private:
    bool rename(int row, const QString& newName);

    QString folder_;
    QList<ShellItem> items_;
    bool listsDrives_ = false;
    mutable ShellIconCache icons_;
};

}  // namespace fotoschlank

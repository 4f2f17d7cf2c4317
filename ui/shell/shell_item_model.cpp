/*
 * Holds one folder's listing and serves it as a table, computing texts and icons whenever a view
 * asks for them. setItems replaces the folder path, the rows and the drive flag together. An edit
 * runs from setData through flags and isOwnEntry to rename, which changes the disk first and the
 * row only once that has succeeded. Rows keep the order in which they were handed over.
 */
#include "ui/shell/shell_item_model.h"

#include <algorithm>
#include <string>
#include <utility>

#include "listing/native_path.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "ui/shell/shell_folders.h"

namespace fotoschlank {

namespace {

// A root such as "/" already ends in a slash; adding another would give "//a", which isOwnEntry
// could not match with "/a".
QString childOf(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

ShellItemModel::ShellItemModel(QObject* parent) : QAbstractTableModel(parent) {}

void ShellItemModel::setItems(const QString& folder, QList<ShellItem> items)
{
    beginResetModel();
    folder_ = folder;
    items_ = std::move(items);
    // Set inside the reset, because type texts and icons of the new rows depend on it.
    listsDrives_ = folder == computerName();
    endResetModel();
}

int ShellItemModel::rowOf(const QString& path) const
{
    for (int row = 0; row < items_.size(); ++row) {
        if (items_.at(row).path == path)
            return row;
    }
    return -1;
}

// Joins the shown folder with the last part of the item's path and compares. In "/home/a",
// "/home/a/x.jpg" matches, but a listed "/mnt/x.jpg" does not. Rows out of range, such as -1, give
// false.
bool ShellItemModel::isOwnEntry(int row) const
{
    if (row < 0 || row >= items_.size() || !isFileSystemFolder(folder_))
        return false;
    const ShellItem& item = items_.at(row);
    return !item.isVirtual && childOf(folder_, item.path.mid(item.path.lastIndexOf(u'/') + 1)) == item.path;
}

int ShellItemModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(items_.size());
}

int ShellItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShellItemModel::data(const QModelIndex& index, int role) const
{
    // Also rejects rows past the end, which items_.at() must not be given.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ShellItem& item = items_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case NameColumn:
            return item.displayName;
        case SizeColumn:
            return sizeText(item);
        case TypeColumn:
            return typeText(item, listsDrives_);
        case ModifiedColumn:
            return modifiedText(item);
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == NameColumn)
            return icons_.iconFor(item, listsDrives_);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == SizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case IsFolderRole:
        return item.isFolder;
    default:
        return {};
    }
}

QVariant ShellItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole && section == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Name");
    case SizeColumn:
        return QStringLiteral("Größe");
    case TypeColumn:
        return QStringLiteral("Typ");
    case ModifiedColumn:
        return QStringLiteral("Geändert");
    default:
        return {};
    }
}

Qt::ItemFlags ShellItemModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (index.column() == NameColumn && isOwnEntry(index.row()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ShellItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags() ensures that rename() gets an existing row that belongs to the folder;
    // rename() does not check this itself.
    if (role != Qt::EditRole || index.column() != NameColumn || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString newName = value.toString();
    // An unchanged name counts as success without touching the disk.
    if (newName == items_.at(index.row()).displayName)
        return true;
    if (!rename(index.row(), newName)) {
        emit renameRefused(newName);
        return false;
    }
    // The whole row is announced because a new suffix also changes the type text.
    emit dataChanged(index.siblingAtColumn(NameColumn), index.siblingAtColumn(ColumnCount - 1));
    return true;
}

bool ShellItemModel::rename(int row, const QString& newName)
{
    // No separator (the item would leave its folder), no empty or dot name.
    const std::string native = nativePath(newName);
    if (newName.isEmpty() || std::any_of(native.begin(), native.end(), platform::isPathSeparator) || newName == u"." ||
        newName == u"..")
        return false;
    ShellItem& item = items_[row];
    const QString target = childOf(folder_, newName);
    if (!platform::renameWithoutReplacing(nativePath(item.path), nativePath(target)))
        return false;
    // The path must follow the name, or rowOf and the next rename would still use the old one. The
    // row stays where it is, even if the new name sorts elsewhere.
    item.path = target;
    item.displayName = readableName(newName);
    return true;
}

}  // namespace fotoschlank

#include "ui/shell/shell_list_view.h"

#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include "ui/error_box.h"
#include "ui/shell/rename_delegate.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_folders.h"

namespace fotoschlank {

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn };

// The error box unless a test records the messages instead.
ShellListView::ErrorReporter& errorReporter()
{
    static ShellListView::ErrorReporter reporter = &showErrorBox;
    return reporter;
}

// The hourglass while a folder is read; restored however filling ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

ShellListView::ShellListView(QWidget* parent)
    : QTreeWidget(parent),
      opener_([](const QString& filePath) { QDesktopServices::openUrl(QUrl::fromLocalFile(filePath)); }),
      watcher_(new QFileSystemWatcher(this))
{
    setColumnCount(4);
    setHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Größe"), QStringLiteral("Typ"), QStringLiteral("Geändert")});
    headerItem()->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    // Sized so that the four columns and a scroll bar fit the window's 445 pixels.
    header()->resizeSection(NameColumn, 150);
    header()->resizeSection(SizeColumn, 65);
    header()->resizeSection(TypeColumn, 95);
    header()->resizeSection(ModifiedColumn, 105);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);  // the listing arrives sorted
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new RenameDelegate(this));

    // The selection stays as visible as with the focus.
    QPalette look = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    setPalette(look);

    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ShellListView::queueRefresh);

    folder_ = desktopPath();
    fill(false);
    watch();
}

ShellListView::~ShellListView()
{
    if (const QStringList watched = watcher_->directories(); !watched.isEmpty())
        watcher_->removePaths(watched);
}

void ShellListView::setShellComboBox(ShellComboBox* comboBox)
{
    if (comboBox_ == comboBox)
        return;
    comboBox_ = comboBox;
    if (comboBox) {
        comboBox->setShellListView(this);
        comboBox->setFolder(folder_);
    }
}

int ShellListView::itemCount() const
{
    return int(items_.size());
}

QString ShellListView::itemPath(int k) const
{
    return k >= 0 && k < items_.size() ? items_.at(k).path : QString();
}

QString ShellListView::folderPath() const
{
    return folder_;
}

void ShellListView::showFolder(const QString& path)
{
    const QString folder = normalizedFolder(path);
    if (folder == folder_)
        return;
    if (const QStringList watched = watcher_->directories(); !watched.isEmpty())
        watcher_->removePaths(watched);
    refreshAfterEdit_ = false;
    folder_ = folder;
    if (comboBox_)
        comboBox_->setFolder(folder_);
    fill(false);
    watch();
}

void ShellListView::refresh()
{
    if (state() == QAbstractItemView::EditingState) {
        // Filling now would throw away the name being typed.
        refreshAfterEdit_ = true;
        return;
    }
    fill(true);
    watch();
}

void ShellListView::setOpener(Opener opener)
{
    opener_ = std::move(opener);
}

void ShellListView::setErrorReporter(ErrorReporter reporter)
{
    errorReporter() = std::move(reporter);
}

void ShellListView::report(const QString& message)
{
    if (const ErrorReporter& reporter = errorReporter())
        reporter(message);
}

void ShellListView::fill(bool sameFolder)
{
    const WaitCursor hourglass;
    // A refresh of the same folder keeps what the user had selected and where
    // the list was scrolled to; a new folder starts at its top.
    QSet<QString> selected;
    QString current;
    int scrolled = 0;
    if (sameFolder) {
        for (int k = 0; k < topLevelItemCount(); ++k) {
            if (topLevelItem(k)->isSelected())
                selected.insert(items_.value(k).path);
        }
        if (QTreeWidgetItem* currentRow = currentItem())
            current = items_.value(indexOfTopLevelItem(currentRow)).path;
        scrolled = verticalScrollBar()->value();
    }

    folderIsFileSystem_ = QDir::isAbsolutePath(folder_);
    items_ = listShellFolder(folder_);
    clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(items_.size());
    for (const ShellItem& item : std::as_const(items_))
        rows.append(makeRow(item));
    addTopLevelItems(rows);

    for (int k = 0; k < items_.size(); ++k) {
        const QString& path = items_.at(k).path;
        if (path == current)
            setCurrentItem(rows.at(k), NameColumn, QItemSelectionModel::NoUpdate);
        if (selected.contains(path))
            rows.at(k)->setSelected(true);
    }
    verticalScrollBar()->setValue(scrolled);
}

QTreeWidgetItem* ShellListView::makeRow(const ShellItem& item)
{
    const bool isDrive = folder_ == computerName();
    auto* row = new QTreeWidgetItem;  // owned by the view once added
    row->setText(NameColumn, item.displayName);
    row->setIcon(NameColumn, icons_.iconFor(item, isDrive));
    row->setText(SizeColumn, sizeText(item));
    row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(TypeColumn, typeText(item, isDrive));
    row->setText(ModifiedColumn, modifiedText(item));
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (folderIsFileSystem_ && !item.isVirtual && QFileInfo(item.path).fileName() == item.displayName &&
        QFileInfo(item.path).absolutePath() == folder_)
        flags |= Qt::ItemIsEditable;
    row->setFlags(flags);
    return row;
}

void ShellListView::watch()
{
    // Only a file-system folder can be watched, and only the folder itself.
    if (!folderIsFileSystem_ || !QFileInfo(folder_).isDir() || watcher_->directories().contains(folder_))
        return;
    watcher_->addPath(folder_);
}

void ShellListView::queueRefresh()
{
    // Several changes in a row give one refill, the next time events are handled.
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            refresh();
        },
        Qt::QueuedConnection);
}

int ShellListView::firstSelectedRow() const
{
    for (int k = 0; k < topLevelItemCount(); ++k) {
        if (topLevelItem(k)->isSelected())
            return k;
    }
    return -1;
}

void ShellListView::openItem(int k)
{
    if (k < 0 || k >= items_.size())
        return;
    const ShellItem item = items_.at(k);
    if (item.isFolder)
        showFolder(item.path);
    else if (opener_)
        opener_(item.path);
}

void ShellListView::goUp()
{
    const QString from = folder_;
    const QString parent = parentFolder(folder_);
    if (parent.isEmpty())
        return;
    showFolder(parent);
    // Land on the folder we came from, as file managers do.
    for (int k = 0; k < items_.size(); ++k) {
        if (items_.at(k).path == from) {
            setCurrentItem(topLevelItem(k), NameColumn,
                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            scrollToItem(topLevelItem(k));
            break;
        }
    }
}

bool ShellListView::canRename(int k) const
{
    const QTreeWidgetItem* row = topLevelItem(k);
    return row && (row->flags() & Qt::ItemIsEditable);
}

void ShellListView::renameItem(int k, const QString& newName)
{
    if (!canRename(k) || k >= items_.size())
        return;
    const ShellItem item = items_.at(k);
    if (newName == item.displayName)
        return;
    const QString target = QDir(folder_).filePath(newName);
    const QFileInfo targetInfo(target);
    // No "/" (the item would leave its folder), no empty or dot name, and
    // never over an existing entry.
    const bool refused = newName.isEmpty() || newName.contains(u'/') || newName == u"." || newName == u".." ||
                         targetInfo.exists() || targetInfo.isSymLink() ||
                         !QDir(folder_).rename(item.displayName, newName);
    if (refused) {
        // Shown once the editor has closed: a modal box taking the focus from
        // a live editor would make it commit a second time.
        const QString message = QStringLiteral("Umbenennen nach %1 ist fehlgeschlagen").arg(newName);
        QTimer::singleShot(0, this, [message] { report(message); });
        return;
    }
    ShellItem renamed = item;
    renamed.path = target;
    renamed.displayName = newName;
    items_[k] = renamed;
    QTreeWidgetItem* row = topLevelItem(k);
    row->setText(NameColumn, newName);
    row->setIcon(NameColumn, icons_.iconFor(renamed));
    row->setText(TypeColumn, typeText(renamed));
}

void ShellListView::moveItemToTrash(int k)
{
    const ShellItem item = items_.value(k);
    if (!canRename(k))
        return;
    if (!QFile::moveToTrash(item.path))
        report(QStringLiteral("%1 kann nicht in den Papierkorb verschoben werden").arg(item.displayName));
    refresh();
}

bool ShellListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool startsEditing = trigger == QAbstractItemView::EditKeyPressed ||
                               trigger == QAbstractItemView::SelectedClicked ||
                               trigger == QAbstractItemView::AllEditTriggers;
    if (!index.isValid() || !startsEditing)
        return QTreeWidget::edit(index, trigger, event);

    // Only the name can be edited, whichever column was clicked.
    return QTreeWidget::edit(index.siblingAtColumn(NameColumn), trigger, event);
}

void ShellListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the editor would move on to the next cell, which is the same name again.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTreeWidget::closeEditor(editor, hint);
    if (refreshAfterEdit_) {
        refreshAfterEdit_ = false;
        queueRefresh();
    }
}

void ShellListView::keyPressEvent(QKeyEvent* event)
{
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Alt+Enter would show the item's properties; there is no such window here.
            if (!(event->modifiers() & Qt::AltModifier))
                openItem(firstSelectedRow());
            event->accept();
            return;
        case Qt::Key_Backspace:
            goUp();
            event->accept();
            return;
        case Qt::Key_F5:
            refresh();
            event->accept();
            return;
        default:
            break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void ShellListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    openItem(firstSelectedRow());
    emit dblClick();
}

void ShellListView::contextMenuEvent(QContextMenuEvent* event)
{
    const int k = firstSelectedRow();
    if (k < 0)
        return;
    // The menu runs its own event loop: a refresh may replace the rows meanwhile.
    const QString path = items_.at(k).path;
    const bool renamable = canRename(k);

    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("Öffnen"));
    menu.setDefaultAction(open);
    QAction* rename = menu.addAction(QStringLiteral("Umbenennen"));
    rename->setEnabled(renamable);
    menu.addSeparator();
    QAction* trash = menu.addAction(QStringLiteral("In den Papierkorb verschieben"));
    trash->setEnabled(renamable);

    const QPointer<ShellListView> alive(this);
    QAction* chosen = menu.exec(event->globalPos());
    if (!alive || !chosen)
        return;
    int row = -1;
    for (int i = 0; i < items_.size(); ++i) {
        if (items_.at(i).path == path)
            row = i;
    }
    if (row < 0)
        return;
    if (chosen == open)
        openItem(row);
    else if (chosen == rename)
        QTreeWidget::edit(indexFromItem(topLevelItem(row), NameColumn), QAbstractItemView::AllEditTriggers, nullptr);
    else if (chosen == trash)
        moveItemToTrash(row);
}

}  // namespace fotoschlank

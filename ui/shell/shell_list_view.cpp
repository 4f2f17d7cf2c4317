#include "ui/shell/shell_list_view.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolTip>

#include "listing/native_path.h"
#include "platform/shell_places.h"
#include "platform/trash.h"
#include "ui/error_box.h"
#include "ui/shell/rename_delegate.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_folders.h"
#include "ui/shell/shell_item_model.h"

namespace fotoschlank {

namespace {

constexpr int NameColumn = ShellItemModel::NameColumn;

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
    : QTreeView(parent),
      model_(new ShellItemModel(this)),
      watcher_(new QFileSystemWatcher(this)),
      sizeRefresh_(new QTimer(this))
{
    setModel(model_);
    // Until the user drags a column border, the details take what their
    // texts need and the name gets the rest of the width (fitColumns); a
    // double click on a border fits that column to its texts.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!fittingColumns_)
            columnsSetByUser_ = true;
    });
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);  // the listing arrives sorted
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new RenameDelegate(ShellItemModel::IsFolderRole, this));

    // The selection stays as visible as with the focus.
    QPalette look = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    setPalette(look);

    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &ShellListView::queueRefresh);
    // A file being written changes with every write: at most one refill in
    // a fifth of a second for all of them.
    sizeRefresh_->setSingleShot(true);
    sizeRefresh_->setInterval(200);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
        if (!sizeRefresh_->isActive())
            sizeRefresh_->start();
    });
    connect(sizeRefresh_, &QTimer::timeout, this, &ShellListView::queueRefresh);
    connect(model_, &ShellItemModel::renameRefused, this, [this](const QString& newName) {
        // Shown once the editor has closed: a modal box taking the focus from
        // a live editor would make it commit a second time.
        const QString message = QStringLiteral("Umbenennen nach %1 ist fehlgeschlagen").arg(newName);
        QTimer::singleShot(0, this, [message] { report(message); });
    });

    folder_ = desktopPath();
    fill(false);
    watch();
}

ShellListView::~ShellListView()
{
    unwatch();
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
    return model_->rowCount();
}

QString ShellListView::itemPath(int k) const
{
    return k >= 0 && k < model_->rowCount() ? model_->item(k).path : QString();
}

qint64 ShellListView::itemSize(int k) const
{
    return k >= 0 && k < model_->rowCount() ? model_->item(k).size : 0;
}

bool ShellListView::itemIsFolder(int k) const
{
    return k >= 0 && k < model_->rowCount() && model_->item(k).isFolder;
}

std::string ShellListView::nativeItemPath(int k) const
{
    return nativePath(itemPath(k));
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
    unwatch();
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

void ShellListView::openWithDesktopApplication(const QString& filePath)
{
    platform::openDocument(nativePath(filePath), this, [filePath] {
        report(QStringLiteral("„%1“ kann nicht geöffnet werden: Es ist kein Programm dafür eingerichtet, oder es "
                              "ließ sich nicht starten.")
                   .arg(readableName(filePath.mid(filePath.lastIndexOf(u'/') + 1))));
    });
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
    QStringList selected;
    QString current;
    int scrolled = 0;
    if (sameFolder) {
        for (const QModelIndex& row : selectionModel()->selectedRows())
            selected.append(model_->item(row.row()).path);
        if (const QModelIndex index = currentIndex(); index.isValid())
            current = model_->item(index.row()).path;
        scrolled = verticalScrollBar()->value();
    }

    model_->setItems(folder_, listShellFolder(folder_));

    QList<int> rows;
    for (const QString& path : std::as_const(selected)) {
        if (const int row = model_->rowOf(path); row >= 0)
            rows.append(row);
    }
    selectRows(rows, model_->rowOf(current));
    verticalScrollBar()->setValue(scrolled);
    fitColumns();
    emit filled();
}

void ShellListView::fitColumns()
{
    if (columnsSetByUser_)
        return;
    fittingColumns_ = true;
    int details = 0;
    for (int column = NameColumn + 1; column < ShellItemModel::ColumnCount; ++column) {
        resizeColumnToContents(column);
        details += header()->sectionSize(column);
    }
    header()->resizeSection(NameColumn, std::max(header()->minimumSectionSize(), viewport()->width() - details));
    fittingColumns_ = false;
}

bool ShellListView::eventFilter(QObject* watched, QEvent* event)
{
    // The header is as wide as the viewport: the name follows its width.
    if (watched == header() && event->type() == QEvent::Resize)
        fitColumns();
    return QTreeView::eventFilter(watched, event);
}

bool ShellListView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeView::viewportEvent(event);
    // A text cut to fit its column shows whole as a tooltip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect cell = visualRect(index);
    if (index.isValid() && itemDelegateForIndex(index)->sizeHint(option, index).width() > cell.width())
        QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), cell);
    else
        QToolTip::hideText();
    return true;
}

void ShellListView::selectRows(const QList<int>& rows, int current)
{
    if (current >= 0)
        selectionModel()->setCurrentIndex(model_->index(current, NameColumn), QItemSelectionModel::NoUpdate);
    QItemSelection selection;
    for (const int row : rows)
        selection.select(model_->index(row, 0), model_->index(row, ShellItemModel::ColumnCount - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ShellListView::watch()
{
    // Only a file-system folder can be watched, and only the folder itself.
    if (!isFileSystemFolder(folder_) || !QFileInfo(folder_).isDir())
        return;
    if (!watcher_->directories().contains(folder_))
        watcher_->addPath(folder_);

    // The folder's changes are its entries, not their sizes: a file copied in
    // appears with the size it had then. Files written in the last minute may
    // still grow, so they are watched themselves until they are older.
    constexpr int mostWatchedFiles = 100;
    const QDateTime recent = QDateTime::currentDateTime().addSecs(-60);
    QStringList young;
    for (const ShellItem& item : model_->items()) {
        if (young.size() == mostWatchedFiles)
            break;
        // Qt's watcher takes a path only in its own spelling: names that are not UTF-8 stay unwatched.
        if (!item.isFolder && !item.isVirtual && item.modified >= recent &&
            QFile::encodeName(item.path).toStdString() == nativePath(item.path))
            young.append(item.path);
    }
    QStringList old;
    for (const QString& file : watcher_->files()) {
        if (!young.removeOne(file))
            old.append(file);
    }
    if (!old.isEmpty())
        watcher_->removePaths(old);
    if (!young.isEmpty())
        watcher_->addPaths(young);
}

void ShellListView::unwatch()
{
    sizeRefresh_->stop();
    if (const QStringList watched = watcher_->directories() + watcher_->files(); !watched.isEmpty())
        watcher_->removePaths(watched);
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
    int first = -1;
    for (const QModelIndex& row : selectionModel()->selectedRows()) {
        if (first < 0 || row.row() < first)
            first = row.row();
    }
    return first;
}

void ShellListView::openItem(int k)
{
    if (k < 0 || k >= model_->rowCount())
        return;
    const ShellItem item = model_->item(k);
    if (item.isFolder)
        showFolder(item.path);
    else if (opener_)
        opener_(item.path);
    else
        openWithDesktopApplication(item.path);
}

void ShellListView::goUp()
{
    const QString from = folder_;
    const QString parent = parentFolder(folder_);
    if (parent.isEmpty())
        return;
    showFolder(parent);
    // Land on the folder we came from, as file managers do.
    if (const int row = model_->rowOf(from); row >= 0) {
        selectRows({row}, row);
        scrollTo(model_->index(row, NameColumn));
    }
}

void ShellListView::moveItemToTrash(int k)
{
    if (!model_->isOwnEntry(k))
        return;
    const ShellItem item = model_->item(k);
    try {
        platform::moveToTrash(nativePath(item.path));
    } catch (const platform::TrashError& e) {
        report(QStringLiteral("%1 kann nicht in den Papierkorb verschoben werden. %2")
                   .arg(item.displayName, pathFromNative(e.what())));
    }
    refresh();
}

bool ShellListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool startsEditing = trigger == QAbstractItemView::EditKeyPressed ||
                               trigger == QAbstractItemView::SelectedClicked ||
                               trigger == QAbstractItemView::AllEditTriggers;
    if (!index.isValid() || !startsEditing)
        return QTreeView::edit(index, trigger, event);

    // Only the name can be edited, whichever column was clicked.
    return QTreeView::edit(index.siblingAtColumn(NameColumn), trigger, event);
}

void ShellListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the editor would move on to the next cell, which is the same name again.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTreeView::closeEditor(editor, hint);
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
    QTreeView::keyPressEvent(event);
}

void ShellListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    openItem(firstSelectedRow());
    emit dblClick();
}

void ShellListView::contextMenuEvent(QContextMenuEvent* event)
{
    int k = -1;
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex clicked = indexAt(event->pos());
        if (!clicked.isValid()) {
            // Empty space, as in the desktop's own list views: nothing stays
            // selected and no item's menu opens.
            clearSelection();
            return;
        }
        // The menu is the clicked row's: it joins the selection first, alone
        // unless it was selected already.
        k = clicked.row();
        if (selectionModel()->isRowSelected(k))
            selectionModel()->setCurrentIndex(model_->index(k, NameColumn), QItemSelectionModel::NoUpdate);
        else
            selectRows({k}, k);
    } else {
        // Menu key or Shift+F10: the current row when it is selected.
        const QModelIndex current = currentIndex();
        k = current.isValid() && selectionModel()->isRowSelected(current.row()) ? current.row() : firstSelectedRow();
        if (k < 0)
            return;
        at = viewport()->mapToGlobal(visualRect(model_->index(k, NameColumn)).center());
    }
    // The menu runs its own event loop: a refresh may replace the rows meanwhile.
    const QString path = model_->item(k).path;
    const bool renamable = model_->isOwnEntry(k);

    QMenu menu(this);
    QAction* open = menu.addAction(QStringLiteral("Öffnen"));
    menu.setDefaultAction(open);
    QAction* rename = menu.addAction(QStringLiteral("Umbenennen"));
    rename->setEnabled(renamable);
    menu.addSeparator();
    QAction* trash = menu.addAction(QStringLiteral("In den Papierkorb verschieben"));
    trash->setEnabled(renamable);

    const QPointer<ShellListView> alive(this);
    QAction* chosen = menu.exec(at);
    if (!alive || !chosen)
        return;
    const int row = model_->rowOf(path);
    if (row < 0)
        return;
    if (chosen == open)
        openItem(row);
    else if (chosen == rename)
        QTreeView::edit(model_->index(row, NameColumn), QAbstractItemView::AllEditTriggers, nullptr);
    else if (chosen == trash)
        moveItemToTrash(row);
}

}  // namespace fotoschlank

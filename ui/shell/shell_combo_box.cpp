#include "ui/shell/shell_combo_box.h"

#include <algorithm>

#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QStylePainter>

#include "listing/native_path.h"
#include "ui/shell/indent_delegate.h"
#include "ui/shell/shell_folders.h"
#include "ui/shell/shell_list_view.h"

namespace fotoschlank {

namespace {

bool holds(const QList<ShellItem>& folders, const QString& path)
{
    return std::any_of(folders.cbegin(), folders.cend(), [&path](const ShellItem& f) { return f.path == path; });
}

// Styles that open a combo box as a menu over itself (Fusion among them) show
// every entry and ignore the drop-down count; this one asks for a list below.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

ShellComboBox::ShellComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);  // the view only ever goes to a listed folder, never to typed text
    auto* dropDownStyle = new DropDownListStyle;
    dropDownStyle->setParent(this);  // a widget does not own the style it is given
    setStyle(dropDownStyle);
    setMaxVisibleItems(8);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    setItemDelegate(new IndentDelegate(DepthRole, this));
    view()->setIconSize(iconSize());  // small icons in the drop-down too, as in the closed box
    // Only a committed pick moves the view: walking through the open drop-down
    // changes nothing, so chooser and view always name the same folder.
    connect(this, &QComboBox::activated, this, &ShellComboBox::pick);
    setFolder(desktopPath());
}

ShellComboBox::~ShellComboBox() = default;

void ShellComboBox::setShellListView(ShellListView* listView)
{
    if (listView_ == listView)
        return;
    listView_ = listView;
    if (listView) {
        listView->setShellComboBox(this);
        setFolder(listView->folderPath());
    }
}

QString ShellComboBox::path() const
{
    const int index = currentIndex();
    return index < 0 ? QString() : itemData(index, PathRole).toString();
}

std::string ShellComboBox::nativePath() const
{
    return fotoschlank::nativePath(path());
}

void ShellComboBox::setFolder(const QString& path)
{
    const QString folder = normalizedFolder(path);
    if (folder == chosen_ && currentIndex() >= 0)
        return;
    rebuild(folder);
}

void ShellComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    // Some styles (Fusion among them) draw no focus on a combo box that takes
    // no typing: the focus frame around the entry shows where the keyboard
    // is, once the window shows focus at all.
    if (!hasFocus())
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    focus.backgroundColor = palette().color(QPalette::Button);
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

void ShellComboBox::pick(int index)
{
    const QString folder = itemData(index, PathRole).toString();
    rebuild(folder);
    // The view follows first, so that the count bound to change() counts the picked folder.
    if (listView_)
        listView_->showFolder(folder);
    emit change();
}

void ShellComboBox::rebuild(const QString& folder)
{
    const QSignalBlocker quiet(this);
    clear();
    const QList<ShellItem> way = wayDownTo(folder);
    const auto addWayFrom = [this, &way](int depth) {
        for (int d = depth; d < way.size(); ++d)
            addEntry(way.at(d), d, d == 2 && way.at(1).isVirtual);
    };

    addEntry(way.at(0), 0);
    QList<ShellItem> desktopFolders;
    for (const ShellItem& item : listShellFolder(way.at(0).path)) {
        if (item.isFolder)
            desktopFolders.append(item);
    }
    if (way.size() > 1 && !holds(desktopFolders, way.at(1).path))
        desktopFolders.append(way.at(1));  // e.g. a hidden folder on the Desktop
    for (const ShellItem& desktopFolder : std::as_const(desktopFolders)) {
        addEntry(desktopFolder, 1);
        const bool onWay = way.size() > 1 && way.at(1).path == desktopFolder.path;
        if (desktopFolder.path == computerName()) {
            QList<ShellItem> drives = driveItems();
            if (onWay && way.size() > 2 && !holds(drives, way.at(2).path))
                drives.append(way.at(2));
            for (const ShellItem& drive : std::as_const(drives)) {
                addEntry(drive, 2, true);
                if (onWay && way.size() > 2 && way.at(2).path == drive.path)
                    addWayFrom(3);
            }
        } else if (onWay) {
            addWayFrom(2);
        }
    }

    // The chosen folder's entry is the one at the end of the way.
    const int lastDepth = int(way.size()) - 1;
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, PathRole).toString() == way.last().path && itemData(i, DepthRole).toInt() == lastDepth) {
            setCurrentIndex(i);
            break;
        }
    }
    chosen_ = folder;
}

void ShellComboBox::addEntry(const ShellItem& folder, int depth, bool isDrive)
{
    addItem(icons_.iconFor(folder, isDrive), folder.displayName);
    const int index = count() - 1;
    setItemData(index, folder.path, PathRole);
    setItemData(index, depth, DepthRole);
}

}  // namespace fotoschlank

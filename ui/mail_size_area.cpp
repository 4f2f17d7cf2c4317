/*
 * Keeps a label and a button in step with the folder shown. A new listing, size target or
 * subfolder choice leads to showPhotos, which takes the sizes from the listing or, for a whole
 * tree, from a count that reports later through treeCounted. showingOutputs_ means that the label
 * holds a run's outputs instead, and treeKnown_ that treePhotos_ can be used again without
 * counting. The button follows the output folder on disk and is checked once more at the click.
 */
#include "ui/mail_size_area.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "listing/native_path.h"
#include "platform/file_system.h"
#include "platform/shell_places.h"
#include "runtime/jpeg_rule.h"
#include "runtime/photo_names.h"
#include "runtime/str_to_int.h"
#include "ui/error_box.h"
#include "ui/message_boxes.h"
#include "ui/shell/shell_list_view.h"
#include "ui/tree_photo_count.h"

namespace fotoschlank {

namespace {

// The size target as a run would read it now; 0 when the field holds no
// number, which bounds nothing.
std::int64_t targetBytesOf(const QLineEdit& field)
{
    try {
        // The field counts in units of 1000 bytes, so "300" gives 300000. The value is widened to
        // 64 bits before the multiplication, so that a large entry does not overflow an int.
        return std::int64_t{StrToInt(field.text().toStdString())} * 1000;
    } catch (const std::exception&) {
        return 0;
    }
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// The view, the field and the box are kept as references and not owned, so they must live as long
// as this area uses them.
MailSizeArea::MailSizeArea(ShellListView& view, QLineEdit& sizeTarget, QCheckBox& subfolders, QWidget* parent)
    : QWidget(parent), view_(view), sizeTarget_(sizeTarget), subfolders_(subfolders)
{
    label_ = new QLabel(this);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    open_ = new QPushButton(QStringLiteral("Ordner öffnen"), this);
    open_->setAutoDefault(false);
    open_->setEnabled(false);
    treeCount_ = new TreePhotoCount(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(label_, 1);
    layout->addWidget(open_, 0, Qt::AlignVCenter);

    connect(&view_, &ShellListView::filled, this, &MailSizeArea::folderFilled);
    connect(&sizeTarget_, &QLineEdit::textChanged, this, &MailSizeArea::choicesChanged);
    connect(&subfolders_, &QCheckBox::toggled, this, [this] {
        // Must be cleared before choicesChanged, which would otherwise show the earlier count
        // again when the box is switched back on.
        treeKnown_ = false;
        choicesChanged();
    });
    connect(treeCount_, &TreePhotoCount::counted, this, &MailSizeArea::treeCounted);
    connect(open_, &QPushButton::clicked, this, &MailSizeArea::openOutputFolder);
    // Comes last because it uses the label, the button and the counter made above.
    folderFilled();  // the folder shown already
}

void MailSizeArea::setFolderOpener(FolderOpener opener)
{
    opener_ = std::move(opener);
}

void MailSizeArea::folderFilled()
{
    // The same folder listed again keeps a run's outputs in view; its tree is
    // counted afresh, as its files may have changed.
    if (view_.folderPath() != shownFolder_) {
        shownFolder_ = view_.folderPath();
        showingOutputs_ = false;
    }
    // Cleared even while outputs are shown, so that the next change of the target counts the tree
    // again.
    treeKnown_ = false;
    if (!showingOutputs_)
        showPhotos();
    updateButton();
}

void MailSizeArea::choicesChanged()
{
    // A tree already counted stays valid here: its sizes do not depend on the target, which is
    // applied only when the text is made.
    showingOutputs_ = false;
    showPhotos();
}

void MailSizeArea::showPhotos()
{
    // A count begun for an earlier folder or choice must not report over what is shown next.
    treeCount_->cancel();
    const QString folder = view_.folderPath();
    if (!QDir::isAbsolutePath(folder)) {
        label_->clear();  // a virtual folder holds no photos of its own
        return;
    }
    if (!subfolders_.isChecked()) {
        showPhotosOf(folderPhotos());
        return;
    }
    if (treeKnown_) {
        showPhotosOf(treePhotos_);
        return;
    }
    // Stands until treeCounted replaces it.
    label_->setText(QStringLiteral("Fotos werden gezählt …"));
    treeCount_->start(nativePath(folder));
}

void MailSizeArea::treeCounted(const TreePhotos& photos)
{
    treePhotos_ = photos.files;
    treeKnown_ = true;
    // The count may finish after a run's outputs have taken the label; the result is then kept for
    // later but not shown.
    if (!showingOutputs_ && subfolders_.isChecked())
        showPhotosOf(treePhotos_);
}

void MailSizeArea::showPhotosOf(const std::vector<PhotoFile>& photos)
{
    label_->setText(fromStd(photosBeforeRunText(photos, targetBytesOf(sizeTarget_))));
}

// Lists the photos directly in the shown folder, in the view's order. A negative size counts as 0,
// since -1 cast to an unsigned type would become an enormous number.
std::vector<PhotoFile> MailSizeArea::folderPhotos() const
{
    std::vector<PhotoFile> photos;
    const int count = view_.itemCount();
    for (int k = 0; k < count; ++k) {
        if (view_.itemIsFolder(k))
            continue;
        const std::string path = view_.nativeItemPath(k);
        // Judged by the name, before the bytes are read: every photo but a
        // JPEG is converted whatever its size.
        if (const std::optional<PhotoFormat> format = photoFormatOfName(path))
            photos.push_back(
                {static_cast<std::uint64_t>(std::max<qint64>(0, view_.itemSize(k))), *format != PhotoFormat::Jpeg});
    }
    return photos;
}

// Reads the sizes from disk now, since the listing may not hold the outputs. Of three paths with
// one missing, two sizes are shown; a path given twice counts twice.
void MailSizeArea::showRunOutputs(const std::vector<std::string>& outputPaths)
{
    std::vector<std::uint64_t> sizes;
    for (const std::string& path : outputPaths) {
        const QFileInfo output(pathFromNative(path));
        if (output.isFile())
            sizes.push_back(static_cast<std::uint64_t>(output.size()));
    }
    // Set before showPhotos is called, so that a tree count started there may show its result.
    showingOutputs_ = !sizes.empty();
    if (showingOutputs_)
        label_->setText(fromStd(outputsAfterRunText(sizes)));
    else
        showPhotos();
    // The run may have just created the output folder.
    updateButton();
}

std::string MailSizeArea::outputFolder() const
{
    // A virtual folder has no output folder; the empty result keeps the button disabled.
    const QString folder = view_.folderPath();
    return QDir::isAbsolutePath(folder) ? targetFolderOf(nativePath(folder)) : std::string();
}

void MailSizeArea::updateButton()
{
    const std::string folder = outputFolder();
    open_->setEnabled(!folder.empty() && platform::entryKind(folder, true) == platform::EntryKind::Folder);
}

void MailSizeArea::openOutputFolder()
{
    guarded([this] {
        // The folder may have come or gone since the last listing, so the disk is asked again
        // before opening.
        updateButton();
        if (!open_->isEnabled())
            return;  // gone since it was last looked at
        const std::string folder = outputFolder();
        if (opener_) {
            opener_(folder);
            return;
        }
        // The callback captures its own copy of the path, so it does not depend on this method's
        // local variable still existing.
        platform::openDocument(folder, this, [folder] {
            showOkBox(QMessageBox::Warning,
                      QStringLiteral("Der Ordner „%1“ kann nicht geöffnet werden: Es ist keine Dateiverwaltung "
                                     "eingerichtet, oder sie ließ sich nicht starten.")
                          .arg(pathFromNative(folder)));
        });
    });
}

}  // namespace fotoschlank

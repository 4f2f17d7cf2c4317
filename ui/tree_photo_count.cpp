/*
 * Sorts a tree's files into photos and others by name, and puts the totals into words for the
 * label. The listing is a plain blocking function; TreePhotoCount runs it on a pool thread and
 * emits the result on the application object's thread, if no later start or cancel has raised
 * generation_ meanwhile.
 */
#include "ui/tree_photo_count.h"

#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "listing/folder_tree.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

TreePhotos listTreePhotos(const std::string& nativeFolder)
{
    TreePhotos photos;
    for (const TreeFolder& folder : listFolderTree(nativeFolder)) {
        for (std::size_t k = 0; k < folder.files.size(); ++k) {
            const std::string& name = folder.files[k];
            const std::optional<PhotoFormat> format = photoFormatOfName(name);
            if (!format)
                continue;
            if (isJpegName(name))
                ++photos.jpegs;
            else
                countFurtherPhoto(photos.further, name);
            // fileSizes runs parallel to files, so k must index both. The flag follows the format
            // and the two counts follow isJpegName, so neither can be derived from the other.
            photos.files.push_back({folder.fileSizes[k], *format != PhotoFormat::Jpeg});
        }
    }
    return photos;
}

void TreePhotoCount::start(const std::string& nativeFolder)
{
    const int generation = ++generation_;
    QPointer<TreePhotoCount> self(this);
    QThreadPool::globalInstance()->start([self, generation, nativeFolder] {
        TreePhotos photos = listTreePhotos(nativeFolder);
        // Delivered through the application object, which outlives every
        // window; the window itself may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, photos = std::move(photos)] {
                if (self && self->generation_ == generation)
                    emit self->counted(photos);
            },
            Qt::QueuedConnection);
    });
}

QString treeCountLine(int jpegs, const FurtherPhotos& further)
{
    if (further.total() == 0)
        return QStringLiteral("(mit Unterordnern %1)").arg(jpegs);
    // The first arg fills %1 and the second the %2 left over: 236 and "4 HEIC" give "236 + 4
    // HEIC".
    return QStringLiteral("(mit Unterordnern %1 + %2)").arg(jpegs).arg(furtherPhotosText(further));
}

}  // namespace fotoschlank

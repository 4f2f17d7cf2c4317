/*
 * Walks the tree on a pool thread and queues the sum back to the application object's thread. Each
 * start or cancel raises generation_, and a result is emitted just when the number it carries is
 * still the current one.
 */
#include "ui/tree_jpeg_count.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "listing/folder_tree.h"
#include "runtime/jpeg_rule.h"
#include "runtime/photo_names.h"

namespace fotoschlank {

void TreeJpegCount::start(const std::string& nativeFolder)
{
    // If start makes this 1 and a cancel then makes it 2, the result carrying 1 is dropped; the
    // walk itself still runs to its end.
    const int generation = ++generation_;
    QPointer<TreeJpegCount> self(this);
    QThreadPool::globalInstance()->start([self, generation, nativeFolder] {
        int count = 0;
        for (const TreeFolder& folder : listFolderTree(nativeFolder)) {
            for (const std::string& name : folder.files)
                count += isPhotoName(name) ? 1 : 0;
        }
        // Delivered through the application object, which outlives every
        // window; the window itself may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, count] {
                // self is null once the object is destroyed, so it is tested before generation_ is
                // read.
                if (self && self->generation_ == generation)
                    emit self->counted(count);
            },
            Qt::QueuedConnection);
    });
}

QString treeJpegCountCaption(const QString& folderCaption, int treeCount)
{
    return folderCaption + QStringLiteral("\n(mit Unterordnern %1)").arg(treeCount);
}

}  // namespace fotoschlank

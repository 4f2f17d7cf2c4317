// Below the run's choices: how big the shown folder's photos are against an
// e-mail. Before a run their size now and the most the outputs can take at
// the size target, from the listing's sizes alone; after a run the outputs'
// real total and how many e-mails they take. Beside it "Ordner öffnen"
// shows the output folder in the file manager once it exists.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "engine/mail_fit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fotoschlank {

class ShellListView;
class TreePhotoCount;
struct TreePhotos;

class MailSizeArea : public QWidget {
    Q_OBJECT

public:
    // Follows the folder the view shows (however it was reached), the size
    // target's field and the subfolder box.
    MailSizeArea(ShellListView& view, QLineEdit& sizeTarget, QCheckBox& subfolders, QWidget* parent);

    QLabel* sizeLabel() const { return label_; }
    QPushButton* openButton() const { return open_; }

    // After a run: the outputs among `outputPaths` that exist, until another
    // folder is shown or the target or the box changes. With none the area
    // shows the photos as before a run.
    void showRunOutputs(const std::vector<std::string>& outputPaths);

    // What "Ordner öffnen" does with the output folder's native path: the
    // file manager; tests record it instead.
    using FolderOpener = std::function<void(const std::string& nativeFolder)>;
    void setFolderOpener(FolderOpener opener);

private:
    void folderFilled();
    void choicesChanged();
    void treeCounted(const TreePhotos& photos);
    void showPhotos();
    void showPhotosOf(const std::vector<PhotoFile>& photos);
    std::vector<PhotoFile> folderPhotos() const;
    std::string outputFolder() const;
    void updateButton();
    void openOutputFolder();

    ShellListView& view_;
    QLineEdit& sizeTarget_;
    QCheckBox& subfolders_;
    QLabel* label_;
    QPushButton* open_;
    TreePhotoCount* treeCount_;
    FolderOpener opener_;
    QString shownFolder_;
    bool showingOutputs_ = false;
    // The tree's photos once counted; kept while only the target changes.
    std::vector<PhotoFile> treePhotos_;
    bool treeKnown_ = false;
};

}  // namespace fotoschlank

// The main window: folder chooser and folder view on the right, the start
// and stop buttons, progress, status, JPEG count, the two number fields and
// the info button on the left. The batch run behind the start button runs
// inside its click handler; every handler is entered through the error-box
// guard.
#pragma once

#include <memory>

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace fotoschlank {

class BatchRun;
class RunEngine;
class Form1RunWindow;
class MailSizeArea;
class MetadataChoice;
class TreePhotoCount;
class ShellComboBox;
class ShellListView;
class TForm2;
class WrappingButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The info window that Button1 shows.
    void setInfoWindow(TForm2* form2);

    // Shows a folder in chooser and view and counts its JPEGs, as when the
    // user picks it in the chooser (a folder named on the command line or
    // dropped on the window).
    void chooseFolder(const QString& path);

    // The run with the window state Ordner, ZielOrdner and Stopp.
    BatchRun& run() { return *run_; }

    // The controls by their role, for the tests and the start-up; the window
    // owns them.
    QListWidget* jpegList() const { return ListBox1; }
    QFrame* rightPanel() const { return Panel1; }
    QFrame* leftPanel() const { return Panel3; }
    QFrame* chooserPanel() const { return Panel4; }
    ShellComboBox* folderChooser() const { return ShellComboBox1; }
    ShellListView* folderView() const { return ShellListView2; }
    QLabel* sizeTargetLabel() const { return Label3; }
    QLabel* pixelLimitLabel() const { return Label5; }
    WrappingButton* infoButton() const { return Button1; }
    QLabel* jpegCountLabel() const { return Label1; }
    QLabel* statusLabel() const { return Label4; }
    QPushButton* endButton() const { return Ende; }
    QPushButton* startButton() const { return BuSchreibeJPGinListbox; }
    QProgressBar* progressBar() const { return ProgressBar1; }
    QToolButton* stopButton() const { return SBuSTOP; }
    QLineEdit* pixelLimitEdit() const { return EditBildGroesse; }
    QLineEdit* sizeTargetEdit() const { return EditDateiGroesse; }
    QCheckBox* subfoldersBox() const { return subfoldersBox_; }
    QLabel* metadataLabel() const { return metadataLabel_; }
    MetadataChoice* metadataChoice() const { return metadataChoice_; }
    MailSizeArea* mailSizeArea() const { return mailSizeArea_; }

public slots:
    void EndeClick();
    void BuSchreibeJPGinListboxClick();
    void Button1Click();
    void ShellListView2DblClick();
    void SBuSTOPClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A folder, or a file for the folder it is in, dropped from a file
    // manager; refused during a run.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The run's view of the window reads and writes the controls directly.
    friend class Form1RunWindow;

    void createLeftPanel();
    void createRunChoices();
    void countTree();
    void createRightPanel();
    void setFocusOrder();
    void alignPanels();
    QSize smallestWholeSize() const;

    // Controls, in the window's own order.
    QListWidget* ListBox1 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel4 = nullptr;
    ShellComboBox* ShellComboBox1 = nullptr;
    ShellListView* ShellListView2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    WrappingButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Ende = nullptr;
    QPushButton* BuSchreibeJPGinListbox = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QToolButton* SBuSTOP = nullptr;
    QLineEdit* EditBildGroesse = nullptr;
    QLineEdit* EditDateiGroesse = nullptr;
    // Below the info button: the run's choices.
    QCheckBox* subfoldersBox_ = nullptr;
    QLabel* metadataLabel_ = nullptr;
    MetadataChoice* metadataChoice_ = nullptr;
    // Below the choices: the photos' size against an e-mail.
    MailSizeArea* mailSizeArea_ = nullptr;

    TreePhotoCount* treeCount_ = nullptr;
    std::unique_ptr<Form1RunWindow> runWindow_;
    // Before the run, which uses it: it goes after the run.
    std::unique_ptr<RunEngine> engine_;
    std::unique_ptr<BatchRun> run_;
    QPointer<TForm2> form2_;
};

}  // namespace fotoschlank

#include "ui/unit1.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QToolButton>

#include "listing/native_path.h"
#include "run/batch_run.h"
#include "ui/enter_presses_button.h"
#include "ui/error_box.h"
#include "ui/folder_choice.h"
#include "ui/form1_run_window.h"
#include "ui/mail_size_area.h"
#include "ui/message_boxes.h"
#include "ui/metadata_choice.h"
#include "ui/shell/jpeg_count.h"
#include "ui/shell/photo_count.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/stop_picture.h"
#include "ui/tree_photo_count.h"
#include "ui/unit2.h"
#include "ui/window_fonts.h"
#include "ui/window_placement.h"
#include "ui/wrapping_button.h"

namespace fotoschlank {

namespace {

const QColor clSilver(0xC0, 0xC0, 0xC0);
const QColor clMoneyGreen(0xC0, 0xDC, 0xC0);
constexpr int leftPanelWidth = 233;
constexpr int topPanelHeight = 40;
const QString jpegCountDesignCaption = QStringLiteral("Anzahl der JPG-Dateien:");

QFrame* makePanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

// A label of fixed size that paints its own background, text centred.
QLabel* makeColouredLabel(const QString& text, const QColor& colour, const QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
    label->setGeometry(geometry);
    return label;
}

QLabel* makeTextLabel(const QString& text, int left, int top, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* makeButton(const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(geometry);
    return button;
}

QLineEdit* makeEdit(const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setLayoutDirection(Qt::LeftToRight);
    // A folder dropped on a number field is meant for the window.
    edit->setAcceptDrops(false);
    edit->setGeometry(geometry);
    return edit;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fotoschlank Version 1.2"));
    setFont(windowFont());
    setAutoFillBackground(true);

    ListBox1 = new QListWidget(this);
    ListBox1->setGeometry(56, 271, 169, 74);
    ListBox1->setFocusPolicy(Qt::NoFocus);
    ListBox1->hide();

    createRightPanel();
    createLeftPanel();
    setFocusOrder();

    runWindow_ = std::make_unique<Form1RunWindow>(*this);
    engine_ = std::make_unique<RealRunEngine>();
    run_ = std::make_unique<BatchRun>(*runWindow_, *engine_);

    new EnterPressesButton({BuSchreibeJPGinListbox, Button1, Ende, mailSizeArea_->openButton()}, this);
    connect(BuSchreibeJPGinListbox, &QPushButton::clicked, this, &TForm1::BuSchreibeJPGinListboxClick);
    connect(SBuSTOP, &QToolButton::clicked, this, &TForm1::SBuSTOPClick);
    connect(Ende, &QPushButton::clicked, this, &TForm1::EndeClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ShellComboBox1, &ShellComboBox::change, this, &TForm1::ShellListView2DblClick);
    connect(ShellListView2, &ShellListView::dblClick, this, &TForm1::ShellListView2DblClick);
    // The box changes what a run takes: the count says so, once there is one.
    connect(subfoldersBox_, &QCheckBox::toggled, this, [this] {
        if (Label1->text() != jpegCountDesignCaption)
            ShellListView2DblClick();
    });
    connect(treeCount_, &TreePhotoCount::counted, this, [this](const TreePhotos& tree) {
        showPhotoCount(*Label1, countJpegItems(*ShellListView2), countFurtherPhotoItems(*ShellListView2),
                       treeCountLine(tree.jpegs, tree.further));
    });

    setMinimumSize(smallestWholeSize());
    // Client area 680 x 431 (outer 688 x 458 with a frame), grown by the run's
    // choices below the info button, at 952, 175 where the screen has room
    // for it, else moved and shrunk to lie on the screen.
    placeOnScreen(*this, {952, 175}, {680, std::max(431, minimumHeight())}, {688 - 680, 458 - 431});
    setAcceptDrops(true);
    alignPanels();
    ShellComboBox1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createRightPanel()
{
    Panel1 = makePanel(this);
    Panel4 = makePanel(Panel1);
    ShellComboBox1 = new ShellComboBox(Panel4);
    ShellComboBox1->setGeometry(8, 8, 425, 25);
    ShellListView2 = new ShellListView(Panel1);
    ShellComboBox1->setShellListView(ShellListView2);
}

void TForm1::createLeftPanel()
{
    Panel3 = makePanel(this);

    BuSchreibeJPGinListbox = makeButton(QStringLiteral("Erstelle komprimierte JPGs"), {8, 8, 177, 40}, Panel3);

    SBuSTOP = new QToolButton(Panel3);
    SBuSTOP->setGeometry(187, 8, stopPictureSize, stopPictureSize);
    SBuSTOP->setIcon(QIcon(stopPicture()));
    SBuSTOP->setIconSize(QSize(stopPictureSize, stopPictureSize));
    SBuSTOP->setFocusPolicy(Qt::NoFocus);
    SBuSTOP->hide();

    ProgressBar1 = new QProgressBar(Panel3);
    ProgressBar1->setGeometry(8, 56, 217, 40);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);

    Label4 = makeColouredLabel(QStringLiteral("Status"), clSilver, {8, 104, 217, 40}, Panel3);
    Ende = makeButton(QStringLiteral("Ende"), {8, 152, 220, 41}, Panel3);
    Label1 = makeColouredLabel(jpegCountDesignCaption, clMoneyGreen, {8, 205, 220, 31}, Panel3);
    Label5 = makeTextLabel(QStringLiteral("Pixel - Bildgröße "), 40, 245, Panel3);
    EditBildGroesse = makeEdit(QStringLiteral("1024"), {144, 240, 60, 24}, Panel3);
    Label3 = makeTextLabel(QStringLiteral("Zielgröße der Dateien (in kB)"), 40, 292, Panel3);
    EditDateiGroesse = makeEdit(QStringLiteral("200"), {144, 312, 60, 24}, Panel3);

    Button1 = new WrappingButton(
        QStringLiteral("Man kann keine Dateien auswählen. Alle JPG werden verkleinert. Weitere Infos  ..."), Panel3);
    Button1->setAutoDefault(false);
    Button1->setGeometry(8, 344, 217, 81);
    QFont bold(font());
    bold.setBold(true);
    Button1->setFont(bold);
    QPalette palette = Button1->palette();
    palette.setColor(QPalette::ButtonText, clMoneyGreen);
    Button1->setPalette(palette);

    createRunChoices();
}

// Beyond the original window: below the info button, which the window grows
// to hold. At their start values the run does what it always did.
void TForm1::createRunChoices()
{
    subfoldersBox_ = new QCheckBox(QStringLiteral("Unterordner einbeziehen"), Panel3);
    subfoldersBox_->setGeometry(8, 433, 217, 21);
    metadataChoice_ = new MetadataChoice(Panel3);
    metadataChoice_->setGeometry(80, 458, 145, 24);
    metadataLabel_ = new QLabel(QStringLiteral("Metadaten:"), Panel3);
    metadataLabel_->setBuddy(metadataChoice_);
    metadataLabel_->adjustSize();
    metadataLabel_->move(8, 458 + (24 - metadataLabel_->height()) / 2);
    treeCount_ = new TreePhotoCount(this);

    mailSizeArea_ = new MailSizeArea(*ShellListView2, *EditDateiGroesse, *subfoldersBox_, Panel3);
    mailSizeArea_->setGeometry(8, 488, 217, 48);
}

// With the box checked the count label also says how many files a run over
// the tree takes, counted in the background.
void TForm1::countTree()
{
    treeCount_->cancel();
    const QString path = ShellListView2->folderPath();
    if (!subfoldersBox_->isChecked() || !QDir::isAbsolutePath(path))
        return;
    treeCount_->start(nativePath(path));
}

void TForm1::setFocusOrder()
{
    QWidget::setTabOrder(ShellComboBox1, ShellListView2);
    QWidget::setTabOrder(ShellListView2, BuSchreibeJPGinListbox);
    QWidget::setTabOrder(BuSchreibeJPGinListbox, Button1);
    QWidget::setTabOrder(Button1, Ende);
    QWidget::setTabOrder(Ende, EditBildGroesse);
    QWidget::setTabOrder(EditBildGroesse, EditDateiGroesse);
    QWidget::setTabOrder(EditDateiGroesse, subfoldersBox_);
    QWidget::setTabOrder(subfoldersBox_, metadataChoice_);
    QWidget::setTabOrder(metadataChoice_, mailSizeArea_->openButton());
}

// Panel3 keeps its width on the left, Panel1 takes the rest; inside Panel1
// the chooser's panel keeps its height on top and the view fills the rest.
// Each panel's 1-pixel bevel stays visible around what it holds.
void TForm1::alignPanels()
{
    const int w = width();
    const int h = height();
    Panel3->setGeometry(0, 0, leftPanelWidth, h);
    Panel1->setGeometry(leftPanelWidth, 0, std::max(0, w - leftPanelWidth), h);
    const int inner = std::max(0, Panel1->width() - 2);
    Panel4->setGeometry(1, 1, inner, topPanelHeight);
    ShellListView2->setGeometry(1, 1 + topPanelHeight, inner, std::max(0, Panel1->height() - 2 - topPanelHeight));
}

// The left panel with every control whole and the margin below the last one
// that the layout gives it; beside it the chooser whole at its place and size,
// with its left margin on its right too, and the folder view with every
// column's caption.
QSize TForm1::smallestWholeSize() const
{
    QRect leftControls;
    for (const QWidget* control : Panel3->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        leftControls |= control->geometry();
    constexpr int bottomMargin = 6;
    const int panelFrames = 2 * Panel1->frameWidth();
    const QRect chooser = ShellComboBox1->geometry();
    const int chooserWidth = panelFrames + chooser.right() + 1 + chooser.left();
    const QHeaderView* header = ShellListView2->header();
    int captions = 0;
    for (int section = 0; section < header->count(); ++section)
        captions += header->sectionSizeHint(section);
    const int viewWidth = panelFrames + 2 * ShellListView2->frameWidth() + captions;
    const int viewHeight =
        topPanelHeight + panelFrames + 2 * ShellListView2->frameWidth() + header->sizeHint().height();
    return {leftPanelWidth + std::max(chooserWidth, viewWidth),
            std::max(leftControls.bottom() + 1 + bottomMargin, viewHeight)};
}

void TForm1::chooseFolder(const QString& path)
{
    ShellListView2->showFolder(path);
    ShellListView2DblClick();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (run_->running() || event->mimeData() == nullptr)
        return;
    // A local item that is no readable folder is taken too, to say why.
    const FolderChoice choice = folderFromDrop(*event->mimeData());
    if (!choice.folder.isEmpty() || !choice.problem.isEmpty())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (run_->running() || event->mimeData() == nullptr)
        return;
    const FolderChoice choice = folderFromDrop(*event->mimeData());
    if (choice.folder.isEmpty() && choice.problem.isEmpty())
        return;
    event->acceptProposedAction();
    guarded([this, &choice] {
        if (choice.problem.isEmpty())
            chooseFolder(choice.folder);
        else
            showOkBox(QMessageBox::Warning, choice.problem);
    });
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The focused control shows it from the start, not only after the first
    // Tab (showing the window clears what the constructor would set).
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignPanels();
}

void TForm1::setInfoWindow(TForm2* form2)
{
    form2_ = form2;
}

void TForm1::EndeClick()
{
    guarded([this] { close(); });
}

void TForm1::BuSchreibeJPGinListboxClick()
{
    const bool outer = !run_->running();
    guarded([this] { run_->BuSchreibeJPGinListboxClick(); });
    // What the run made, also after its error box or a stop.
    if (outer)
        mailSizeArea_->showRunOutputs(run_->outputPaths());
    // A close request during the run takes effect now that it has ended.
    if (outer && closeRequested())
        close();
}

void TForm1::Button1Click()
{
    guarded([this] {
        if (!form2_)
            return;
        form2_->show();
        form2_->raise();
        form2_->activateWindow();
    });
}

void TForm1::ShellListView2DblClick()
{
    guarded([this] {
        showPhotoCount(*Label1, countJpegItems(*ShellListView2), countFurtherPhotoItems(*ShellListView2));
        countTree();
    });
}

void TForm1::SBuSTOPClick()
{
    guarded([this] { run_->SBuSTOPClick(); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (run_->running()) {
        // The run goes on to its end; its boxes from now on return at once.
        setCloseRequested(true);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace fotoschlank

/*
 * Adapts the form's controls to the RunWindow interface, so that a run deals in standard strings,
 * numbers and enums instead of widgets. Paths and list names go through the native path
 * conversion, while captions, messages and field texts are converted as UTF-8. No value is cached
 * here: a getter reads its control at the moment of the call. As the calls touch widgets, they
 * belong on the GUI thread.
 */
#include "ui/form1_run_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QToolButton>

#include "listing/native_path.h"
#include "ui/message_boxes.h"
#include "ui/metadata_choice.h"
#include "ui/shell/shell_combo_box.h"
#include "ui/shell/shell_list_view.h"
#include "ui/unit1.h"

namespace fotoschlank {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

void Form1RunWindow::setStatusCaption(const std::string& caption)
{
    form_.Label4->setText(fromStd(caption));
}

void Form1RunWindow::setStatusColour(StatusColour colour)
{
    // Changes a copy of the label's own palette, so its other colour roles stay as they are. Any
    // colour but Red gives the application's button colour.
    QPalette palette = form_.Label4->palette();
    palette.setColor(QPalette::Window, colour == StatusColour::Red ? QColor(0xFF, 0x00, 0x00)
                                                                   : QApplication::palette().color(QPalette::Button));
    form_.Label4->setPalette(palette);
}

void Form1RunWindow::repaintStatus()
{
    // repaint() draws at once, where update() would wait for the event loop, which a busy run may
    // not reach for a while.
    form_.Label4->repaint();
}

void Form1RunWindow::setProgressPosition(int position)
{
    form_.ProgressBar1->setValue(position);
}

void Form1RunWindow::setStopVisible(bool visible)
{
    form_.SBuSTOP->setVisible(visible);
}

int Form1RunWindow::itemCount() const
{
    return form_.ShellListView2->itemCount();
}

std::string Form1RunWindow::itemPath(int k) const
{
    return form_.ShellListView2->nativeItemPath(k);
}

std::string Form1RunWindow::chosenFolderPath() const
{
    return form_.ShellComboBox1->nativePath();
}

void Form1RunWindow::processMessages()
{
    // Lets clicks and repaints through in the middle of a run. Handlers can therefore run while
    // the caller is still on the stack, and the controls may have changed when this returns.
    QCoreApplication::processEvents();
}

void Form1RunWindow::showMessage(const std::string& text)
{
    ShowMessage(fromStd(text));
}

bool Form1RunWindow::askWarning(const std::string& text)
{
    // The namespace is needed: the bare name would find this member, which takes no QString.
    return fotoschlank::askWarning(fromStd(text));
}

void Form1RunWindow::jpegListClear()
{
    form_.ListBox1->clear();
}

void Form1RunWindow::jpegListAdd(const std::string& name)
{
    form_.ListBox1->addItem(pathFromNative(name));
}

int Form1RunWindow::jpegListCount() const
{
    return form_.ListBox1->count();
}

std::string Form1RunWindow::jpegListItem(int k) const
{
    // item() gives null for a row outside the list, which becomes an empty string. The conversion
    // goes the opposite way to the one in jpegListAdd, so the two must be changed together.
    const QListWidgetItem* item = form_.ListBox1->item(k);
    return item ? nativePath(item->text()) : std::string();
}

FieldTexts Form1RunWindow::fieldTexts()
{
    // Read through guarded pointers: the window outlives every run, but a
    // dangling read must never be possible.
    QPointer<QLineEdit> pixel = form_.EditBildGroesse;
    QPointer<QLineEdit> size = form_.EditDateiGroesse;
    QPointer<MetadataChoice> metadata = form_.metadataChoice_;
    // The callables read their fields when called, not when built here, so an edit made in between
    // is seen. If a field is gone, the result is an empty text or MetadataMode::None.
    return FieldTexts{
        [pixel] { return pixel ? pixel->text().toStdString() : std::string(); },
        [size] { return size ? size->text().toStdString() : std::string(); },
        [metadata] { return metadata ? metadata->mode() : MetadataMode::None; },
    };
}

bool Form1RunWindow::subfoldersChosen()
{
    return form_.subfoldersBox_->isChecked();
}

}  // namespace fotoschlank

#include "ui/message_boxes.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

#include "ui/app_title.h"

namespace fotoschlank {

namespace {

bool closeRequested_ = false;

}  // namespace

CentredMessageBox::CentredMessageBox(Icon icon, const QString& title, const QString& text)
    : QMessageBox(icon, title, text)
{}

void CentredMessageBox::showEvent(QShowEvent* event)
{
    // The window manager writes the title in a larger bold font between the
    // title bar's buttons, while Qt sizes a box by its text and the title in
    // the text's font: with a short text the title was cut ("Foto...lank").
    // The button row, which spans the box, keeps room for the title.
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        QFont titleFont = font();
        titleFont.setBold(true);
        const int title = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 5 / 4;
        const int titleBarButtons = 6 * fontMetrics().height();
        const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
        buttons->setMinimumWidth(title + titleBarButtons - margins.left() - margins.right());
    }
    QMessageBox::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->geometry().center());
        move(frame.topLeft());
    }
}

void showOkBox(QMessageBox::Icon icon, const QString& text)
{
    if (closeRequested_)
        return;
    // No parent: centred on the screen, application modal.
    CentredMessageBox box(icon, applicationTitle(), text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void ShowMessage(const QString& text)
{
    showOkBox(QMessageBox::NoIcon, text);
}

bool askWarning(const QString& text)
{
    if (closeRequested_)
        return false;
    CentredMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"), text);
    QPushButton* ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    box.exec();
    return box.clickedButton() == ja;
}

void setCloseRequested(bool requested)
{
    closeRequested_ = requested;
}

bool closeRequested()
{
    return closeRequested_;
}

}  // namespace fotoschlank

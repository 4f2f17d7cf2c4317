// The program's own modal boxes, centred on the screen, disabling the main
// window while shown. After the main window was asked to close during a run,
// every box returns at once without being shown (a question then counts as
// "&Nein"), so that the run ends and the program with it.
#pragma once

#include <QMessageBox>
#include <QString>

namespace fotoschlank {

// A message box that places itself in the middle of the screen once its
// size is known, whatever window opened it.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(Icon icon, const QString& title, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
};

// Caption the application title, the icon, one button "OK"; not shown after
// a close request.
void showOkBox(QMessageBox::Icon icon, const QString& text);

// Caption the application title, no icon, one button "OK".
void ShowMessage(const QString& text);

// Caption "Warnung", warning icon, "&Ja" (default) and "&Nein" (Esc, close
// box). True only when "&Ja" closed it.
bool askWarning(const QString& text);

// Set by the main window when a close request arrives during a run.
void setCloseRequested(bool requested);
bool closeRequested();

}  // namespace fotoschlank

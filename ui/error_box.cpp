/*
 * Completes the message's punctuation and shows it in the shared OK box with the critical icon.
 */
#include "ui/error_box.h"

#include "ui/message_boxes.h"

namespace fotoschlank {

QString errorBoxText(const QString& message)
{
    // back() needs at least one character, hence the test for empty first. "Fehler" becomes
    // "Fehler.", but "Fehler!" stays, as "!" sorts before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message)
{
    showOkBox(QMessageBox::Critical, errorBoxText(message));
}

}  // namespace fotoschlank

#include "error_box.h"

#include <QPushButton>

#include "app_title.h"
#include "message_boxes.h"

namespace fotoschlank {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message)
{
    if (closeRequested())
        return;
    CentredMessageBox box(QMessageBox::Critical, applicationTitle(), errorBoxText(message));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace fotoschlank

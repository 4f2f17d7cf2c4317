// The error box that every handler's exceptions end in, and the guard that
// keeps exceptions from crossing Qt's event loop.
#pragma once

#include <exception>
#include <utility>

#include <QString>

#include "runtime/system_errors.h"

namespace fotoschlank {

// The text as the error box shows it: a full stop is added when the last
// character sorts after "." in character code order.
QString errorBoxText(const QString& message);

// Modal box: caption the application title, error icon, one button "OK".
void showErrorBox(const QString& message);

// Runs an event handler; an exception leaving it is shown in the error box
// (as the command-line tool reports it: userMessageOf) and the event loop
// goes on.
template <typename Handler>
void guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        showErrorBox(QString::fromStdString(userMessageOf(e)));
    } catch (...) {
        showErrorBox(QStringLiteral("Unbekannter Fehler"));
    }
}

}  // namespace fotoschlank

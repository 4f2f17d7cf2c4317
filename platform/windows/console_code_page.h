// The console's output code page, switched to UTF-8 while the tool runs and
// given back when it ends, normally or on a termination request.
#pragma once

namespace fotoschlank::platform::windows {

// Switches the console (if stdout or stderr is one) to UTF-8.
void useUtf8ConsoleCodePage();

// Gives the console its former code page back; does nothing when it was
// never switched.
void restoreConsoleCodePage() noexcept;

}  // namespace fotoschlank::platform::windows

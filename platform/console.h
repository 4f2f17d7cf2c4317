// The command-line tool's side of the system: its arguments, its standard
// streams, and the requests to end it (Ctrl+C and the like).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace fotoschlank::platform {

// The program's arguments after its own name, as UTF-8 (on POSIX systems
// the bytes as given; on Windows from the wide command line, so that every
// name arrives whatever the console's code page).
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Readies stdout and stderr for UTF-8 text and the report's own line ends
// ("\n"); on Windows a console's code page is UTF-8 while the tool runs
// (its own text reaches a console through console_text.h). Also lets writes to a closed pipe or beyond a
// file size limit fail as errors instead of ending the process.
void prepareStandardStreams();

// Lets a window program's short answers (help, version, a usage error)
// reach the console it was started from: on Windows a window program has
// none of its own, so it joins its starter's for the streams that are not
// redirected. Nothing to do on POSIX systems.
void reachStartingConsole();

// True when `stream` is a terminal (a console window on Windows).
bool isTerminal(std::FILE* stream);

// A request to end the tool, taken by a thread of its own: SIGINT, SIGTERM
// and SIGHUP on POSIX systems (status 128 + the signal, the cause "Signal
// N"); on Windows Ctrl+C and Ctrl+Break (130, as SIGINT), closing the console
// window (129, as SIGHUP), logging off and shutting down (143, as SIGTERM).
// `handler` runs on that thread and must not return; it is meant to end
// the process. When no thread can be had, the requests keep their default
// action.
using TerminationHandler = void (*)(int status, const std::string& cause);
void handleTerminationRequests(TerminationHandler handler);

}  // namespace fotoschlank::platform

#pragma once

#include <QProcessEnvironment>

// The environment the program was started with, and what the program changes of its own
// for the libraries it runs on. The change is made once, first thing in main, while the
// program has its one thread: setenv and getenv are not safe against each other, and the
// threads of Qt, GLib and D-Bus read the environment while they run, so it is never changed
// (nor put back) after that. The programs the wizard starts (xdg-open, and through it the
// browser and the mail program) get the environment as the user gave it instead.
namespace ravelkit::ProgramEnvironment {

// Keeps the environment as it is, then makes the program's own changes (on Linux:
// NO_AT_BRIDGE, see ProgramEnvironmentLinux.cpp). Called once, before the application
// object and any thread exist.
void Settle();

// The environment as the program found it, for the programs it starts.
QProcessEnvironment AsStarted();

// The program's own changes, one source file per platform; called by Settle alone.
void ChangeOwnEnvironment();

}  // namespace ravelkit::ProgramEnvironment

#pragma once

#include <QString>
#include <filesystem>

namespace ravelkit {

// A library of the program's own, loaded by its full path for the rest of the run. One
// source file per platform (ModuleLibraryWindows.cpp, ModuleLibraryPosix.cpp): on Windows
// the libraries it imports are looked for only beside it and in System32, never in the
// current folder or along PATH.
using ModuleFunction = void (*)();

// Loads the library at `file`, a full path, and gives the address of its exported function
// `name`; null, with `failure` saying why, when the library cannot be loaded or lacks the
// function. Every symbol the library uses is bound as it is loaded, so that one that is
// missing fails here and not later.
ModuleFunction LoadModuleFunction(const std::filesystem::path& file, const char* name, QString& failure);

}  // namespace ravelkit

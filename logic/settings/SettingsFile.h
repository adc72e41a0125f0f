#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "WizardSettings.h"

namespace ravelkit {

// The five-line file "ravelkit.ini" in the folder it is given: name,
// password, created flag, type index, e-mail address, each line ending in CR LF. The
// error texts carry the path as UTF-8.
class SettingsFile final {
public:
    static constexpr const char* FileName = "ravelkit.ini";

    explicit SettingsFile(std::filesystem::path directory);

    std::filesystem::path Path() const;

    // Fills `settings` from the file, after removing what a save that never finished left
    // beside it (RemoveLeftoverTemporaryFiles). Without a file it sets the defaults
    // ("", "", no account, -1, "") and returns false; with one it takes the lines in order
    // (the third gives an account only when it is exactly "1") and returns true. Throws SettingsFileError "Cannot open
    // file <path>" when the file cannot be read, is not a regular file or is larger than 64 KiB, and
    // "'<text>' is not a valid integer value" when line 4 is not an integer (<text> is
    // the line's start when it is long); the fields taken before the failure keep their
    // new values.
    bool Load(WizardSettings& settings);

    // Replaces the file atomically with the five lines of `settings`, readable and
    // writable by the owner only; a file the user may write in a folder the user may not
    // is written in place. Throws SettingsFileError "Cannot create file <path>".
    // The third line is "1" for an account; without one it is written as the file had it
    // ("0" where there was no file). After a failed Load, lines that could not be taken
    // are written back as the file held them (or the file is left alone when it could not
    // be read at all), until AccountRecorded() says that the record is whole again.
    void Save(const WizardSettings& settings);

    // A new account has been recorded in memory: all five values are now the ones to keep.
    void AccountRecorded();

private:
    std::filesystem::path m_directory;
    // The third line as the file had it: empty before a load, "0" where there was no file.
    std::string m_createdLine;
    // Raw lines 4 and 5 of a file whose load failed at line 4; empty when nothing is kept.
    std::vector<std::string> m_untakenLines;
    bool m_unreadable = false;
};

// Cuts text into lines: a line ends at CR, LF or CR LF; a NUL ends the text; a last
// line without a break counts; a break at the very end starts no further line.
std::vector<std::string> SplitSettingsLines(std::string_view text);

// Joins lines, each followed by CR LF.
std::string JoinSettingsLines(const std::vector<std::string>& lines);

// An optional minus sign and decimal digits within the signed 32-bit range; anything
// else throws SettingsFileError "'<text>' is not a valid integer value", quoting at most
// the first 40 bytes of a longer text, followed by "...".
std::int32_t StrToInt(const std::string& text);

}  // namespace ravelkit

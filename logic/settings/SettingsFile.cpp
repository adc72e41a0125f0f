#include "SettingsFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "NativePaths.h"
#include "OwnerOnlyFile.h"
#include "SettingsFileError.h"

namespace ravelkit {

namespace {

constexpr std::size_t LineCount = 5;
constexpr std::size_t TypeIndexLine = 4;
// The third line of a file that holds an account.
constexpr const char* CreatedLine = "1";
// Five short lines never come near this; anything larger is not the wizard's file.
constexpr qint64 MaxFileBytes = qint64{64} * 1024;
// The most of a bad line that an error box quotes, in bytes.
constexpr std::size_t MaxQuotedBytes = 40;

[[noreturn]] void ThrowCannotOpen(const std::filesystem::path& path) {
    throw SettingsFileError("Cannot open file " + PathForMessage(path));
}

[[noreturn]] void ThrowCannotCreate(const std::filesystem::path& path) {
    throw SettingsFileError("Cannot create file " + PathForMessage(path));
}

// The start of a line for an error box: a line of a damaged or hostile file may be long.
// The cut moves back over UTF-8 continuation bytes, at most the three that one character
// has, so that no character is split.
std::string QuotedPart(const std::string& text) {
    if (text.size() <= MaxQuotedBytes) {
        return text;
    }
    constexpr std::size_t MaxContinuationBytes = 3;
    std::size_t end = MaxQuotedBytes;
    while (end > MaxQuotedBytes - MaxContinuationBytes && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return text.substr(0, end) + "...";
}

[[noreturn]] void ThrowNotAnInteger(const std::string& text) {
    throw SettingsFileError("'" + QuotedPart(text) + "' is not a valid integer value");
}

// The whole file as bytes, or nothing when no file is there. Only a regular file (or a
// link to one) is read, and only up to a size the wizard's file never reaches: anything
// else at the path cannot be opened. A folder, a device, or a FIFO (whose opening would
// wait for a writer and hold the start for ever) is not read at all.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    QFile file(ToQString(path));
    const QFileInfo info(file.fileName());
    if (!info.exists()) {
        return std::nullopt;
    }
    if (!info.isFile() || info.size() > MaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        ThrowCannotOpen(path);
    }
    // A file that grew since it was looked at is read no further than the limit allows.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxFileBytes) {
        ThrowCannotOpen(path);
    }
    return bytes.toStdString();
}

}  // namespace

SettingsFile::SettingsFile(std::filesystem::path directory) : m_directory(std::move(directory)) {}

std::filesystem::path SettingsFile::Path() const {
    return m_directory / FileName;
}

bool SettingsFile::Load(WizardSettings& settings) {
    m_untakenLines.clear();
    m_unreadable = false;
    const std::filesystem::path path = Path();
    RemoveLeftoverTemporaryFiles(path);
    std::optional<std::string> text;
    try {
        text = ReadWholeFile(path);
    } catch (const SettingsFileError&) {
        m_unreadable = true;  // keep whatever the file holds until a new account replaces it
        throw;
    }
    if (!text) {
        settings.AccountName.clear();
        settings.Password.clear();
        settings.AccountCreated = false;
        m_createdLine = "0";
        settings.AccountTypeIndex = -1;
        settings.EmailAddress.clear();
        return false;
    }
    const std::vector<std::string> lines = SplitSettingsLines(*text);
    const std::size_t n = lines.size();
    if (n >= 1) {
        settings.AccountName = lines[0];
    }
    if (n >= 2) {
        settings.Password = lines[1];
    }
    if (n >= 3) {
        m_createdLine = lines[2];
        settings.AccountCreated = m_createdLine == CreatedLine;
    }
    if (n >= TypeIndexLine) {
        try {
            settings.AccountTypeIndex = StrToInt(lines[TypeIndexLine - 1]);
        } catch (const SettingsFileError&) {
            // Lines 4 and 5 were not taken: a save writes them back as the file held them.
            const std::size_t kept = std::min(n, LineCount);
            m_untakenLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(TypeIndexLine - 1),
                                  lines.begin() + static_cast<std::ptrdiff_t>(kept));
            throw;
        }
    }
    if (n >= 5) {
        settings.EmailAddress = lines[4];
    }
    return true;
}

void SettingsFile::Save(const WizardSettings& settings) {
    if (m_unreadable) {
        return;  // the values the file holds were never read, so they must not be overwritten
    }
    std::vector<std::string> lines{settings.AccountName, settings.Password,
                                   settings.AccountCreated ? std::string(CreatedLine) : m_createdLine,
                                   std::to_string(settings.AccountTypeIndex), settings.EmailAddress};
    for (std::size_t i = 0; i < m_untakenLines.size(); ++i) {
        lines[TypeIndexLine - 1 + i] = m_untakenLines[i];
    }
    if (!ReplaceOwnerOnlyFile(Path(), JoinSettingsLines(lines))) {
        ThrowCannotCreate(Path());
    }
}

void SettingsFile::AccountRecorded() {
    m_untakenLines.clear();
    m_unreadable = false;
}

std::vector<std::string> SplitSettingsLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> lines;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            continue;
        }
        lines.emplace_back(text.substr(lineStart, i - lineStart));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;  // CR LF is one line break
        }
        lineStart = i + 1;
    }
    if (lineStart < text.size()) {
        lines.emplace_back(text.substr(lineStart));
    }
    return lines;
}

std::string JoinSettingsLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::int32_t StrToInt(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t firstDigit = negative ? 1 : 0;
    if (text.size() == firstDigit) {
        ThrowNotAnInteger(text);
    }
    // A negative value may reach one past the largest positive one (-2147483648).
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (std::size_t i = firstDigit; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            ThrowNotAnInteger(text);
        }
        value = value * 10 + (text[i] - '0');
        if (value > limit) {
            ThrowNotAnInteger(text);
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace ravelkit

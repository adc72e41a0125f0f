// Any bytes as the settings file: reading never crashes or hangs, the line rules and
// the integer conversion hold, a failed load followed by a save keeps every line the
// file held, and a save followed by a load gives every value back.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileContents.h"
#include "FuzzCheck.h"
#include "TemporaryFolder.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileError.h"
#include "settings/WizardSettings.h"

namespace ravelkit {
namespace {

// One folder for the whole run (under TMPDIR), removed when the process ends.
class ScratchDirectory final {
public:
    ScratchDirectory() {
        std::filesystem::create_directory(AnyFileFolder());
        std::filesystem::create_directory(RoundTripFolder());
    }

    std::filesystem::path AnyFileFolder() const { return m_folder.Path() / "any"; }
    std::filesystem::path RoundTripFolder() const { return m_folder.Path() / "round-trip"; }

private:
    testing::TemporaryFolder m_folder{"ravelkit-settings-fuzz"};
};

const ScratchDirectory& Scratch() {
    static const ScratchDirectory scratch;
    return scratch;
}

// The line rules written out a second way: every line break (CR LF, CR or LF) becomes
// LF, then the text is cut at each LF; text after the last break is a line of its own.
std::vector<std::string> ExpectedLines(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string unified;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\r\n") {
            continue;  // the LF that follows stands for both
        }
        unified += text[i] == '\r' ? '\n' : text[i];
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = unified.find('\n'); end != std::string::npos; end = unified.find('\n', start)) {
        lines.push_back(unified.substr(start, end - start));
        start = end + 1;
    }
    if (start < unified.size()) {
        lines.push_back(unified.substr(start));
    }
    return lines;
}

// The decimal form that a valid integer text prints back as, or nothing when the text
// is not an optional minus sign and digits within the signed 32-bit range.
std::optional<std::string> CanonicalInteger(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view digits = text.substr(negative ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    digits = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const std::string_view largest = negative ? "2147483648" : "2147483647";
    if (digits.size() > largest.size() || (digits.size() == largest.size() && digits > largest)) {
        return std::nullopt;
    }
    return (negative && digits != "0" ? "-" : "") + std::string(digits);
}

void CheckLineRules(std::string_view text) {
    const std::vector<std::string> lines = SplitSettingsLines(text);
    Require(lines == ExpectedLines(text), "SplitSettingsLines breaks the line rules");
    for (const std::string& line : lines) {
        Require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                "a line holds a line break or NUL");
    }
    Require(SplitSettingsLines(JoinSettingsLines(lines)) == lines, "joined lines do not split back");
}

void CheckIntegerConversion(const std::string& text) {
    const std::optional<std::string> canonical = CanonicalInteger(text);
    try {
        const std::int32_t value = StrToInt(text);
        Require(canonical.has_value(), "StrToInt accepts a text that is not an integer");
        Require(std::to_string(value) == *canonical, "StrToInt gives a different value");
    } catch (const SettingsFileError& error) {
        Require(!canonical.has_value(), "StrToInt rejects an integer");
        // A text of more than 40 bytes is quoted by a start of 37 to 40 bytes, followed by
        // "...", that ends before a character, not inside one (unless the bytes are no
        // UTF-8: a character has at most three bytes after its first).
        std::string quoted = text;
        if (text.size() > 40) {
            const std::string_view shown(error.what());
            // what() is a C string: a NUL within the quoted start ends it there.
            const std::size_t nul = text.find('\0');
            if (nul < 40 && shown == "'" + text.substr(0, nul)) {
                return;
            }
            constexpr std::string_view ending = "...' is not a valid integer value";
            Require(shown.ends_with(ending), "StrToInt's error text");
            const std::size_t length = shown.size() - ending.size();
            Require(length >= 1 + 36 && length <= 1 + 40,
                    "StrToInt's error text quotes a long text at the wrong length");
            quoted = text.substr(0, length - 1);
            Require(quoted.size() == 37 || (static_cast<unsigned char>(text[quoted.size()]) & 0xC0U) != 0x80U,
                    "StrToInt's error text cuts a character");
            quoted += "...";
        }
        // what() is a C string: a text holding NUL shows only up to it.
        const std::string message = "'" + quoted + "' is not a valid integer value";
        Require(std::string_view(error.what()) == std::string_view(message).substr(0, message.find('\0')),
                "StrToInt's error text");
    }
}

// Loads the bytes as a settings file. Only line 4 may fail (the file is readable);
// then lines 1 to 3 are taken, and a save writes back every line the file held.
void CheckLoadOfAnyFile(std::string_view bytes) {
    const std::filesystem::path folder = Scratch().AnyFileFolder();
    testing::WriteWholeFile(folder / SettingsFile::FileName, bytes);
    const std::vector<std::string> lines = ExpectedLines(bytes);
    const std::size_t n = lines.size();
    const auto lineOr = [&lines](std::size_t index, const std::string& fallback) {
        return index < lines.size() ? lines[index] : fallback;
    };

    SettingsFile file(folder);
    WizardSettings loaded;
    try {
        Require(file.Load(loaded), "Load of an existing file says there is none");
    } catch (const SettingsFileError&) {
        Require(n >= 4 && !CanonicalInteger(lines[3]), "Load fails on a readable file with a valid line 4");
        Require(
            loaded.AccountName == lines[0] && loaded.Password == lines[1] && loaded.AccountCreated == (lines[2] == "1"),
            "a failed Load has not taken lines 1 to 3");
        Require(loaded.AccountTypeIndex == 0 && loaded.EmailAddress.empty(), "a failed Load took lines 4 or 5");
        file.Save(loaded);
        const std::vector<std::string> saved = ExpectedLines(testing::ReadWholeFile(folder / SettingsFile::FileName));
        Require(saved.size() == 5, "a save after a failed Load does not write five lines");
        for (std::size_t i = 0; i < std::min<std::size_t>(n, 5); ++i) {
            Require(saved[i] == lines[i], "a save after a failed Load loses a line of the file");
        }
        return;
    }
    const WizardSettings expected{lineOr(0, ""), lineOr(1, ""), lineOr(2, "") == "1", n >= 4 ? StrToInt(lines[3]) : 0,
                                  lineOr(4, "")};
    Require(loaded == expected, "Load takes other values than the file's lines");
    // The created flag goes back as the file had it, whatever its text.
    file.Save(loaded);
    const std::vector<std::string> saved = ExpectedLines(testing::ReadWholeFile(folder / SettingsFile::FileName));
    Require(saved.size() == 5 && saved[2] == lineOr(2, ""), "a save after a Load changes the created flag's line");
}

std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    return text;
}

void CheckSaveThenLoad(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    WizardSettings values;
    values.AccountName = WithoutLineBreaks(provider.ConsumeRandomLengthString(256));
    values.Password = WithoutLineBreaks(provider.ConsumeRandomLengthString(256));
    values.AccountCreated = provider.ConsumeBool();
    values.AccountTypeIndex = provider.ConsumeIntegral<std::int32_t>();
    values.EmailAddress = WithoutLineBreaks(provider.ConsumeRemainingBytesAsString());

    const std::filesystem::path folder = Scratch().RoundTripFolder();
    SettingsFile(folder).Save(values);
    // A file that was never loaded has no flag text to keep: "1" for an account, else empty.
    const std::string created = values.AccountCreated ? "1" : "";
    const std::string expectedBytes = values.AccountName + "\r\n" + values.Password + "\r\n" + created + "\r\n" +
                                      std::to_string(values.AccountTypeIndex) + "\r\n" + values.EmailAddress + "\r\n";
    Require(testing::ReadWholeFile(folder / SettingsFile::FileName) == expectedBytes,
            "Save writes other bytes than five lines");

    WizardSettings loaded{"?", "?", !values.AccountCreated, 7, "?"};
    Require(SettingsFile(folder).Load(loaded), "Load does not find the file just saved");
    Require(loaded == values, "a value does not come back from a save and a load");
}

}  // namespace
}  // namespace ravelkit

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ravelkit;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckLineRules(bytes);
    CheckIntegerConversion(bytes);
    for (const std::string& line : SplitSettingsLines(bytes)) {
        CheckIntegerConversion(line);
    }
    CheckLoadOfAnyFile(bytes);
    CheckSaveThenLoad(data, size);
    return 0;
}

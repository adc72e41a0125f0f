#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <limits>
#include <set>
#include <string>

#include <QDir>
#include <QString>

#include "FileContents.h"
#include "TemporaryFolder.h"
#include "settings/AccountStore.h"
#include "settings/NativePaths.h"
#include "settings/SettingsFileError.h"

#ifndef Q_OS_WIN
#include "OrdinaryUser.h"
#endif

namespace ravelkit {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

// A record different from every file below, so that a field the file does not set shows.
const WizardSettings Previous{"prev-name", "prev-pass", true, 3, "prev@example.com"};

// A fresh directory per test, removed afterwards.
class SettingsFileTest : public ::testing::Test {
protected:
    fs::path FilePath() const { return m_directory / SettingsFile::FileName; }

    void WriteFile(const std::string& bytes) const { ravelkit::testing::WriteWholeFile(FilePath(), bytes); }

    std::string ReadFile() const { return ravelkit::testing::ReadWholeFile(FilePath()); }

    // Names in the directory, to see that no temporary file was left behind.
    std::set<std::string> Entries() const { return ravelkit::testing::FolderEntries(m_directory); }

#ifndef Q_OS_WIN
    unsigned FileMode() const {
        struct stat status {};
        EXPECT_EQ(::stat(FilePath().c_str(), &status), 0);
        return status.st_mode & 07777;
    }
#endif

    ravelkit::testing::TemporaryFolder m_folder{"ravelkit-settings"};
    fs::path m_directory = m_folder.Path();
};

// Runs `action` and returns the SettingsFileError text it threw, or a note when it threw none.
template <typename Action>
std::string ErrorText(Action action) {
    try {
        action();
    } catch (const SettingsFileError& error) {
        return error.what();
    }
    return "<no SettingsFileError>";
}

// ---- Reading ----

struct ReadCase {
    std::string name;
    std::string bytes;
    WizardSettings expected;
};

class SettingsFileReadTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsFileReadTest, TakesTheLinesInOrder) {
    WriteFile(GetParam().bytes);
    WizardSettings settings = Previous;
    EXPECT_TRUE(SettingsFile(m_directory).Load(settings));
    EXPECT_EQ(settings, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    LineRules, SettingsFileReadTest,
    ::testing::Values(
        ReadCase{"CrLf", "jo\r\npw\r\n1\r\n2\r\njo@example.com\r\n", {"jo", "pw", true, 2, "jo@example.com"}},
        ReadCase{"LfOnly", "jo\npw\n1\n2\njo@example.com\n", {"jo", "pw", true, 2, "jo@example.com"}},
        ReadCase{"CrOnly", "jo\rpw\r1\r2\rjo@example.com\r", {"jo", "pw", true, 2, "jo@example.com"}},
        ReadCase{"MixedBreaks", "jo\rpw\n1\r\n2\njo@example.com", {"jo", "pw", true, 2, "jo@example.com"}},
        ReadCase{"LfCrIsTwoBreaks", "jo\n\rpw\r\n1\r\n2\r\n", {"jo", "", false, 1, "2"}},
        ReadCase{"CrCrIsTwoBreaks", "jo\r\rpw\r\n1\r\n2\r\n", {"jo", "", false, 1, "2"}},
        ReadCase{"NoFinalBreak", "jo\r\npw\r\n1\r\n2\r\njo@example.com", {"jo", "pw", true, 2, "jo@example.com"}},
        ReadCase{"FinalBreakStartsNoLine", "jo\r\npw\r\n1\r\n2\r\n", {"jo", "pw", true, 2, Previous.EmailAddress}},
        ReadCase{"NulEndsTheText",
                 std::string("jo\r\npw\0\r\n1\r\n2\r\nx\r\n", 18),
                 {"jo", "pw", Previous.AccountCreated, Previous.AccountTypeIndex, Previous.EmailAddress}},
        ReadCase{"NulAfterABreakStartsNoLine",
                 std::string("jo\r\n\0pw\r\n", 9),
                 {"jo", Previous.Password, Previous.AccountCreated, Previous.AccountTypeIndex, Previous.EmailAddress}},
        ReadCase{"BlankLines", "\r\n\r\n\r\n-1\r\n\r\n", {"", "", false, -1, ""}},
        ReadCase{
            "ThreeLines", "jo\r\npw\r\n1\r\n", {"jo", "pw", true, Previous.AccountTypeIndex, Previous.EmailAddress}},
        ReadCase{"OneLineWithoutBreak",
                 "jo",
                 {"jo", Previous.Password, Previous.AccountCreated, Previous.AccountTypeIndex, Previous.EmailAddress}},
        ReadCase{"LinesAfterTheFifthIgnored",
                 "jo\r\npw\r\n1\r\n4\r\njo@example.com\r\nnot a number\r\nseven\r\n",
                 {"jo", "pw", true, 4, "jo@example.com"}},
        ReadCase{"ValuesAreNotTrimmed",
                 " jo \r\n\tpw x\r\n1 \r\n0\r\n jo@example.com\t\r\n",
                 {" jo ", "\tpw x", false, 0, " jo@example.com\t"}},
        ReadCase{"EmptyFileSetsNothing", "", Previous}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(SettingsFileTest, EmptyFileAtStartUpLeavesTypeIndexAtZero) {
    WriteFile("");
    WizardSettings settings;
    EXPECT_TRUE(SettingsFile(m_directory).Load(settings));
    EXPECT_EQ(settings, WizardSettings{});
    EXPECT_EQ(settings.AccountTypeIndex, 0);
}

TEST_F(SettingsFileTest, WithoutFileSetsDefaultsAndCreatesNothing) {
    WizardSettings settings = Previous;
    EXPECT_FALSE(SettingsFile(m_directory).Load(settings));
    EXPECT_EQ(settings, (WizardSettings{"", "", false, -1, ""}));
    EXPECT_TRUE(Entries().empty());
}

// Only the exact text "1" is an account; any other third line is none, and a save writes
// it back as the file had it.
TEST_F(SettingsFileTest, OnlyTheExactTextOneIsTheCreatedFlag) {
    for (const std::string flag : {"1 ", "01", " 1", "yes", "", "0", "1"}) {
        const std::string bytes = "jo\r\npw\r\n" + flag + "\r\n0\r\n\r\n";
        WriteFile(bytes);
        SettingsFile file(m_directory);
        WizardSettings settings;
        file.Load(settings);
        EXPECT_EQ(settings.AccountCreated, flag == "1") << "flag '" << flag << "'";
        file.Save(settings);
        EXPECT_EQ(ReadFile(), bytes) << "flag '" << flag << "'";
    }
}

// A file of two lines leaves the flag as it was before any load, which a save writes as an
// empty line.
TEST_F(SettingsFileTest, MissingFlagLineIsSavedEmpty) {
    WriteFile("jo\r\npw\r\n");
    SettingsFile file(m_directory);
    WizardSettings settings;
    file.Load(settings);
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "jo\r\npw\r\n\r\n0\r\n\r\n");
}

// ---- Writing ----

TEST_F(SettingsFileTest, SaveAfterLoadWithoutFileWritesTheDefaults) {
    SettingsFile file(m_directory);
    WizardSettings settings;
    file.Load(settings);
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "\r\n\r\n0\r\n-1\r\n\r\n");
}

TEST_F(SettingsFileTest, SaveReplacesTheWholeFileWithFiveCrLfLines) {
    WriteFile("an older and much longer file\r\nwith more\r\nlines\r\n9\r\nthan\r\nfive\r\n");
    SettingsFile(m_directory).Save({"Abc_9", "secret", true, 4, "jo@example.com"});
    EXPECT_EQ(ReadFile(), "Abc_9\r\nsecret\r\n1\r\n4\r\njo@example.com\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{SettingsFile::FileName});
}

struct RoundTripCase {
    std::string name;
    WizardSettings settings;
    std::string typeIndexLine;
};

class SettingsFileRoundTripTest : public SettingsFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(SettingsFileRoundTripTest, SaveThenLoadGivesEveryValueBack) {
    const RoundTripCase& c = GetParam();
    SettingsFile(m_directory).Save(c.settings);
    EXPECT_EQ(SplitSettingsLines(ReadFile()).at(3), c.typeIndexLine);
    WizardSettings loaded = Previous;
    EXPECT_TRUE(SettingsFile(m_directory).Load(loaded));
    EXPECT_EQ(loaded, c.settings);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsFileRoundTripTest,
    ::testing::Values(RoundTripCase{"Ordinary", {"Abc_9", "secret", true, 2, "jo@example.com"}, "2"},
                      RoundTripCase{"AllEmptyAndNoType", {"", "", false, -1, ""}, "-1"},
                      RoundTripCase{"TypeZero", {"jo", "pw", false, 0, "x@y.z"}, "0"},
                      RoundTripCase{"BlanksAndTabs", {" a b ", "\t", false, 1, " \t "}, "1"},
                      RoundTripCase{"EightBitBytes", {"\xE4\xF6\xFC", "\xFF\x80", false, 3, "j\xF8@example.com"}, "3"},
                      RoundTripCase{"ControlAndPunctuationBytes", {"a=b;c", "[x]\x01\x1F", false, 4, "%20&#"}, "4"},
                      RoundTripCase{"LowestIndex", {"jo", "pw", true, Int32Min, "m"}, "-2147483648"},
                      RoundTripCase{"HighestIndex", {"jo", "pw", true, Int32Max, "m"}, "2147483647"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Windows has no owner-only mode bits (owner_only_windows_test.cpp checks the file's
// access list there), and no file size limit to make a write fail part way: these
// checks are POSIX-only.
#ifndef Q_OS_WIN
TEST_F(SettingsFileTest, NewFileIsForItsOwnerOnly) {
    const mode_t previousMask = ::umask(0);
    SettingsFile(m_directory).Save(Previous);
    ::umask(previousMask);
    EXPECT_EQ(FileMode(), 0600u);
}

class SettingsFileReplacedModeTest : public SettingsFileTest, public ::testing::WithParamInterface<fs::perms> {};

TEST_P(SettingsFileReplacedModeTest, ReplacedFileIsForItsOwnerOnly) {
    WriteFile("old\r\n");
    fs::permissions(FilePath(), GetParam());
    SettingsFile(m_directory).Save(Previous);
    EXPECT_EQ(FileMode(), 0600u);
    EXPECT_EQ(ReadFile(), JoinSettingsLines({"prev-name", "prev-pass", "1", "3", "prev@example.com"}));
}

INSTANTIATE_TEST_SUITE_P(EarlierModes, SettingsFileReplacedModeTest,
                         ::testing::Values(fs::perms(0644), fs::perms::all, fs::perms(0400)),
                         [](const ::testing::TestParamInfo<fs::perms>& info) {
                             return "Mode" + std::to_string(static_cast<unsigned>(info.param));
                         });

// A write that fails part way (the file size limit hit after a few bytes, as on a full
// disk) must leave the old file whole and no temporary file behind.
TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string oldBytes = "old-name\r\nold-pass\r\n1\r\n2\r\nold@example.com\r\n";
    WriteFile(oldBytes);
    const std::string expectedError = "Cannot create file " + FilePath().string();
    const WizardSettings longer{std::string(4000, 'n'), "pw", true, 0, "jo@example.com"};

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit tiny{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        const std::string error = ErrorText([&] { SettingsFile(m_directory).Save(longer); });
        ::_exit(error == expectedError ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail with \"" << expectedError << "\"";
    EXPECT_EQ(ReadFile(), oldBytes);
    EXPECT_EQ(Entries(), std::set<std::string>{SettingsFile::FileName});
}
#endif

// ---- A folder the user cannot write ----

// Made by acting as an ordinary user in a folder of root's: POSIX-only.
#ifndef Q_OS_WIN
using ravelkit::testing::OrdinaryUser;

// As an ordinary user (root writes every folder), in a folder of root's that the user
// may read but not write.
class SettingsFileReadOnlyFolderTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        const auto user = OrdinaryUser::Find();
        if (!user) {
            GTEST_SKIP() << "running as root, and there is no user \"nobody\" to act as";
        }
        m_user = *user;
        fs::permissions(m_directory, fs::perms(0755));
    }

    void TearDown() override {
        fs::permissions(m_directory, fs::perms::owner_all);
        SettingsFileTest::TearDown();
    }

    void ForbidWriting() const { fs::permissions(m_directory, fs::perms(0555)); }

    OrdinaryUser m_user;
};

// A portable copy whose folder is read-only but whose file is the user's: the account is
// written into that file rather than refused.
TEST_F(SettingsFileReadOnlyFolderTest, WritableFileIsWrittenInPlace) {
    WriteFile("old\r\n");
    m_user.Own(FilePath());
    ForbidWriting();
    const std::string saved = m_user.Run([&] {
        SettingsFile(m_directory).Save({"Abc_9", "secret", true, 2, "jo@example.com"});
        return std::string("saved");
    });
    EXPECT_EQ(saved, "saved");
    EXPECT_EQ(ReadFile(), "Abc_9\r\nsecret\r\n1\r\n2\r\njo@example.com\r\n");
    EXPECT_EQ(FileMode(), 0600u);
    EXPECT_EQ(Entries(), std::set<std::string>{SettingsFile::FileName});
}

TEST_F(SettingsFileReadOnlyFolderTest, NewFileThrowsCannotCreate) {
    ForbidWriting();
    const std::string error = m_user.Run([&] { return ErrorText([&] { SettingsFile(m_directory).Save(Previous); }); });
    EXPECT_EQ(error, "Cannot create file " + FilePath().string());
    EXPECT_TRUE(Entries().empty());
}
#endif

// ---- Paths outside ASCII ----

// A folder named in several scripts, as a user's own folder may be: the file is found
// there, and the error text carries the path as the window reads it (UTF-8).
TEST_F(SettingsFileTest, FolderNamedOutsideAsciiWorks) {
    const QString name = QStringLiteral(u"Bj\u00F6rk-\u65E5\u672C-\u0391\u03A9");
    const fs::path folder = m_directory / FromQString(name);
    fs::create_directory(folder);
    SettingsFile(folder).Save({"Abc_9", "secret", true, 2, "jo@example.com"});
    WizardSettings loaded;
    EXPECT_TRUE(SettingsFile(folder).Load(loaded));
    EXPECT_EQ(loaded, (WizardSettings{"Abc_9", "secret", true, 2, "jo@example.com"}));

    const SettingsFile missing(folder / "missing");
    const QString shown = QString::fromStdString(ErrorText([&] { SettingsFile(missing).Save(Previous); }));
    const QString expected = QStringLiteral("Cannot create file ") + QString::fromStdString(m_directory.string()) +
                             QDir::separator() + name + QDir::separator() + QStringLiteral("missing") +
                             QDir::separator() + QStringLiteral("ravelkit.ini");
    EXPECT_EQ(shown.toStdString(), expected.toStdString());
}

// The error text names the file as the platform writes paths (backslashes on Windows),
// also when the folder comes in Qt's form, with forward slashes, as QStandardPaths gives
// the per-user folder.
TEST_F(SettingsFileTest, ErrorTextNamesThePathInThePlatformsOwnForm) {
    const fs::path missing = m_directory / "missing";
    const fs::path inQtForm = FromQString(QDir::fromNativeSeparators(ToQString(missing)));
    const std::string expected = "Cannot create file " + fs::path(missing / "ravelkit.ini").make_preferred().string();
    EXPECT_EQ(ErrorText([&] { SettingsFile(inQtForm).Save(Previous); }), expected);
}

// ---- Errors ----

TEST_F(SettingsFileTest, FileThatCannotBeReadThrowsCannotOpen) {
    fs::create_directory(FilePath());
    WizardSettings settings = Previous;
    EXPECT_EQ(ErrorText([&] { SettingsFile(m_directory).Load(settings); }), "Cannot open file " + FilePath().string());
    EXPECT_EQ(settings, Previous);
}

// A file no real settings file comes near in size is not read: the usual unreadable-file
// error, and nothing taken from it.
TEST_F(SettingsFileTest, FileLargerThan64KiBThrowsCannotOpen) {
    const std::string lines = "jo\r\npw\r\n1\r\n2\r\njo@example.com\r\n";
    WriteFile(lines + std::string(64 * 1024 - lines.size() + 1, 'x'));
    WizardSettings settings = Previous;
    EXPECT_EQ(ErrorText([&] { SettingsFile(m_directory).Load(settings); }), "Cannot open file " + FilePath().string());
    EXPECT_EQ(settings, Previous);
}

TEST_F(SettingsFileTest, FileOfExactly64KiBIsRead) {
    const std::string lines = "jo\r\npw\r\n1\r\n2\r\njo@example.com\r\n";
    WriteFile(lines + std::string(64 * 1024 - lines.size(), 'x'));
    WizardSettings settings = Previous;
    EXPECT_TRUE(SettingsFile(m_directory).Load(settings));
    EXPECT_EQ(settings, (WizardSettings{"jo", "pw", true, 2, "jo@example.com"}));
}

#ifndef Q_OS_WIN
// A FIFO at the file's place: opening it to read would wait for a writer, and the start
// of the program with it. It is refused at once as a file that cannot be read.
TEST_F(SettingsFileTest, FifoThrowsCannotOpenWithoutWaiting) {
    ASSERT_EQ(::mkfifo(FilePath().c_str(), 0600), 0);
    WizardSettings settings = Previous;
    auto loading =
        std::async(std::launch::async, [&] { return ErrorText([&] { SettingsFile(m_directory).Load(settings); }); });
    if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Lets the waiting open go on, so that the test can end.
        const int writer = ::open(FilePath().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
        loading.wait();
        FAIL() << "the load waited on the FIFO";
    }
    EXPECT_EQ(loading.get(), "Cannot open file " + FilePath().string());
    EXPECT_EQ(settings, Previous);
}
#endif

TEST_F(SettingsFileTest, FileThatCannotBeReplacedThrowsCannotCreate) {
    fs::create_directory(FilePath());
    SettingsFile file(m_directory);
    EXPECT_EQ(ErrorText([&] { file.Save(Previous); }), "Cannot create file " + FilePath().string());
    EXPECT_TRUE(fs::is_directory(FilePath()));
    EXPECT_EQ(Entries(), std::set<std::string>{SettingsFile::FileName});
}

TEST_F(SettingsFileTest, FileInAMissingDirectoryThrowsCannotCreate) {
    SettingsFile file(m_directory / "missing");
    EXPECT_EQ(ErrorText([&] { file.Save(Previous); }), "Cannot create file " + file.Path().string());
}

TEST_F(SettingsFileTest, PathIsTheFileNameInTheDirectory) {
    EXPECT_EQ(SettingsFile(m_directory).Path(), m_directory / "ravelkit.ini");
}

TEST_F(SettingsFileTest, TypeIndexThatIsNoIntegerStopsAfterLineThree) {
    WriteFile("jo\r\npw\r\n1\r\nabc\r\njo@example.com\r\n");
    WizardSettings settings = Previous;
    EXPECT_EQ(ErrorText([&] { SettingsFile(m_directory).Load(settings); }), "'abc' is not a valid integer value");
    EXPECT_EQ(settings, (WizardSettings{"jo", "pw", true, Previous.AccountTypeIndex, Previous.EmailAddress}));
}

struct IntegerCase {
    std::string name;
    std::string text;
    std::int32_t value;
};

class StrToIntAcceptsTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(StrToIntAcceptsTest, Converts) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Valid, StrToIntAcceptsTest,
                         ::testing::Values(IntegerCase{"Zero", "0", 0}, IntegerCase{"MinusZero", "-0", 0},
                                           IntegerCase{"Positive", "4", 4}, IntegerCase{"Negative", "-1", -1},
                                           IntegerCase{"LeadingZeros", "007", 7},
                                           IntegerCase{"NegativeLeadingZeros", "-010", -10},
                                           IntegerCase{"Highest", "2147483647", Int32Max},
                                           IntegerCase{"Lowest", "-2147483648", Int32Min},
                                           IntegerCase{"HighestAfterManyZeros", "00000000002147483647", Int32Max}),
                         [](const ::testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });

struct NotIntegerCase {
    std::string name;
    std::string text;
};

class StrToIntRejectsTest : public ::testing::TestWithParam<NotIntegerCase> {};

// A long line is quoted by its start only: the error box shows a short text whatever the
// file holds. The cut never splits a UTF-8 character.
TEST(StrToIntQuoteTest, LongTextIsQuotedByItsFirstFortyBytes) {
    const std::string longLine(100000, '7');
    EXPECT_EQ(ErrorText([&] { StrToInt(longLine + "x"); }),
              "'" + std::string(40, '7') + "...' is not a valid integer value");
    const std::string forty(40, 'a');
    EXPECT_EQ(ErrorText([&] { StrToInt(forty); }), "'" + forty + "' is not a valid integer value");
    // "é" is two bytes: one that would end past byte 40 is left out whole.
    const std::string accented = std::string(39, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(ErrorText([&] { StrToInt(accented); }), "'" + std::string(39, 'a') + "...' is not a valid integer value");
    // Bytes that are no UTF-8 are cut no further back than one character's length.
    const std::string continuations(41, '\x80');
    EXPECT_EQ(ErrorText([&] { StrToInt(continuations); }),
              "'" + std::string(37, '\x80') + "...' is not a valid integer value");
}

TEST_F(SettingsFileTest, LongFourthLineIsQuotedShort) {
    WriteFile("jo\r\npw\r\n1\r\n" + std::string(50000, 'z') + "\r\njo@example.com\r\n");
    WizardSettings settings = Previous;
    EXPECT_EQ(ErrorText([&] { SettingsFile(m_directory).Load(settings); }),
              "'" + std::string(40, 'z') + "...' is not a valid integer value");
}

TEST_P(StrToIntRejectsTest, ThrowsWithTheRawText) {
    const std::string& text = GetParam().text;
    EXPECT_EQ(ErrorText([&] { StrToInt(text); }), "'" + text + "' is not a valid integer value");
}

INSTANTIATE_TEST_SUITE_P(Invalid, StrToIntRejectsTest,
                         ::testing::Values(NotIntegerCase{"Empty", ""}, NotIntegerCase{"Blank", " "},
                                           NotIntegerCase{"MinusOnly", "-"}, NotIntegerCase{"TwoMinus", "--1"},
                                           NotIntegerCase{"PlusSign", "+1"}, NotIntegerCase{"LeadingBlank", " 1"},
                                           NotIntegerCase{"TrailingBlank", "1 "}, NotIntegerCase{"LeadingTab", "\t1"},
                                           NotIntegerCase{"CHex", "0x1"}, NotIntegerCase{"DollarHex", "$1"},
                                           NotIntegerCase{"Exponent", "1e3"}, NotIntegerCase{"Fraction", "1.0"},
                                           NotIntegerCase{"Letters", "abc"},
                                           NotIntegerCase{"OnePastHighest", "2147483648"},
                                           NotIntegerCase{"OnePastLowest", "-2147483649"},
                                           NotIntegerCase{"FarTooLarge", "99999999999999999999"},
                                           NotIntegerCase{"EightBitDigitLookalike", "\xB9"}),
                         [](const ::testing::TestParamInfo<NotIntegerCase>& info) { return info.param.name; });

// ---- Saving after a failed load ----

TEST_F(SettingsFileTest, AfterBadTypeIndexSaveWritesTheUntakenLinesBack) {
    WriteFile("jo\npw\n1\nabc\njo@example.com\nignored\n");
    SettingsFile file(m_directory);
    WizardSettings settings = Previous;
    EXPECT_THROW(file.Load(settings), SettingsFileError);
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "jo\r\npw\r\n1\r\nabc\r\njo@example.com\r\n");
}

TEST_F(SettingsFileTest, AfterBadTypeIndexOnTheLastLineSaveKeepsItAndFillsLineFive) {
    WriteFile("jo\r\npw\r\n0\r\n 2\r\n");
    SettingsFile file(m_directory);
    WizardSettings settings;
    EXPECT_THROW(file.Load(settings), SettingsFileError);
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "jo\r\npw\r\n0\r\n 2\r\n\r\n");
}

TEST_F(SettingsFileTest, RecordedAccountAfterBadTypeIndexIsWrittenWhole) {
    WriteFile("jo\r\npw\r\n0\r\nabc\r\njo@example.com\r\n");
    SettingsFile file(m_directory);
    WizardSettings settings;
    EXPECT_THROW(file.Load(settings), SettingsFileError);
    settings = {"Abc_9", "secret", true, 2, "new@example.com"};
    file.AccountRecorded();
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "Abc_9\r\nsecret\r\n1\r\n2\r\nnew@example.com\r\n");
}

TEST_F(SettingsFileTest, SuccessfulLoadAfterBadTypeIndexEndsTheKeeping) {
    WriteFile("jo\r\npw\r\n0\r\nabc\r\njo@example.com\r\n");
    SettingsFile file(m_directory);
    WizardSettings settings;
    EXPECT_THROW(file.Load(settings), SettingsFileError);
    WriteFile("jo\r\npw\r\n0\r\n3\r\njo@example.com\r\n");
    EXPECT_TRUE(file.Load(settings));
    settings.AccountTypeIndex = 1;
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "jo\r\npw\r\n0\r\n1\r\njo@example.com\r\n");
}

TEST_F(SettingsFileTest, AfterUnreadableFileSaveLeavesTheFileAlone) {
    fs::create_directory(FilePath());
    SettingsFile file(m_directory);
    WizardSettings settings;
    EXPECT_THROW(file.Load(settings), SettingsFileError);
    EXPECT_NO_THROW(file.Save(settings));
    EXPECT_TRUE(fs::is_directory(FilePath()));

    // Whatever lies there now was never read, so it is not replaced either.
    fs::remove(FilePath());
    WriteFile("what the file held\r\n");
    EXPECT_NO_THROW(file.Save(settings));
    EXPECT_EQ(ReadFile(), "what the file held\r\n");

    settings = {"Abc_9", "secret", true, 2, "new@example.com"};
    file.AccountRecorded();
    file.Save(settings);
    EXPECT_EQ(ReadFile(), "Abc_9\r\nsecret\r\n1\r\n2\r\nnew@example.com\r\n");
}

// ---- The account store: the values, and whether they are on disk ----

TEST_F(SettingsFileTest, RecordedAccountIsOnlyInMemoryUntilASaveSucceeds) {
    const fs::path later = m_directory / "later";
    AccountStore store(later);
    EXPECT_FALSE(store.Load());
    store.Record({"Abc_9", "secret", "jo@example.com", 2});
    EXPECT_EQ(store.Values(), (WizardSettings{"Abc_9", "secret", true, 2, "jo@example.com"}));
    EXPECT_TRUE(store.OnlyInMemory());

    EXPECT_EQ(store.Save(), "Cannot create file " + (later / SettingsFile::FileName).string());
    EXPECT_TRUE(store.OnlyInMemory());

    fs::create_directory(later);
    EXPECT_EQ(store.Save(), std::nullopt);
    EXPECT_FALSE(store.OnlyInMemory());
    EXPECT_EQ(ravelkit::testing::ReadWholeFile(later / SettingsFile::FileName),
              "Abc_9\r\nsecret\r\n1\r\n2\r\njo@example.com\r\n");
}

// A failed save with no new account loses nothing: what is kept was read from the disk.
TEST_F(SettingsFileTest, FailedSaveWithoutANewAccountKeepsNothingOnlyInMemory) {
    AccountStore store(m_directory / "missing");
    store.Load();
    EXPECT_NE(store.Save(), std::nullopt);
    EXPECT_FALSE(store.OnlyInMemory());
}

}  // namespace
}  // namespace ravelkit

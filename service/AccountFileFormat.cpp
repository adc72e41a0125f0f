/*
 * Turns accounts into single tab-separated lines and back. FormatAccountLine escapes each field
 * with EscapeField and joins the fields with tabs. ParseAccountLine splits a line on tabs with
 * SplitFields, checks the field count, unescapes each field with UnescapeField and rebuilds the
 * account and its windows. Escaping removes every raw tab from a field, so splitting on tabs
 * recovers exactly the fields that were written.
 */
#include "AccountFileFormat.h"

#include <vector>

namespace ravelkit::standin {

namespace {

constexpr char FieldSeparator = '\t';
constexpr std::size_t AccountFieldCount = 4;
constexpr std::size_t WindowFieldCount = 3;

// Cuts at every tab and keeps empty fields, so a line with n tabs always yields n + 1 fields, and
// an empty line yields one empty field.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(FieldSeparator, start);
        if (end == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

std::string EscapeField(std::string_view field) {
    std::string escaped;
    escaped.reserve(field.size());
    for (const char c : field) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapeField(std::string_view field) {
    std::string plain;
    plain.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            plain += field[i];
            continue;
        }
        // A backslash as the last byte has nothing after it to escape, so the field is malformed.
        if (++i == field.size()) {
            return std::nullopt;
        }
        switch (field[i]) {
            case '\\':
                plain += '\\';
                break;
            case 't':
                plain += '\t';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            // Only the four escapes that EscapeField writes are accepted; any other character
            // after a backslash makes the whole field malformed.
            default:
                return std::nullopt;
        }
    }
    return plain;
}

std::string FormatAccountLine(const Account& account) {
    std::string line = EscapeField(account.name);
    for (const std::string* field : {&account.password, &account.email, &account.type}) {
        line += FieldSeparator;
        line += EscapeField(*field);
    }
    for (const ContentWindow& window : account.windows) {
        for (const std::string* field : {&window.name, &window.password, &window.content}) {
            line += FieldSeparator;
            line += EscapeField(*field);
        }
    }
    return line;
}

std::optional<Account> ParseAccountLine(std::string_view line) {
    const std::vector<std::string_view> rawFields = SplitFields(line);
    // Four account fields come first, then whole windows of three fields each. For example, 10
    // fields are 4 + 2 windows, while 9 fields leave a partial window and the line is refused.
    if (rawFields.size() < AccountFieldCount || (rawFields.size() - AccountFieldCount) % WindowFieldCount != 0) {
        return std::nullopt;
    }
    std::vector<std::string> fields;
    for (const std::string_view raw : rawFields) {
        std::optional<std::string> field = UnescapeField(raw);
        if (!field) {
            return std::nullopt;
        }
        fields.push_back(std::move(*field));
    }
    Account account{fields[0], fields[1], fields[2], fields[3], {}};
    for (std::size_t i = AccountFieldCount; i < fields.size(); i += WindowFieldCount) {
        account.windows.push_back({fields[i], fields[i + 1], fields[i + 2]});
        // Every window must have a name; the first nameless one fails the whole line, not just
        // that window.
        if (account.windows.back().name.empty()) {
            return std::nullopt;
        }
    }
    if (account.name.empty()) {
        return std::nullopt;
    }
    return account;
}

}  // namespace ravelkit::standin

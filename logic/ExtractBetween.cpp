#include "ExtractBetween.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ravelkit {

namespace {

// Places tested together: a loop of fixed length that the compiler turns into vector
// instructions, so that a page of megabytes is searched at close to memory speed.
constexpr std::size_t RunLength = 64;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Folds A-Z only: bytes of other alphabets and of 8-bit code pages stay as they are.
char FoldAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameByte(char a, char b, bool caseSensitive) {
    return caseSensitive ? a == b : FoldAsciiLetter(a) == FoldAsciiLetter(b);
}

// One byte of the marker as the quick test looks for it: a byte c of the text matches
// when (c | ignoredBits) == value. Without case sensitivity a letter ignores 0x20, the bit
// between A-Z and a-z; every other byte must match exactly.
struct ProbeByte {
    std::size_t offset;
    char value;
    char ignoredBits;
};

ProbeByte ProbeAt(std::string_view marker, std::size_t offset, bool caseSensitive) {
    const char c = marker[offset];
    if (caseSensitive || !IsAsciiLetter(c)) {
        return {offset, c, 0};
    }
    return {offset, static_cast<char>(c | 0x20), 0x20};
}

// 1 when the byte matches, else 0: a number, so that the three tests of a place are
// joined without branches.
unsigned char Matches(char c, const ProbeByte& probe) {
    return static_cast<char>(c | probe.ignoredBits) == probe.value ? 1 : 0;
}

// Marks (0 or 1) each of the RunLength places from `bytes` where the marker's first,
// middle and last bytes all match; only marked places can hold the marker.
void MarkCandidates(const char* bytes, const std::array<ProbeByte, 3>& probes,
                    std::array<unsigned char, RunLength>& marks) {
    for (std::size_t i = 0; i < RunLength; ++i) {
        marks[i] = static_cast<unsigned char>(Matches(bytes[i + probes[0].offset], probes[0]) &
                                              Matches(bytes[i + probes[1].offset], probes[1]) &
                                              Matches(bytes[i + probes[2].offset], probes[2]));
    }
}

// The marks as the bits of one word, the first place in the lowest bit. Most runs have
// no mark at all, which is told first without gathering any bits.
std::uint64_t MarkBits(const std::array<unsigned char, RunLength>& marks) {
    std::array<std::uint64_t, RunLength / 8> words;
    std::memcpy(words.data(), marks.data(), RunLength);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) {
        any |= word;
    }
    if (any == 0) {
        return 0;
    }
    std::uint64_t bits = 0;
    for (std::size_t word = 0; word < words.size(); ++word) {
        // Gathers the lowest bit of each of the eight bytes into the top byte, in order.
        bits |= ((words[word] * 0x0102040810204080u) >> 56) << (word * 8);
    }
    return bits;
}

// The offset of the first occurrence of a non-empty `marker` in `text`, or npos. Runs of
// places are screened on three bytes of the marker; the few places that pass are compared
// in full.
std::size_t FindMarkerOffset(std::string_view text, std::string_view marker, bool caseSensitive) {
    const std::size_t length = marker.size();
    if (length > text.size()) {
        return std::string_view::npos;
    }
    const auto matchesAt = [&](std::size_t at) {
        for (std::size_t i = 0; i < length; ++i) {
            if (!SameByte(text[at + i], marker[i], caseSensitive)) {
                return false;
            }
        }
        return true;
    };
    const std::array<ProbeByte, 3> probes{ProbeAt(marker, 0, caseSensitive), ProbeAt(marker, length / 2, caseSensitive),
                                          ProbeAt(marker, length - 1, caseSensitive)};
    const std::size_t places = text.size() - length + 1;
    std::array<unsigned char, RunLength> marks;
    std::size_t at = 0;
    for (; at + RunLength <= places; at += RunLength) {
        MarkCandidates(text.data() + at, probes, marks);
        for (std::uint64_t bits = MarkBits(marks); bits != 0; bits &= bits - 1) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(bits));
            if (matchesAt(place)) {
                return place;
            }
        }
    }
    for (; at < places; ++at) {
        if (matchesAt(at)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The position (counted from 1) of the first occurrence of `marker` in `text`, or 0
// when it is absent. An empty marker is never found.
std::size_t FindMarker(std::string_view text, std::string_view marker, bool caseSensitive) {
    if (marker.empty()) {
        return 0;
    }
    const std::size_t found = FindMarkerOffset(text, marker, caseSensitive);
    return found == std::string_view::npos ? 0 : found + 1;
}

}  // namespace

std::string ExtractBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                           bool caseSensitive) {
    const std::size_t start = FindMarker(text, startMarker, caseSensitive);
    if (start == 0) {
        return {};
    }
    // The tail keeps the case of the given text; only the search folds letters.
    const std::string_view tail = text.substr(start - 1 + startMarker.size());
    const std::size_t end = FindMarker(tail, endMarker, caseSensitive);
    if (end == 0) {
        return {};
    }
    return std::string(tail.substr(0, end - 1));
}

}  // namespace ravelkit

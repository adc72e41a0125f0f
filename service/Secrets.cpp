/*
 * Makes the random sign-up tokens and compares secrets without stopping at the first difference.
 */
#include "Secrets.h"

#include <cstdint>
#include <random>

namespace ravelkit::standin {

std::string RandomToken() {
    static constexpr char Digits[] = "0123456789abcdef";
    constexpr int TokenWords = 4;
    std::random_device device;
    std::string token;
    for (int word = 0; word < TokenWords; ++word) {
        std::uint32_t bits = device();
        // Each 32-bit word gives eight digits, lowest nibble first; four words make 32.
        for (int digit = 0; digit < 8; ++digit) {
            token += Digits[bits & 0xFu];
            bits >>= 4;
        }
    }
    return token;
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    // A length mismatch already sets a bit, and the loop still visits every byte of a, treating
    // missing bytes of b as zero.
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char other = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
        difference |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ other);
    }
    return difference == 0;
}

}  // namespace ravelkit::standin

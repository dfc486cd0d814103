// FormatNumberText on every float the bytes spell: after the format byte, each group of four
// bytes is one float. Written texts must read back as the value rounded to 7 significant digits.
#include <cmath>
#include <cstring>

#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& format = kolvaron::fuzz::FormatFromByte(data[0]);
    for (std::size_t at = 1; at + 4 <= size; at += 4) {
        float value;
        std::memcpy(&value, data + at, sizeof value);
        kolvaron::fuzz::CheckFormatRoundTrip(value, format);
    }
    return 0;
}

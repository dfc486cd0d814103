// The calculate command's path on four arbitrary texts: CheckInputs must name the first field
// that is empty or holds no number, ReadInputs must agree with it, and whatever reads goes
// through CalculateRefill. The first byte picks the format; ';' separates the four texts.
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& format = kolvaron::fuzz::FormatFromByte(data[0]);
    kolvaron::fuzz::CheckFourTexts(
        kolvaron::fuzz::SplitFields({reinterpret_cast<const char*>(data) + 1, size - 1}), format);
    return 0;
}

// ReadNumberText and CheckInputs on arbitrary bytes: the first byte picks the regional format
// (see FuzzSupport.hpp), the rest is the text exactly as a box would hold it.
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& format = kolvaron::fuzz::FormatFromByte(data[0]);
    kolvaron::fuzz::CheckNumberText({reinterpret_cast<const char*>(data) + 1, size - 1}, format);
    return 0;
}

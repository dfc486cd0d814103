// ReadNumberText and CheckInputs on texts made only of digits, signs, separators, blanks and
// exponent letters, so that most inputs come close to a number. The first byte picks the
// format; in the rest ',' and '.' stand for its decimal and grouping separator, '_' for a
// separator of another region, and every other byte is folded onto that alphabet.
#include "FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& format = kolvaron::fuzz::FormatFromByte(data[0]);
    const std::string text =
        kolvaron::fuzz::ConcreteText({reinterpret_cast<const char*>(data) + 1, size - 1}, format);
    kolvaron::fuzz::CheckNumberText(text, format);
    return 0;
}

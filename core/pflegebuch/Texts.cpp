// Filling a text's placeholders.
#include "Texts.hpp"

namespace kolvaron::pflegebuch {

// Uses the id as an index into the table, takes the singular or plural, and copies it byte by
// byte, swapping each placeholder for its argument.
std::string FillText(TextId id, std::initializer_list<std::string_view> arguments,
                     long long count) {
    const TextEntry& entry = Texts[static_cast<std::size_t>(id)];
    // German: the singular for one, the plural for every other count.
    const std::string_view text =
        !entry.plural.empty() && count != 1 ? entry.plural : entry.singular;
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only one digit between braces counts as a placeholder; other braces, as in "{…}", are
        // copied unchanged.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
            text[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(text[i + 1] - '0');
            // A placeholder without a matching argument leaves nothing in the output.
            if (k < arguments.size()) out += arguments.begin()[k];
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace kolvaron::pflegebuch

// Filling a text's placeholders. Texts with placeholders are messages, help and the plan's
// lines, none of them on a path where a line is written per input line, so plain appends do.
#include "Catalogue.hpp"

#include <stdexcept>

namespace kolvaron {

void AppendFormatted(std::string& out, std::string_view pattern, TextArguments arguments) {
    AppendFormatted(out, pattern, arguments.begin(), arguments.size());
}

void AppendFormatted(std::string& out, std::string_view pattern, const TextArgument* arguments,
                     std::size_t count) {
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t brace = pattern.find_first_of("{}", i);
        if (brace == std::string_view::npos) break;
        out.append(pattern, i, brace - i);
        // The catalogue's check lets only {{, }} and {Name} through.
        if (brace + 1 < pattern.size() && pattern[brace + 1] == pattern[brace]) {
            out += pattern[brace];
            i = brace + 2;
            continue;
        }
        const std::size_t close = pattern.find('}', brace);
        if (pattern[brace] == '}' || close == std::string_view::npos)
            throw std::invalid_argument("a lone brace in a text");
        const std::string_view name = pattern.substr(brace + 1, close - brace - 1);
        const TextArgument* found = nullptr;
        for (std::size_t k = 0; k < count; ++k)
            if (arguments[k].name == name) found = &arguments[k];
        if (!found)
            throw std::invalid_argument("no value for the placeholder {" + std::string(name) + "}");
        out += found->value;
        i = close + 1;
    }
    out.append(pattern, i);
}

std::string Formatted(TextId id, TextArguments arguments, Language language) {
    std::string out;
    AppendFormatted(out, Text(id, language), arguments);
    return out;
}

std::string FormattedPlural(TextId id, unsigned long long n, TextArguments arguments,
                            Language language) {
    std::string out;
    AppendFormatted(out, PluralText(id, n, language), arguments);
    return out;
}

}  // namespace kolvaron

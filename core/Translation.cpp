// Finding a German text's entry: each German form is matched against the text, its literal parts
// exactly and each placeholder as the shortest value that lets the rest match (tried longer in
// turn), so that a value may hold anything, even a text with placeholders of its own; of the
// entries that match, the one with the most literal text is taken.
#include "Translation.hpp"

#include <cctype>
#include <optional>
#include <vector>

namespace kolvaron {

namespace {

struct Value {
    std::string_view name;
    std::string_view text;
};

// The next piece of a pattern at i: a literal (up to the next placeholder, "{{" and "}}" as one
// brace) or a placeholder's name. The catalogue's check lets no other brace through.
struct Piece {
    bool placeholder;
    std::string literal;  // the literal's text
    std::string_view name;
    std::size_t end;
};

Piece NextPiece(std::string_view pattern, std::size_t i) {
    if (pattern[i] == '{' && (i + 1 >= pattern.size() || pattern[i + 1] != '{')) {
        const std::size_t close = pattern.find('}', i);
        return {true, {}, pattern.substr(i + 1, close - i - 1), close + 1};
    }
    Piece piece{false, {}, {}, i};
    while (piece.end < pattern.size()) {
        const char c = pattern[piece.end];
        if ((c == '{' || c == '}') && piece.end + 1 < pattern.size() &&
            pattern[piece.end + 1] == c) {
            piece.literal += c;
            piece.end += 2;
        } else if (c == '{') {
            break;
        } else {
            piece.literal += c;
            ++piece.end;
        }
    }
    return piece;
}

bool Match(std::string_view pattern, std::size_t p, std::string_view text, std::size_t t,
           std::vector<Value>& values) {
    if (p == pattern.size()) return t == text.size();
    const Piece piece = NextPiece(pattern, p);
    if (!piece.placeholder) {
        if (text.substr(t, piece.literal.size()) != piece.literal) return false;
        return Match(pattern, piece.end, text, t + piece.literal.size(), values);
    }
    for (std::size_t end = t + 1; end <= text.size(); ++end) {
        values.push_back({piece.name, text.substr(t, end - t)});
        if (Match(pattern, piece.end, text, end, values)) return true;
        values.pop_back();
    }
    return false;
}

// The count a plural text's form was chosen by: its first value that is a whole number.
std::optional<unsigned long long> CountOf(const std::vector<Value>& values) {
    for (const Value& value : values) {
        if (value.text.empty() || value.text.size() > 18) continue;
        unsigned long long n = 0;
        bool digits = true;
        for (const char c : value.text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) digits = false;
            n = n * 10 + static_cast<unsigned long long>(c - '0');
        }
        if (digits) return n;
    }
    return std::nullopt;
}

// The length of a pattern's literal text: of the entries a text matches, the one that says the
// most itself is meant ("{Name}: {Status}" matches nearly any text with a colon).
std::size_t LiteralLength(std::string_view pattern) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < pattern.size();) {
        const Piece piece = NextPiece(pattern, i);
        if (!piece.placeholder) length += piece.literal.size();
        i = piece.end;
    }
    return length;
}

}  // namespace

std::string Translated(std::string_view german, Language language) {
    if (language == Language::de || german.empty()) return std::string(german);
    std::vector<Value> values, best;
    std::optional<TextId> found;
    std::size_t foundForm = 0, foundLength = 0;
    for (std::size_t i = 0; i < catalogue_data::TextCount; ++i) {
        const catalogue_data::Span span =
            catalogue_data::Spans[static_cast<std::size_t>(Language::de)][i];
        for (std::size_t form = 0; form < span.count; ++form) {
            const std::string_view pattern = catalogue_data::Forms[span.first + form];
            const std::size_t length = LiteralLength(pattern);
            if (found && length <= foundLength) continue;
            values.clear();
            if (!Match(pattern, 0, german, 0, values)) continue;
            found = static_cast<TextId>(i);
            foundForm = form;
            foundLength = length;
            best = values;
        }
    }
    if (!found) return std::string(german);
    // A value that is the whole text (a pattern of one placeholder) is not looked up again, or
    // it would be forever.
    std::vector<std::string> translated;
    translated.reserve(best.size());
    for (const Value& value : best)
        translated.push_back(value.text.size() < german.size() ? Translated(value.text, language)
                                                               : std::string(value.text));
    const std::optional<unsigned long long> n = CountOf(best);
    const catalogue_data::Span span = catalogue_data::Spans[static_cast<std::size_t>(Language::de)]
                                                           [static_cast<std::size_t>(*found)];
    const std::string_view target =
        span.count == 1 ? Text(*found, language)
                        : PluralText(*found, n.value_or(foundForm == 0 ? 1 : 2), language);
    std::vector<TextArgument> arguments;
    for (std::size_t k = 0; k < best.size(); ++k)
        arguments.push_back({best[k].name, translated[k]});
    std::string out;
    AppendFormatted(out, target, arguments.data(), arguments.size());
    return out;
}

}  // namespace kolvaron

// The program's texts, by id, from the one catalogue in texts/ (German, the source language, in
// texts/kolvaron.pot; the translations in texts/LANG.po), compiled into CatalogueTables.hpp at
// build time by texts/catalogue.py, which also checks that every language has every id with the
// same placeholders and the plural forms of its language.
//
//   Text(TextId::Warning_Overflow)                  the German text, as a constexpr string_view
//   Text(id, Language::en)                          the same text in another language
//   PluralText(id, n, language)                     the form for the count n
//   Formatted(TextId::Cli_Usage_UnknownRegion, {{"Name", shown}})
//   FormattedPlural(TextId::Plan_Reached, n, {{"Runden", std::to_string(n)}})
//
// A placeholder is written {Name} in the catalogue; its value is the caller's text (a number in
// the regional format, a name already escaped for where it goes). Standard library only.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "CatalogueTables.hpp"

namespace kolvaron {

constexpr std::string_view LanguageCode(Language language) {
    return catalogue_data::LanguageCodes[static_cast<std::size_t>(language)];
}

// The language of a code such as "de"; none for a code without a catalogue.
constexpr std::optional<Language> LanguageFromCode(std::string_view code) {
    for (std::size_t i = 0; i < catalogue_data::LanguageCount; ++i)
        if (catalogue_data::LanguageCodes[i] == code) return static_cast<Language>(i);
    return std::nullopt;
}

// A plural text's first form (German's singular); a plain text's only one.
constexpr std::string_view Text(TextId id, Language language = Language::de) {
    const catalogue_data::Span span =
        catalogue_data::Spans[static_cast<std::size_t>(language)][static_cast<std::size_t>(id)];
    return catalogue_data::Forms[span.first];
}

// The text as a C string, for the windows' design tables, which keep const char*: every text
// of the tables ends in a zero, as a string literal does.
constexpr const char* TextZ(TextId id, Language language = Language::de) {
    return Text(id, language).data();
}

// The form of a plural text for the count n, by its language's rule; a plain text for any n.
constexpr std::string_view PluralText(TextId id, unsigned long long n,
                                      Language language = Language::de) {
    const catalogue_data::Span span =
        catalogue_data::Spans[static_cast<std::size_t>(language)][static_cast<std::size_t>(id)];
    std::size_t form = span.count == 1 ? 0 : catalogue_data::PluralForm(language, n);
    if (form >= span.count) form = span.count - 1U;
    return catalogue_data::Forms[span.first + form];
}

struct TextArgument {
    std::string_view name;
    std::string_view value;
};
using TextArguments = std::initializer_list<TextArgument>;

// Appends pattern with every {Name} replaced by the value of the argument of that name, and {{
// and }} by one brace. A placeholder without an argument is a fault of the caller: it throws
// std::invalid_argument (the build-time check has made sure that every language names the same
// placeholders, so a call that works in German works in every language).
void AppendFormatted(std::string& out, std::string_view pattern, TextArguments arguments);
// The same for arguments gathered at run time.
void AppendFormatted(std::string& out, std::string_view pattern, const TextArgument* arguments,
                     std::size_t count);

std::string Formatted(TextId id, TextArguments arguments, Language language = Language::de);
std::string FormattedPlural(TextId id, unsigned long long n, TextArguments arguments,
                            Language language = Language::de);

}  // namespace kolvaron

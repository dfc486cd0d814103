// Turning a German text of the core's over into another language: every catalogue text, filled
// with sample values, comes back as the same entry in the other language; causes inside a
// message are turned over too; plural forms follow the count; other texts stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Catalogue.hpp"
#include "Translation.hpp"

using namespace kolvaron;

namespace {

const Language Others[] = {Language::en, Language::tr, Language::pl, Language::ro};

// A value for each placeholder that no catalogue text holds, different for each name.
std::vector<TextArgument> Samples(std::string_view pattern, std::vector<std::string>& values) {
    std::vector<TextArgument> arguments;
    values.clear();
    values.reserve(16);
    for (std::size_t i = pattern.find('{'); i != std::string_view::npos;
         i = pattern.find('{', i + 1)) {
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            ++i;
            continue;
        }
        const std::string_view name = pattern.substr(i + 1, pattern.find('}', i) - i - 1);
        values.push_back("«" + std::string(name) + "»");
        arguments.push_back({name, values.back()});
    }
    return arguments;
}

TEST(Translation, EveryTextComesBackAsItsEntryInEachLanguage) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < catalogue_data::TextCount; ++i) {
        const auto id = static_cast<TextId>(i);
        const std::vector<TextArgument> arguments = Samples(PluralText(id, 2), values);
        std::string german;
        AppendFormatted(german, PluralText(id, 2), arguments.data(), arguments.size());
        for (const Language language : Others) {
            // Two ids with one German text (the out-of-memory message of the tool and of a
            // stream) may come back as either's translation; they say the same.
            bool found = false;
            for (std::size_t j = 0; j < catalogue_data::TextCount; ++j) {
                const auto other = static_cast<TextId>(j);
                if (PluralText(other, 2) != PluralText(id, 2)) continue;
                // Without a figure for the count, a plural whose German forms are alike may
                // come back in any of its forms.
                for (const unsigned long long n : {1, 2, 5}) {
                    std::string expected;
                    AppendFormatted(expected, PluralText(other, n, language), arguments.data(),
                                    arguments.size());
                    found = found || Translated(german, language) == expected;
                }
            }
            EXPECT_TRUE(found) << LanguageCode(language) << " " << german << " -> "
                               << Translated(german, language);
        }
    }
}

TEST(Translation, CausesInsideAMessageAndPluralCounts) {
    const std::string german =
        Formatted(TextId::Stream_WriteFailed, {{"Ursache", Text(TextId::Error_DiskFull)}});
    EXPECT_EQ(Translated(german, Language::en),
              "writing to standard output failed: no space left on the disk");
    struct Row {
        unsigned long long n;
        Language language;
        TextId id;
    };
    for (const Row& row :
         {Row{1, Language::pl, TextId::Plan_Reached}, Row{3, Language::pl, TextId::Plan_Reached},
          Row{5, Language::pl, TextId::Plan_Reached}, Row{22, Language::pl, TextId::Plan_Reached},
          Row{1, Language::ro, TextId::Shown_CutBytes},
          Row{19, Language::ro, TextId::Shown_CutBytes},
          Row{20, Language::ro, TextId::Shown_CutBytes},
          Row{1, Language::en, TextId::Stream_ReadFailed},
          Row{2, Language::en, TextId::Stream_ReadFailed}}) {
        const std::string n = std::to_string(row.n);
        const TextArguments arguments = {
            {"Runden", n}, {"Anzahl", n}, {"Zeilen", n}, {"Ursache", "x"}};
        EXPECT_EQ(Translated(FormattedPlural(row.id, row.n, arguments), row.language),
                  FormattedPlural(row.id, row.n, arguments, row.language))
            << row.n;
    }
}

TEST(Translation, GermanAndForeignTextsStayAsTheyAre) {
    const std::string_view warning = Text(TextId::Warning_Overflow);
    EXPECT_EQ(Translated(warning, Language::de), warning);
    for (const std::string_view text : {"", "12,5", "Mischgerät XY", "kein Katalogtext"})
        EXPECT_EQ(Translated(text, Language::tr), text);
}

}  // namespace

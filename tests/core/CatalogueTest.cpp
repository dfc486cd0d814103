// The catalogue's C++ side: placeholders filled by name, plural forms by each language's rule.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Catalogue.hpp"

using namespace kolvaron;

// Values are matched by name, not position: b stands first in the text but second in the list, and
// a is used twice. Doubled braces come out as single ones, and the text already in the string
// stays in front.
TEST(Catalogue, FillsPlaceholdersByNameInAnyOrder) {
    std::string out = "> ";
    AppendFormatted(out, "{b} und {a}, {{wörtlich}} {a}", {{"a", "1"}, {"b", "2,5"}});
    EXPECT_EQ(out, "> 2,5 und 1, {wörtlich} 1");
    EXPECT_EQ(Formatted(TextId::Cli_Usage_UnknownRegion, {{"Name", "\"xx_YY\""}}),
              "unbekannte Region \"xx_YY\"");
    // A value is put in as it is, braces included: it is never read as a placeholder.
    out.clear();
    AppendFormatted(out, "{a}", {{"a", "{b}"}, {"b", "no"}});
    EXPECT_EQ(out, "{b}");
}

// A name must match in full, so Zeil does not serve {Zeile}. A placeholder that is never closed
// throws as well, even though its value is given.
TEST(Catalogue, APlaceholderWithoutValueIsTheCallersFault) {
    std::string out;
    EXPECT_THROW(AppendFormatted(out, "Zeile {Zeile}", {{"Zeil", "1"}}), std::invalid_argument);
    EXPECT_THROW(AppendFormatted(out, "offen {Zeile", {{"Zeile", "1"}}), std::invalid_argument);
}

TEST(Catalogue, GermanPluralsAsTheProgramAlwaysWroteThem) {
    // The count chooses the form, and the figure to show is passed separately as Runden, so a
    // caller must keep the two in step. Zero takes the plural in German.
    EXPECT_EQ(FormattedPlural(TextId::Plan_Reached, 1, {{"Runden", "1"}}),
              "Die Sollkonzentration ist nach 1 Anmischvorgang erreicht.");
    EXPECT_EQ(FormattedPlural(TextId::Plan_Reached, 0, {{"Runden", "0"}}),
              "Die Sollkonzentration ist nach 0 Anmischvorgängen erreicht.");
    // PluralText only chooses the form and leaves the placeholder unfilled.
    EXPECT_EQ(PluralText(TextId::Plan_Reached, 20),
              "Die Sollkonzentration ist nach {Runden} Anmischvorgängen erreicht.");
    // A plain text is the same for every count.
    EXPECT_EQ(PluralText(TextId::Cli_OutOfMemory, 5), Text(TextId::Cli_OutOfMemory));
}

TEST(Catalogue, PluralRulesOfTheFiveLanguages) {
    struct Row {
        const char* language;
        unsigned long long n;
        std::size_t form;
    };
    // Polish: 1 / 2-4 except 12-14 / other; Romanian: 1 / 0 and x01-x19 / other.
    const Row rows[] = {
        {"de", 1, 0},   {"de", 0, 1},   {"de", 2, 1},   {"en", 1, 0},   {"en", 11, 1},
        {"tr", 1, 0},   {"tr", 3, 1},   {"pl", 1, 0},   {"pl", 2, 1},   {"pl", 4, 1},
        {"pl", 5, 2},   {"pl", 12, 2},  {"pl", 14, 2},  {"pl", 22, 1},  {"pl", 25, 2},
        {"pl", 112, 2}, {"pl", 0, 2},   {"ro", 1, 0},   {"ro", 0, 1},   {"ro", 19, 1},
        {"ro", 20, 2},  {"ro", 101, 1}, {"ro", 119, 1}, {"ro", 120, 2}, {"ro", 100, 2},
    };
    // The forms count from 0. In Polish 22 takes form 1 for its last digit, but 112 takes form 2
    // because its last two digits are 12. In Romanian 119 still takes form 1 and 120 form 2.
    for (const Row& row : rows)
        EXPECT_EQ(catalogue_data::PluralFormByCode(row.language, row.n), row.form)
            << row.language << " " << row.n;
}

// An unknown code gives no value rather than a default language, so the caller has to handle that
// case.
TEST(Catalogue, LanguagesByCode) {
    EXPECT_EQ(LanguageFromCode("de"), Language::de);
    EXPECT_EQ(LanguageCode(Language::de), "de");
    EXPECT_EQ(LanguageFromCode("xx"), std::nullopt);
}

// How a refused regional name is shown in the tool's message: whatever a terminal would act on
// or hide comes out escaped, everything else as it was typed.
#include <gtest/gtest.h>

#include <string>

#include "ShownName.hpp"

namespace {

using kolvaron::cli::ShownName;

TEST(ShownName, EscapesWhatATerminalWouldActOnOrHide) {
    const struct {
        std::string name;
        const char* shown;
    } rows[] = {
        {"de_DE", R"("de_DE")"},
        {"de\x1b[2J_DE", R"("de\u001B[2J_DE")"},
        {std::string("de\0DE", 5), R"("de\u0000DE")"},
        {"a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {"de\x7f_DE", R"("de\u007F_DE")"},                                    // DEL
        {"\u0080x\u0085\u009b2J\u009f", R"("\u0080x\u0085\u009B2J\u009F")"},  // C1, CSI among them
        {"\u00a0\u00e4\u00ff", "\"\u00a0\u00e4\u00ff\""},                     // past C1: shown
        {"\u200b\u200f\u2028\u202e\u2066\u061c\ufeff",
         R"("\u200B\u200F\u2028\u202E\u2066\u061C\uFEFF")"},
        {"\xc2", R"("\xC2")"},  // a C1 control's first byte alone
        {"\xc2\x7f", R"("\xC2\u007F")"},
        {"\xff\xfe", R"("\xFF\xFE")"},
        {"\xed\xa0\x80", R"("\xED\xA0\x80")"},  // a UTF-16 surrogate, not a character
        {"say \"x\" \\", R"("say \"x\" \\")"},
    };
    for (const auto& row : rows) EXPECT_EQ(ShownName(row.name), row.shown) << row.shown;
}

TEST(ShownName, ShortensALongNameAndGivesItsLength) {
    EXPECT_EQ(ShownName(std::string(100, 'a')),
              "\"" + std::string(64, 'a') + "\" (gekürzt, insgesamt 100 Bytes)");
    EXPECT_EQ(ShownName(std::string(64, 'a')), "\"" + std::string(64, 'a') + "\"");
    // Shortened before the limit is filled by escapes: still never a raw control.
    const std::string shown = ShownName(std::string(1000, '\x7f'));
    EXPECT_EQ(shown.find('\x7f'), std::string::npos);
}

}  // namespace

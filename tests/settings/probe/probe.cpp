// Compiled only by the settings test: checks at compile time that the generated header holds
// exactly the tricky values the test configured (quotes, backslashes, umlauts, semicolons).
#include <string_view>

#include "KolvaronSettings.hpp"

using namespace kolvaron::settings;
using std::string_view;

static_assert(string_view(WebsiteBase) == "http://kolvaron-test.example");
static_assert(string_view(WebsiteHost) == "kolvaron-test.example");
static_assert(string_view(CopyrightNotice) == "© 2009 \"Kolvaron\"");
static_assert(string_view(ImprintCompany) == "Kolvaron \\ Söhne; \"Test\" GmbH");
static_assert(string_view(ImprintStreet) == "Musterstraße 12a");
static_assert(string_view(ImprintTown) == "12345 Musterstadt");
static_assert(string_view(ImprintPhone) == "+49 (0)1234 567-890");
static_assert(string_view(ImprintFax) == "+49 (0)1234 567-899");
static_assert(string_view(ImprintMail) == "büro@kolvaron-test.example");

int main() { return 0; }

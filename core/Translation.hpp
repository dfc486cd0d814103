// A German text that the core or a platform wrote, in another language: the catalogue's entry
// whose German text it is, with its placeholders' values (themselves translated where they are
// catalogue texts too, such as a cause after "fehlgeschlagen: "), written in the other language.
//
//   Translated("kein Platz mehr auf dem Datenträger", Language::en)  "no space left on the disk"
//
// The front ends choose the language; the core's messages are German by design (the window and
// every caller that does not choose rely on that), so a front end in another language turns
// them over where it writes them. A text that is no catalogue text stays as it is. Standard
// library only; for messages, not for the lines of a batch.
#pragma once

#include <string>
#include <string_view>

#include "Catalogue.hpp"

namespace kolvaron {

std::string Translated(std::string_view german, Language language);

}  // namespace kolvaron

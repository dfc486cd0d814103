// The catalogue's texts (core/Catalogue.hpp) as the QString a window or message box takes.
#pragma once

#include <QString>
#include <string>

#include "Catalogue.hpp"

namespace kolvaron {

inline QString QtText(TextId id) {
    const std::string_view text = Text(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Its placeholders filled; a QString value goes in as UTF-8.
inline QString QtText(TextId id, TextArguments arguments) {
    return QString::fromStdString(Formatted(id, arguments));
}

}  // namespace kolvaron

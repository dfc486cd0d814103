// Texts for a terminal: values shown escaped, and --help and --version written with their
// errors seen.
#include "TerminalText.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "Catalogue.hpp"
#include "ErrorCause.hpp"
#include "ExitStatus.hpp"
#include "ShownText.hpp"

namespace kolvaron {

namespace {

std::string ErrorText(int error) {
    if (const std::optional<std::string_view> cause = ErrorCause(error)) {
        return std::string(*cause);
    }
    return Formatted(TextId::Error_SystemWithCause,
                     {{"Nummer", std::to_string(error)}, {"Ursache", std::strerror(error)}});
}

}  // namespace

std::string ShownForTerminal(const QString& text) {
    return ShownText(text.toStdString(), ShownCut::Characters);
}

std::string EscapedForTerminal(const QString& text) { return EscapedText(text.toStdString()); }

int PrintInformation(const std::string& text) {
#ifdef SIGPIPE
    // A reader that has gone is an error to report like any other, not a reason to die of a
    // signal: nothing else is written by this program.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    const bool flushed = std::fflush(stdout) == 0;
    if (written && flushed && !std::ferror(stdout)) {
        return 0;
    }
    const int error = errno != 0 ? errno : EIO;
    const std::string message =
        "kolvaron: " + Formatted(TextId::Stream_WriteFailed, {{"Ursache", ErrorText(error)}}) +
        "\n";
    std::fputs(message.c_str(), stderr);
    return IoFailed;
}

}  // namespace kolvaron

// Texts for a terminal: values shown escaped, and --help and --version written with their
// errors seen.
#include "TerminalText.hpp"

#include <QList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "ErrorCause.hpp"

namespace kolvaron {

namespace {

constexpr int IoFailed = 74;  // EX_IOERR, as kolvaron-cli ends

bool MustEscape(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x2069) || c == 0xfeff;
}

std::string Escaped(const QString& text, qsizetype limit, qsizetype* used) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string shown;
    qsizetype count = 0;
    const QList<uint> points = text.toUcs4();
    for (const uint point : points) {
        if (count == limit) {
            break;
        }
        ++count;
        const auto c = static_cast<char32_t>(point);
        if (c == U'\\' || c == U'"') {
            shown += '\\';
            shown += static_cast<char>(c);
        } else if (c == U'\n') {
            shown += "\\n";
        } else if (c == U'\t') {
            shown += "\\t";
        } else if (c == U'\r') {
            shown += "\\r";
        } else if (MustEscape(c)) {
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                shown += hex[(c >> shift) & 15];
            }
        } else {
            shown += QString::fromUcs4(&c, 1).toStdString();
        }
    }
    if (used != nullptr) {
        *used = count;
    }
    return shown;
}

std::string ErrorText(int error) {
    if (const std::optional<std::string_view> cause = ErrorCause(error)) {
        return std::string(*cause);
    }
    return "Systemfehler " + std::to_string(error) + " (" + std::strerror(error) + ")";
}

}  // namespace

std::string ShownForTerminal(const QString& text) {
    constexpr qsizetype MaxShown = 64;
    qsizetype used = 0;
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + a temporary string for an
    // overlapping copy (-Wrestrict).
    std::string shown = "\"";
    shown += Escaped(text, MaxShown, &used);
    shown += '"';
    const qsizetype total = text.toUcs4().size();
    if (used < total) {
        shown += " (gekürzt, insgesamt " + std::to_string(total) + " Zeichen)";
    }
    return shown;
}

std::string EscapedForTerminal(const QString& text) { return Escaped(text, -1, nullptr); }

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
        "kolvaron: Schreiben auf die Standardausgabe fehlgeschlagen: " + ErrorText(error) + "\n";
    std::fputs(message.c_str(), stderr);
    return IoFailed;
}

}  // namespace kolvaron

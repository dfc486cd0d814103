// The floor for `kolvaron-cli --batch`: the same input and output job with no calculation. It
// reads standard input in blocks, splits each line into its four tab-separated fields and writes
// one JSON line per input line with the fields as escaped strings. No program that answers
// every line in JSON can be much faster, so cli-batch.sh reports the tool as a multiple of this.
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    out += '"';
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, run, i - run);
        run = i + 1;
        out += "\\u00";
        out += "0123456789abcdef"[c >> 4];
        out += "0123456789abcdef"[c & 15];
    }
    out.append(text, run);
    out += '"';
}

bool WriteAll(const std::string& out) {
    const char* data = out.data();
    std::size_t size = out.size();
    while (size > 0) {
        const ssize_t n = write(1, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void AnswerLine(std::string& out, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    static constexpr const char* Keys[] = {"{\"Behaelter\":", ",\"Nachfuellmenge\":",
                                           ",\"Sollkonzentration\":", ",\"Istkonzentration\":"};
    std::size_t field = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (field < 4) {
            out += Keys[field];
            AppendEscaped(out, line.substr(0, tab));
        }
        ++field;
        if (tab == std::string_view::npos) break;
        line.remove_prefix(tab + 1);
    }
    out += field == 4 ? "}\n" : ",\"Zeilenfehler\":true}\n";
}

}  // namespace

int main() {
    constexpr std::size_t Block = 64 * 1024;
    std::string pending, out;
    out.reserve(2 * Block);
    char block[Block];
    for (;;) {
        const ssize_t n = read(0, block, sizeof block);
        if (n < 0) return 74;
        if (n == 0) break;
        std::string_view data(block, static_cast<std::size_t>(n));
        for (;;) {
            const std::size_t lf = data.find('\n');
            if (lf == std::string_view::npos) break;
            if (pending.empty()) {
                AnswerLine(out, data.substr(0, lf));
            } else {
                pending.append(data, 0, lf);
                AnswerLine(out, pending);
                pending.clear();
            }
            data.remove_prefix(lf + 1);
        }
        pending.append(data);
        if (out.size() >= Block) {
            if (!WriteAll(out)) return 74;
            out.clear();
        }
    }
    if (!pending.empty()) AnswerLine(out, pending);
    return WriteAll(out) ? 0 : 74;
}

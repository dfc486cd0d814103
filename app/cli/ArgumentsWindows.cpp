// The arguments on Windows: the wide command line split as the C runtime splits it, each
// argument converted to UTF-8 (what cannot be, such as a lone surrogate, becomes U+FFFD).
#include <windows.h>
// (after windows.h, which it needs)
#include <shellapi.h>

#include "Arguments.hpp"

namespace kolvaron::cli {

namespace {

std::string Utf8(const wchar_t* wide) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(bytes > 0 ? static_cast<std::size_t>(bytes) : 1, '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
    text.pop_back();  // the terminating zero
    return text;
}

}  // namespace

std::vector<std::string> Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return args;
}

// The program's own path (a long one as Windows allows it), its file name replaced.
std::string FormatDescriptionFile() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return "pflegebuch.txt";
    path.resize(length);
    path.resize(path.find_last_of(L"\\/") + 1);
    path += L"pflegebuch.txt";
    return Utf8(path.c_str());
}

}  // namespace kolvaron::cli

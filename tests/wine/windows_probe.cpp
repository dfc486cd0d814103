// What a Windows user sees, read the Windows way for the tests under Wine (which has no
// accessibility bridge to Linux): the texts of every window of the desktop, and the characters
// and code pages of a console. Writes UTF-8 to the file named last on its command line.
//   windows_probe windows FILE           one line per window (0) and each control in it (1):
//                                        depth, class, rectangle, visible, text
//   windows_probe press TEXT FILE        clicks the visible button labelled TEXT (as "&Ja")
//   windows_probe console EXE FILE       the console of the running program EXE: its code
//                                        pages, then each line of its screen buffer
//   windows_probe run COMMAND FILE       runs the command line as Windows' list of installed
//                                        programs does (verbatim), waits, and returns its status
//   windows_probe resources EXE FILE     what Explorer shows of a program file: its version
//                                        texts (NAME=text) and its manifest (manifest=...)
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// Line ends and tabs inside a text would break the one-line format.
std::string OneLine(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '\r') continue;
        out += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    return out;
}

// WM_GETTEXT reaches controls of other processes too (edit and rich-edit boxes hold their text
// themselves, not as the window's name).
std::wstring WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return text;
}

struct Dump {
    FILE* out;
    int depth;
};

void DumpWindow(HWND window, int depth, FILE* out) {
    wchar_t cls[256] = {};
    GetClassNameW(window, cls, 256);
    RECT r{};
    GetWindowRect(window, &r);
    std::fprintf(out, "%d\t%s\t%ld,%ld,%ld,%ld\t%d\t%s\n", depth, Utf8(cls).c_str(), r.left, r.top,
                 r.right - r.left, r.bottom - r.top, IsWindowVisible(window) ? 1 : 0,
                 OneLine(Utf8(WindowText(window))).c_str());
}

BOOL CALLBACK Child(HWND window, LPARAM param) {
    auto* dump = reinterpret_cast<Dump*>(param);
    DumpWindow(window, dump->depth, dump->out);
    return TRUE;
}

BOOL CALLBACK TopLevel(HWND window, LPARAM param) {
    auto* out = reinterpret_cast<FILE*>(param);
    if (!IsWindowVisible(window)) return TRUE;
    DumpWindow(window, 0, out);
    Dump dump{out, 1};
    EnumChildWindows(window, Child, reinterpret_cast<LPARAM>(&dump));
    return TRUE;
}

struct Press {
    std::wstring label;
    HWND found = nullptr;
};

BOOL CALLBACK FindButton(HWND window, LPARAM param) {
    auto* press = reinterpret_cast<Press*>(param);
    wchar_t cls[64] = {};
    GetClassNameW(window, cls, 64);
    if (lstrcmpiW(cls, L"Button") == 0 && IsWindowVisible(window) && IsWindowEnabled(window) &&
        WindowText(window) == press->label) {
        press->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindButtonIn(HWND window, LPARAM param) {
    if (IsWindowVisible(window)) EnumChildWindows(window, FindButton, param);
    return reinterpret_cast<Press*>(param)->found == nullptr;
}

int PressButton(const std::wstring& label, FILE* out) {
    Press press{label};
    EnumWindows(FindButtonIn, reinterpret_cast<LPARAM>(&press));
    if (!press.found) {
        std::fprintf(out, "no button %s\n", Utf8(label).c_str());
        return 3;
    }
    PostMessageW(press.found, BM_CLICK, 0, 0);
    return 0;
}

DWORD FindProcess(const std::wstring& exe) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry)) {
        if (lstrcmpiW(entry.szExeFile, exe.c_str()) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

int DumpConsole(const std::wstring& exe, FILE* out) {
    const DWORD pid = FindProcess(exe);
    if (!pid) {
        std::fprintf(out, "no process %s\n", Utf8(exe).c_str());
        return 2;
    }
    FreeConsole();
    if (!AttachConsole(pid)) {
        std::fprintf(out, "AttachConsole failed: %lu\n", GetLastError());
        return 2;
    }
    const HANDLE screen =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(screen, &info)) {
        std::fprintf(out, "no screen buffer: %lu\n", GetLastError());
        return 2;
    }
    std::fprintf(out, "input code page %u\noutput code page %u\n", GetConsoleCP(),
                 GetConsoleOutputCP());
    const SHORT width = info.dwSize.X;
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        std::wstring line(static_cast<std::size_t>(width), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), static_cast<DWORD>(width), COORD{0, y},
                                    &read);
        line.resize(read);
        while (!line.empty() && line.back() == L' ') line.pop_back();
        std::fprintf(out, "|%s\n", Utf8(line).c_str());
    }
    return 0;
}

// The version texts Explorer's properties show, in the file's first language, and the
// manifest Windows reads.
int DumpResources(const wchar_t* file, FILE* out) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (size != 0) {
        std::vector<char> data(size);
        if (GetFileVersionInfoW(file, 0, size, data.data())) {
            struct Translation {
                WORD language, codePage;
            }* translations = nullptr;
            UINT length = 0;
            if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translations), &length) &&
                length >= sizeof(Translation)) {
                for (const wchar_t* name :
                     {L"CompanyName", L"ProductName", L"ProductVersion", L"FileVersion",
                      L"FileDescription", L"LegalCopyright"}) {
                    wchar_t path[128];
                    wsprintfW(path, L"\\StringFileInfo\\%04x%04x\\%s", translations->language,
                              translations->codePage, name);
                    wchar_t* value = nullptr;
                    UINT chars = 0;
                    if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &chars))
                        std::fprintf(out, "%s=%s\n", Utf8(name).c_str(), Utf8(value).c_str());
                }
            }
        }
    }
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return 1;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
        const std::string manifest(text, SizeofResource(module, found));
        std::fprintf(out, "manifest=%s\n", OneLine(manifest).c_str());
    }
    FreeLibrary(module);
    return 0;
}

int RunCommand(const wchar_t* command, FILE* out) {
    std::wstring line = command;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(out, "CreateProcess failed: %lu\n", GetLastError());
        return 1000;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::fprintf(out, "status %lu\n", status);
    return static_cast<int>(status);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 64;
    const std::wstring command = argv[1];
    FILE* out = _wfopen(argv[argc - 1], L"wb");
    if (!out) return 74;
    int status = 64;
    if (command == L"windows" && argc == 3) {
        EnumWindows(TopLevel, reinterpret_cast<LPARAM>(out));
        status = 0;
    } else if (command == L"press" && argc == 4) {
        status = PressButton(argv[2], out);
    } else if (command == L"console" && argc == 4) {
        status = DumpConsole(argv[2], out);
    } else if (command == L"run" && argc == 4) {
        status = RunCommand(argv[2], out);
    } else if (command == L"resources" && argc == 4) {
        status = DumpResources(argv[2], out);
    }
    std::fclose(out);
    return status;
}

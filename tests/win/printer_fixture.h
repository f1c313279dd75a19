#pragma once
// A real printer queue for the tests: a printer of the tests' own on Wine's PostScript
// driver, whose port pipes every job through ps2pdf into a PDF file that the test then
// reads with pdftotext and pdfinfo. It lives in the prefix the test runs in, and each
// test installs it anew with its own output file.
#include <windows.h>

#include <cstdio>
#include <string>

#include "harness.h"
#include "printer_install.h"

namespace print_test {

// The Linux path of a Windows path (Wine's own conversion), or empty.
inline std::string UnixPath(const std::string& windowsPath) {
    using Convert = char*(CDECL*)(LPCWSTR);
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return "";
    char* unix = convert(Wide(windowsPath).c_str());
    if (!unix) return "";
    std::string path = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

inline bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs a shell command line on the Linux side and waits for it (up to 60 s). Wine gives
// no waitable handle for a Linux process, so the command leaves a mark when it is done.
inline bool RunUnix(const harness::TempFolder& folder, const std::string& command) {
    static int runs = 0;
    const std::string mark = folder.File("done-" + std::to_string(++runs));
    const std::string unixMark = UnixPath(mark);
    std::string line = "/bin/sh -c \"" + command + "; touch '" + unixMark + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    for (int waited = 0; waited < 60000; waited += 20) {
        if (FileExists(mark)) return true;
        Sleep(20);
    }
    return false;
}

// What a printed PDF holds, as the poppler tools read it.
struct PrintedPdf {
    bool exists = false;
    int pages = 0;
    std::string title;
    std::string text;   // pdftotext -layout: pages separated by form feeds
};

inline std::string ReadText(const std::string& path) { return harness::ReadWholeFile(path); }

inline PrintedPdf ReadPdf(const harness::TempFolder& folder, const std::string& pdf) {
    PrintedPdf result;
    result.exists = FileExists(pdf);
    if (!result.exists) return result;
    const std::string text = folder.File("printed.txt");
    const std::string info = folder.File("printed.info");
    const std::string command = "pdftotext -layout '" + UnixPath(pdf) + "' '" + UnixPath(text) + "'; pdfinfo '" +
                                UnixPath(pdf) + "' > '" + UnixPath(info) + "'";
    if (!RunUnix(folder, command)) {
        ADD_FAILURE() << "pdftotext and pdfinfo did not run";
        return result;
    }
    result.text = ReadText(text);
    const std::string details = ReadText(info);
    size_t at = details.find("Pages:");
    if (at != std::string::npos) result.pages = atoi(details.c_str() + at + 6);
    at = details.find("Title:");
    if (at != std::string::npos) {
        size_t start = details.find_first_not_of(' ', at + 6);
        size_t end = details.find('\n', start);
        result.title = details.substr(start, end - start);
    }
    return result;
}

}  // namespace print_test

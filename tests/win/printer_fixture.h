#pragma once
// A real printer queue for the tests: a printer of the tests' own on Wine's PostScript
// driver, whose port pipes every job through ps2pdf into a PDF file that the test then
// reads with pdftotext and pdfinfo. It lives in the prefix the test runs in, and each
// test installs it anew with its own output file.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

#include "harness.h"

namespace print_test {

inline constexpr wchar_t kPrinterName[] = L"Brassleaf Test Printer";
inline constexpr wchar_t kDriverName[] = L"Brassleaf Test PostScript";
inline constexpr wchar_t kPpdName[] = L"brassleaf-test.ppd";

// A plain US Letter PostScript printer at 300 dpi.
inline constexpr char kPpd[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"BLTEST.PPD\"\n"
    "*Manufacturer: \"Brassleaf\"\n"
    "*Product: \"(Brassleaf Test Printer)\"\n"
    "*ModelName: \"Brassleaf Test Printer\"\n"
    "*ShortNickName: \"Brassleaf Test Printer\"\n"
    "*NickName: \"Brassleaf Test Printer\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n"
    "*ColorDevice: False\n"
    "*DefaultColorSpace: Gray\n"
    "*FileSystem: False\n"
    "*Throughput: \"1\"\n"
    "*LandscapeOrientation: Plus90\n"
    "*TTRasterizer: Type42\n"
    "*DefaultResolution: 300dpi\n"
    "*OpenUI *PageSize/Page Size: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion/Page Region: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: Letter\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n"
    "*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n"
    "*DefaultFont: Courier\n"
    "*Font Courier: Standard \"(002.004S)\" Standard ROM\n";

inline std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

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

// Removes the test printer, if there is one.
inline void RemoveTestPrinter() {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<LPWSTR>(kPrinterName), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

// How many printers the system lists.
inline int PrinterCount() {
    DWORD needed = 0, returned = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &returned);
    if (needed == 0) return 0;
    std::string buffer(needed, '\0');
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4,
                       reinterpret_cast<LPBYTE>(buffer.data()), needed, &needed, &returned))
        return -1;
    return static_cast<int>(returned);
}

// Installs the test printer as the default one, its port the given (Wine) port name.
// Returns an empty text on success, otherwise what failed.
inline std::string InstallTestPrinter(const std::wstring& port) {
    RemoveTestPrinter();
    wchar_t driverFolder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(driverFolder), sizeof driverFolder,
                                    &needed))
        return "GetPrinterDriverDirectory failed: " + std::to_string(GetLastError());
    // The spooler copies the driver's files from its driver folder.
    const std::wstring ppdPath = std::wstring(driverFolder) + L"\\" + kPpdName;
    HANDLE file = CreateFileW(ppdPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "the PPD could not be written: " + std::to_string(GetLastError());
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, kPpd, sizeof kPpd - 1, &written, nullptr);
    CloseHandle(file);
    if (!wrote || written != sizeof kPpd - 1) return "the PPD could not be written";

    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPWSTR>(kDriverName);
    driver.pDriverPath = const_cast<LPWSTR>(L"wineps.drv");
    driver.pConfigFile = const_cast<LPWSTR>(L"wineps.drv");
    driver.pDataFile = const_cast<LPWSTR>(kPpdName);
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver), APD_COPY_NEW_FILES))
        return "AddPrinterDriverEx failed: " + std::to_string(GetLastError());

    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(kPrinterName);
    info.pPortName = const_cast<LPWSTR>(port.c_str());
    info.pDriverName = const_cast<LPWSTR>(kDriverName);
    info.pPrintProcessor = const_cast<LPWSTR>(L"WinPrint");
    info.pDatatype = const_cast<LPWSTR>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!printer) return "AddPrinter failed: " + std::to_string(GetLastError());
    ClosePrinter(printer);
    if (!SetDefaultPrinterW(kPrinterName)) return "SetDefaultPrinter failed: " + std::to_string(GetLastError());
    return "";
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

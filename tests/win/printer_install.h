#pragma once
// The tests' own printer on Wine's PostScript driver, installed as the default printer with
// the port it is given. The in-process print tests and the end-to-end print run both install
// it, so this part needs nothing but Windows: no test harness.
#include <windows.h>
#include <winspool.h>

#include <string>

#include "linux/postscript_printer.h"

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
    POSTSCRIPT_PRINTER_DEVICE_LINES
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

// Removes the test printer, if there is one.
inline void RemoveTestPrinter() { postscript_printer::Remove(kPrinterName); }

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
    const postscript_printer::PrinterDescription description{kPrinterName, kDriverName, kPpdName, kPpd};
    char error[256] = {};
    if (!postscript_printer::Install(description, port.c_str(), error, sizeof error)) return error;
    if (!SetDefaultPrinterW(kPrinterName)) return "SetDefaultPrinter failed: " + std::to_string(GetLastError());
    return "";
}

}  // namespace print_test

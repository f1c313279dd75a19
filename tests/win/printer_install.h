#pragma once
// The tests' own printer on Wine's PostScript driver, installed as the default printer with
// the port it is given. The in-process print tests and the end-to-end print run both install
// it, so this part needs nothing but Windows: no test harness.
#include <windows.h>
#include <winspool.h>

#include <string>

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

}  // namespace print_test

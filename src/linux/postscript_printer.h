#pragma once
// A printer on Wine's PostScript driver: a driver of its own named after the printer,
// described by a PPD, and a port that Wine opens for every job (a port "|command" pipes
// the job's PostScript into that shell command). The Wine folder's "Brassleaf PDF" printer
// is one, and so is the printer that the printing tests install.
#include <windows.h>
#include <winspool.h>

#include <cstdio>

// The lines of a PPD that describe the device: a grey PostScript level 3 printer at
// 300 dpi that takes TrueType fonts as Type 42. Each PPD names itself and its pages around them.
#define POSTSCRIPT_PRINTER_DEVICE_LINES   \
    "*PSVersion: \"(3010.000) 0\"\n"   \
    "*LanguageLevel: \"3\"\n"          \
    "*ColorDevice: False\n"            \
    "*DefaultColorSpace: Gray\n"       \
    "*FileSystem: False\n"             \
    "*Throughput: \"1\"\n"             \
    "*LandscapeOrientation: Plus90\n"  \
    "*TTRasterizer: Type42\n"          \
    "*DefaultResolution: 300dpi\n"

namespace postscript_printer {

struct PrinterDescription {
    const wchar_t* printerName;
    const wchar_t* driverName;
    const wchar_t* ppdName;   // the PPD's file name in the spooler's driver folder
    const char* ppd;          // its text
};

// The default printer's name, or an empty text when there is none.
inline void DefaultPrinter(wchar_t* name, DWORD size) {
    DWORD length = size;
    if (!GetDefaultPrinterW(name, &length)) name[0] = 0;
}

inline bool Exists(const wchar_t* printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
    ClosePrinter(printer);
    return true;
}

// Removes the printer, if there is one.
inline void Remove(const wchar_t* printerName) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

// The spooler copies a driver's files from its driver folder: the PPD is written there.
inline bool WritePpd(const PrinterDescription& description, char* error, size_t errorSize) {
    wchar_t driverFolder[MAX_PATH] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(driverFolder), sizeof driverFolder,
                                    &needed)) {
        snprintf(error, errorSize, "GetPrinterDriverDirectory failed: %lu", GetLastError());
        return false;
    }
    wchar_t ppdPath[MAX_PATH + 64] = {};
    if (_snwprintf(ppdPath, MAX_PATH + 63, L"%ls\\%ls", driverFolder, description.ppdName) < 0) {
        snprintf(error, errorSize, "the driver folder's path is too long");
        return false;
    }
    HANDLE file = CreateFileW(ppdPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        snprintf(error, errorSize, "the PPD could not be written: %lu", GetLastError());
        return false;
    }
    const DWORD size = static_cast<DWORD>(strlen(description.ppd));
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, description.ppd, size, &written, nullptr);
    CloseHandle(file);
    if (!wrote || written != size) {
        snprintf(error, errorSize, "the PPD could not be written");
        return false;
    }
    return true;
}

// Adds the driver and the printer anew (a printer of that name goes first), its port the
// one given. Returns false with what failed in error.
inline bool Install(const PrinterDescription& description, const wchar_t* port, char* error, size_t errorSize) {
    Remove(description.printerName);
    if (!WritePpd(description, error, errorSize)) return false;
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPWSTR>(description.driverName);
    driver.pDriverPath = const_cast<LPWSTR>(L"wineps.drv");
    driver.pConfigFile = const_cast<LPWSTR>(L"wineps.drv");
    driver.pDataFile = const_cast<LPWSTR>(description.ppdName);
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver), APD_COPY_NEW_FILES)) {
        snprintf(error, errorSize, "AddPrinterDriverEx failed: %lu", GetLastError());
        return false;
    }
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(description.printerName);
    info.pPortName = const_cast<LPWSTR>(port);
    info.pDriverName = const_cast<LPWSTR>(description.driverName);
    info.pPrintProcessor = const_cast<LPWSTR>(L"WinPrint");
    info.pDatatype = const_cast<LPWSTR>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (!printer) {
        snprintf(error, errorSize, "AddPrinter failed: %lu", GetLastError());
        return false;
    }
    ClosePrinter(printer);
    return true;
}

}  // namespace postscript_printer

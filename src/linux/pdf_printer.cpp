// Adds the printer "Brassleaf PDF" to the Wine folder it runs in: Wine's PostScript driver
// with a port that pipes each job into the printout script (the port is the one argument,
// "|'script' 'folder'"), so that a person without a printer can still print a register,
// into a PDF. A default printer that works (one of CUPS, say) stays the default; this one
// becomes it only when there is none.
//
// Exit code 0 when the printer is there, 1 when it could not be added, 2 for a wrong call.
#include <windows.h>
#include <winspool.h>

#include <cstdio>

#include "linux/postscript_printer.h"

namespace {

constexpr wchar_t kPrinterName[] = L"Brassleaf PDF";
constexpr wchar_t kDriverName[] = L"Brassleaf PDF PostScript";
constexpr wchar_t kPpdName[] = L"brassleaf-pdf.ppd";

// A PostScript printer at 300 dpi with US Letter (the default) and A4; the PDF gets the
// page size chosen for the job.
constexpr char kPpd[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"BLPDF.PPD\"\n"
    "*Manufacturer: \"Brassleaf\"\n"
    "*Product: \"(Brassleaf PDF)\"\n"
    "*ModelName: \"Brassleaf PDF\"\n"
    "*ShortNickName: \"Brassleaf PDF\"\n"
    "*NickName: \"Brassleaf PDF\"\n"
    POSTSCRIPT_PRINTER_DEVICE_LINES
    "*OpenUI *PageSize/Page Size: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion/Page Region: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: Letter\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter/US Letter: \"18 18 594 774\"\n"
    "*ImageableArea A4/A4: \"18 18 577 824\"\n"
    "*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n"
    "*PaperDimension A4/A4: \"595 842\"\n"
    "*DefaultFont: Courier\n"
    "*Font Courier: Standard \"(002.004S)\" Standard ROM\n";

// The default printer is one that is there (Wine keeps the name of a printer that has
// gone as the default).
bool HasWorkingDefault(const wchar_t* name) { return name[0] != 0 && postscript_printer::Exists(name); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 || argv[1][0] == 0) {
        fprintf(stderr, "usage: pdf_printer PORT\n");
        return 2;
    }
    wchar_t defaultBefore[256] = {};
    postscript_printer::DefaultPrinter(defaultBefore, 256);
    const bool keepDefault = HasWorkingDefault(defaultBefore) && wcscmp(defaultBefore, kPrinterName) != 0;

    const postscript_printer::PrinterDescription description{kPrinterName, kDriverName, kPpdName, kPpd};
    char error[256] = {};
    if (!postscript_printer::Install(description, argv[1], error, sizeof error)) {
        fprintf(stderr, "pdf_printer: %s\n", error);
        return 1;
    }
    // Adding a printer may make it the default; the one chosen before stays.
    const wchar_t* wanted = keepDefault ? defaultBefore : kPrinterName;
    wchar_t defaultNow[256] = {};
    postscript_printer::DefaultPrinter(defaultNow, 256);
    if (wcscmp(defaultNow, wanted) != 0 && !SetDefaultPrinterW(wanted)) {
        fprintf(stderr, "pdf_printer: SetDefaultPrinter failed: %lu\n", GetLastError());
        return 1;
    }
    printf("%ls is installed; the default printer is %ls\n", kPrinterName, wanted);
    return 0;
}

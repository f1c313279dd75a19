// Installs the tests' printer as the default printer of the prefix it runs in, its port the
// one given, for the end-to-end run that prints through Wine's own Print dialog. Exit code
// 0 once the printer is the default, otherwise 1 with what failed.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

#include "printer_install.h"

namespace {

// The default printer as the system now names it, or empty.
std::wstring DefaultPrinter() {
    wchar_t name[256] = {};
    DWORD size = sizeof name / sizeof name[0];
    if (!GetDefaultPrinterW(name, &size)) return L"";
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        fprintf(stderr, "usage: install_printer PORT\n");
        return 2;
    }
    const std::string failure = print_test::InstallTestPrinter(print_test::Wide(argv[1]));
    if (!failure.empty()) {
        fprintf(stderr, "install_printer: %s\n", failure.c_str());
        return 1;
    }
    if (DefaultPrinter() != print_test::kPrinterName) {
        fprintf(stderr, "install_printer: the printer was added but is not the default\n");
        return 1;
    }
    printf("installed as the default printer, port %s\n", argv[1]);
    return 0;
}

// What the package tests look at from inside a Wine prefix, as Windows itself sees it:
//   package_probe uninstall-key          the values of Brassleaf's uninstall key, "Name=value"
//   package_probe shortcut LNK           the program, arguments and icon a shortcut starts
//   package_probe window CLASS SECONDS   waits for a visible top-level window of the class
//   package_probe message CAPTION SECONDS  waits for a message box, prints its text
//   package_probe press CAPTION BUTTON   presses a button (its id) of that message box
//   package_probe printers               the default printer and every printer with its port
// Exit code 0 when found or done, 1 when not, 2 for a wrong call.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brassleaf";

// Prints as UTF-8.
void PrintLine(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    printf("%s\n", bytes.c_str());
}

std::wstring Wide(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

// Every value of the key in the 64-bit view, strings as they are and DWORDs in decimal.
int UninstallKey() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return 1;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameSize = 256, type = 0, dataSize = 0;
        if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(dataSize + sizeof(wchar_t));
        nameSize = 256;
        RegEnumValueW(key, index, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        if (type == REG_DWORD) {
            DWORD value = 0;
            memcpy(&value, data.data(), sizeof value);
            PrintLine(std::wstring(name) + L"=" + std::to_wstring(value));
        } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
            PrintLine(std::wstring(name) + L"=" + reinterpret_cast<const wchar_t*>(data.data()));
        } else {
            PrintLine(std::wstring(name) + L"=(type " + std::to_wstring(type) + L")");
        }
    }
    RegCloseKey(key);
    return 0;
}

int Shortcut(const char* path) {
    if (FAILED(CoInitialize(nullptr))) return 1;
    IShellLinkW* link = nullptr;
    int result = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ))) {
                wchar_t target[MAX_PATH] = {}, arguments[MAX_PATH] = {}, icon[MAX_PATH] = {};
                int iconIndex = -1;
                link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
                link->GetArguments(arguments, MAX_PATH);
                link->GetIconLocation(icon, MAX_PATH, &iconIndex);
                PrintLine(std::wstring(L"target=") + target);
                PrintLine(std::wstring(L"arguments=") + arguments);
                PrintLine(std::wstring(L"icon=") + icon + L"," + std::to_wstring(iconIndex));
                result = 0;
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return result;
}

// Waits up to SECONDS for find() to give a window.
template <typename Find>
HWND Await(Find find, int seconds) {
    for (int waited = 0; waited <= seconds * 1000; waited += 100) {
        if (HWND window = find()) return window;
        Sleep(100);
    }
    return nullptr;
}

int Window(const char* className, int seconds) {
    HWND window = Await(
        [className] {
            HWND found = FindWindowA(className, nullptr);
            return found && IsWindowVisible(found) ? found : nullptr;
        },
        seconds);
    if (!window) return 1;
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    printf("%s\n", title);
    return 0;
}

// A message box of that caption: a dialog with the static text control 0xFFFF.
HWND MessageBoxWindow(const char* caption) {
    HWND box = FindWindowA("#32770", caption);
    return box && GetDlgItem(box, 0xFFFF) ? box : nullptr;
}

int Message(const char* caption, int seconds) {
    HWND box = Await([caption] { return MessageBoxWindow(caption); }, seconds);
    if (!box) return 1;
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    printf("%s\n", text);
    return 0;
}

int Press(const char* caption, int button) {
    HWND box = MessageBoxWindow(caption);
    if (!box || !GetDlgItem(box, button)) return 1;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return 0;
}

int Printers() {
    wchar_t name[256] = {};
    DWORD size = 256;
    PrintLine(std::wstring(L"default=") + (GetDefaultPrinterW(name, &size) ? name : L""));
    DWORD needed = 0, returned = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    if (needed == 0) return 0;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned)) return 1;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
        PrintLine(std::wstring(L"printer=") + printers[i].pPrinterName + L" | " + printers[i].pPortName + L" | " +
                  printers[i].pDriverName);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "uninstall-key" && argc == 2) return UninstallKey();
    if (command == "shortcut" && argc == 3) return Shortcut(argv[2]);
    if (command == "window" && argc == 4) return Window(argv[2], atoi(argv[3]));
    if (command == "message" && argc == 4) return Message(argv[2], atoi(argv[3]));
    if (command == "press" && argc == 4) return Press(argv[2], atoi(argv[3]));
    if (command == "printers" && argc == 2) return Printers();
    fprintf(stderr, "usage: package_probe uninstall-key | shortcut LNK | window CLASS SECONDS |\n"
                    "       message CAPTION SECONDS | press CAPTION BUTTON | printers\n");
    return 2;
}

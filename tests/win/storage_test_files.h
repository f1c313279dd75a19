#pragma once
// What the file tests share: real files written and read byte for byte, the names in a
// folder, the diagnostic log captured in a temporary working folder, and the look of a
// message box as the user saw it.
#include <windows.h>

#include <string>
#include <vector>

#include "common/log.h"

namespace storage_test {

using Bytes = std::vector<unsigned char>;

inline bool WriteBytes(const std::string& path, const Bytes& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

inline Bytes ReadBytes(const std::string& path) {
    Bytes bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    unsigned char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    CloseHandle(file);
    return bytes;
}

inline bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The names in a folder, without "." and "..", in the order the file system gives them.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Switches the diagnostic log on with "log.txt" in folder (the working folder) for the
// object's life. Destroy it before the folder is removed.
class LogCapture {
public:
    explicit LogCapture(const std::string& folder) : folder_(folder) {
        GetCurrentDirectoryA(MAX_PATH, saved_);
        SetCurrentDirectoryA(folder.c_str());
        loggingEnabled = true;
    }
    ~LogCapture() {
        loggingEnabled = false;
        SetCurrentDirectoryA(saved_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages written so far, one per line, without the time prefix. A message
    // with a line break of its own gives a second line without a prefix.
    std::vector<std::string> Lines() const {
        const Bytes bytes = ReadBytes(folder_ + "\\log.txt");
        std::vector<std::string> lines;
        std::string line;
        for (unsigned char c : bytes) {
            if (c == '\r') continue;
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            const size_t tab = line.find(":\t");
            lines.push_back(tab != std::string::npos && tab >= 4 ? line.substr(tab + 2) : line);
            line.clear();
        }
        return lines;
    }

private:
    std::string folder_;
    char saved_[MAX_PATH] = {};
};

// How a message box looked: owner window and whether it showed an icon.
struct MessageLook {
    HWND owner = nullptr;
    bool icon = false;
};

// The icon of a message box is a static control (id 20 on Windows, 1088 under Wine)
// that is shown only when the box has an icon.
inline MessageLook LookOf(HWND box) {
    MessageLook look;
    look.owner = GetWindow(box, GW_OWNER);
    for (int id : {20, 1088}) {
        HWND control = GetDlgItem(box, id);
        if (control && IsWindowVisible(control) && SendMessageA(control, STM_GETICON, 0, 0) != 0) look.icon = true;
    }
    return look;
}

}  // namespace storage_test

#pragma once
// The register as a person uses it: an account of known entries put into a real file in
// a temporary folder and shown in the real main window, keys sent through the real
// message loop, clicks posted to the real cells, and the file read back byte for byte.
#include <windows.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../unit/ledger_fixtures.h"
#include "common/app_state.h"
#include "failing_calls.h"
#include "harness.h"
#include "invariant_watch.h"
#include "ledger/program_ledger.h"
#include "ledger/transaction_list.h"
#include "register/register_grid.h"
#include "register/register_windows.h"
#include "register/view_balances.h"
#include "storage/data_file.h"
#include "storage/format/account_data.h"
#include "storage_test_files.h"

namespace register_test {

using storage_test::Bytes;

// The descriptions of the entries an account file holds, in file order.
inline std::vector<std::string> FileLabels(const Bytes& bytes) {
    std::vector<std::string> labels;
    for (size_t at = 128; at + 128 <= bytes.size(); at += 128) {
        TransactionRecord record;
        memcpy(record.Bytes(), bytes.data() + at, 128);
        char label[90];
        record.GetDescription(label, sizeof label);
        labels.push_back(label);
    }
    return labels;
}

inline std::vector<std::string> ListLabels() {
    std::vector<std::string> labels;
    for (TransactionNode* node = transactionList.head; node; node = node->next) {
        char label[90];
        node->record->GetDescription(label, sizeof label);
        labels.push_back(label);
    }
    return labels;
}

// The entries an account file holds, in file order.
inline std::vector<TransactionRecord> FileRecords(const Bytes& bytes) {
    std::vector<TransactionRecord> records;
    for (size_t at = 128; at + 128 <= bytes.size(); at += 128) {
        TransactionRecord record;
        memcpy(record.Bytes(), bytes.data() + at, 128);
        records.push_back(record);
    }
    return records;
}

// The date keys of the entries, in order: the file must stay in date order.
inline std::vector<int> DateKeys(const Bytes& bytes) {
    std::vector<int> keys;
    for (size_t at = 128; at + 128 <= bytes.size(); at += 128) {
        TransactionRecord record;
        memcpy(record.Bytes(), bytes.data() + at, 128);
        keys.push_back(record.Year() * 1000 + record.DayOfYear());
    }
    return keys;
}

// n entries "E00", "E01"... dated one day apart from 1 January 2004, unreconciled.
inline std::vector<TestEntry> Entries(int n, double payment = 1.00) {
    // The texts must outlive the entries; a deque never moves what it holds.
    static std::deque<std::string> texts;
    std::vector<TestEntry> entries;
    for (int i = 0; i < n; ++i) {
        char label[16], date[16];
        snprintf(label, sizeof label, "E%02d", i);
        // Two days a month from January 2004 on; a long list ends on the last day the
        // two-digit years reach, so that the dates never go backwards.
        if (4 + i / 24 > 79) snprintf(date, sizeof date, "12/15/79");
        else snprintf(date, sizeof date, "%02d/%02d/%02d", (i / 2) % 12 + 1, 1 + (i % 2) * 14, 4 + i / 24);
        texts.push_back(label);
        TestEntry entry{texts.back().c_str()};
        texts.push_back(date);
        entry.date = texts.back().c_str();
        entry.payment = payment;
        entries.push_back(entry);
    }
    return entries;
}

class RegisterTest : public harness::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        path_ = folder_.File("CHECK1.BLF");
        SetForegroundWindow(appState.mainWindow);
        invariantWatch_.Start();
    }
    void TearDown() override {
        calls_.Heal();
        if (checkEntriesAtEnd_) ExpectEachEntryOnce();
        invariantWatch_.Stop();
        MainWindowTest::TearDown();
    }

    // The account of these entries in its file and in the register, as opening shows it.
    void Open(const std::vector<TestEntry>& entries, int view = ViewCurrent) {
        transactionList.Clear();
        BuildList(transactionList, entries);
        OpenList(view);
    }
    // The same with the entries the program's list holds now (a test may damage them).
    void OpenList(int view = ViewCurrent) {
        accountData = ACCOUNTDATA{};
        accountData.SetFileType();
        accountData.SetAccountName("HOUSEHOLD");
        ASSERT_TRUE(dataFile.WriteAccountFile(path_.c_str(), accountData, transactionList));
        snprintf(appState.accountPath, sizeof appState.accountPath, "%s", path_.c_str());
        appState.accountOpen = 1;
        appState.accountModified = false;
        appState.viewMode = view;
        RecalculateBalances();
        appState.topIndex = appState.transactionCount >= 18 ? appState.transactionCount - 18 : 0;
        registerGrid.ShowLoadedAccount();
        Pump();
        saved_ = File();
    }

    // The window of rows starting at the entry topIndex, the cursor in row and column.
    void ShowWindowAt(int topIndex, int row, int column) {
        registerGrid.RefillAt(topIndex, row, column);
        Pump();
    }

    void Pump(int milliseconds = 30) { harness::Pump(milliseconds, accelerators_); }

    static HWND CellWindow(int row, int column) { return cellWindows[kColumnCount * row + column]; }
    static std::string Cell(int row, int column) { return harness::WindowText(CellWindow(row, column)); }
    static std::string Opening() { return harness::WindowText(cellWindows[kOpeningBalanceCell]); }
    static std::string Ending() { return harness::WindowText(cellWindows[kEndingBalanceCell]); }

    // Where the keyboard focus is: the cursor cell, as row * 7 + column, or -1.
    static int FocusedCell() {
        HWND focus = GetFocus();
        for (int i = 0; i < kCellWindowCount; ++i)
            if (cellWindows[i] == focus) return i;
        return -1;
    }
    static int At(int row, int column) { return kColumnCount * row + column; }

    // Keys pressed and let go, one after the other, through the real input queue.
    void Press(std::initializer_list<WORD> keys) {
        std::vector<INPUT> inputs;
        for (WORD key : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            inputs.push_back(input);
            input.ki.dwFlags = KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        Pump(60);
    }
    // A key held with a modifier (Alt+D, Shift+Tab).
    void PressWith(WORD modifier, WORD key) {
        INPUT inputs[4] = {};
        for (INPUT& input : inputs) input.type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = modifier;
        inputs[1].ki.wVk = key;
        inputs[2].ki.wVk = key;
        inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
        inputs[3].ki.wVk = modifier;
        inputs[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, inputs, sizeof(INPUT));
        Pump(60);
    }
    // Characters typed into the focused cell, as the keyboard gives them.
    void Type(const std::string& text) {
        std::vector<INPUT> inputs;
        for (unsigned char c : text) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c < 0x80 ? c : static_cast<WORD>(c);  // Latin-1 is the ANSI page's first plane
            input.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(input);
            input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            inputs.push_back(input);
        }
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        Pump(60);
    }
    // The cell's whole text replaced by typing (the cursor cell's text is selected).
    void TypeInto(int row, int column, const std::string& text) {
        ASSERT_EQ(FocusedCell(), At(row, column)) << "the cursor is not in that cell";
        SendMessageA(CellWindow(row, column), EM_SETSEL, 0, -1);
        if (text.empty()) Press({VK_DELETE});
        else Type(text);
    }
    void Click(int row, int column, bool right = false) {
        HWND cell = CellWindow(row, column);
        const LPARAM where = MAKELPARAM(3, 3);
        PostMessageA(cell, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, where);
        PostMessageA(cell, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, where);
        Pump(60);
    }
    void Command(int id) {
        PostMessageA(appState.mainWindow, WM_COMMAND, id, 0);
        Pump(60);
    }
    // The scroll bar's thumb dragged to position and let go.
    void DragThumb(int position) {
        SetScrollPos(scrollBar, SB_CTL, position, FALSE);
        PostMessageA(appState.mainWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position & 0xFFFF),
                     reinterpret_cast<LPARAM>(scrollBar));
        Pump(60);
    }

    // The mouse wheel turned by delta (120 a notch, away from the user positive), as the
    // system delivers it: to the window that has the keyboard focus.
    void Wheel(int delta, HWND target = nullptr) {
        if (!target) target = GetFocus();
        POINT where{};
        GetCursorPos(&where);
        PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(where.x, where.y));
        Pump(60);
    }

    static size_t EntryCount() {
        size_t count = 0;
        for (TransactionNode* node = transactionList.head; node; node = node->next) ++count;
        return count;
    }

    Bytes File() const { return storage_test::ReadBytes(path_); }
    bool FileUnchanged() const { return File() == saved_; }
    // The record of the file whose description is label (a failure when there is none).
    TransactionRecord FileRecord(const std::string& label) const {
        const Bytes bytes = File();
        TransactionRecord record{};
        for (size_t at = 128; at + 128 <= bytes.size(); at += 128) {
            memcpy(record.Bytes(), bytes.data() + at, 128);
            char text[90];
            record.GetDescription(text, sizeof text);
            if (label == text) return record;
        }
        ADD_FAILURE() << label << " is not in the file";
        record.Zero();
        return record;
    }

    // Text put on the clipboard, as a copy from another program leaves it.
    static void PutOnClipboard(const std::string& text) {
        ASSERT_TRUE(OpenClipboard(appState.mainWindow));
        EmptyClipboard();
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
        SetClipboardData(CF_TEXT, memory);
        CloseClipboard();
    }

    // What each scenario must leave: every entry once in the list and once in the file.
    void ExpectEachEntryOnce() {
        std::vector<std::string> inList = ListLabels();
        std::vector<std::string> inFile = FileLabels(File());
        inList.erase(std::remove(inList.begin(), inList.end(), std::string()), inList.end());
        inFile.erase(std::remove(inFile.begin(), inFile.end(), std::string()), inFile.end());
        std::map<std::string, int> counts;
        for (const std::string& label : inList) ++counts[label];
        for (const auto& [label, count] : counts) EXPECT_EQ(count, 1) << label << " appears " << count << " times in memory";
        counts.clear();
        for (const std::string& label : inFile) ++counts[label];
        for (const auto& [label, count] : counts) EXPECT_EQ(count, 1) << label << " appears " << count << " times in the file";
        if (!appState.accountModified) {
            std::sort(inList.begin(), inList.end());
            std::sort(inFile.begin(), inFile.end());
            EXPECT_EQ(inList, inFile) << "memory and file hold the same entries";
        }
        const std::vector<int> keys = DateKeys(File());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "the file is in date order";
    }

    harness::TempFolder folder_;
    test_calls::FailingCalls calls_;
    invariant_watch::Watch invariantWatch_;
    std::string path_;
    Bytes saved_;
    bool checkEntriesAtEnd_ = true;
};

}  // namespace register_test

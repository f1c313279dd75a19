/*
 * Replaces an edit control's window procedure with one that swallows a WM_PASTE too long for the
 * control and passes every other message on. The previous procedure is kept as a property of the
 * window itself, so one replacement serves any number of fields.
 */
#include "common/edit_limits.h"

#include <cstddef>

namespace {

constexpr char kOwnProcedureProperty[] = "BrassleafEditProc";

// The characters a paste would bring: the clipboard's text up to its first line break.
std::size_t PastedLength(HWND edit) {
    // Windows offers plain ANSI text as CF_UNICODETEXT too. A length of 0 makes PasteFits leave
    // the message to the control.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(edit)) return 0;
    std::size_t length = 0;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The block's size bounds the scan, as its text may lack a final 0.
        const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            while (length < room && text[length] && text[length] != L'\r' && text[length] != L'\n') ++length;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return length;
}

LRESULT CALLBACK LimitedFieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto own = reinterpret_cast<WNDPROC>(GetPropA(edit, kOwnProcedureProperty));
    if (message == WM_PASTE && !PasteFits(edit)) {
        MessageBeep(MB_OK);
        return 0;
    }
    // The last message of a window: `own` was read above, so the call below still works once the
    // property is gone.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        RemovePropA(edit, kOwnProcedureProperty);
    }
    return CallWindowProcA(own, edit, message, wParam, lParam);
}

}  // namespace

bool PasteFits(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
    const std::size_t selected = end > start ? end - start : 0;
    const std::size_t kept = length > selected ? length - selected : 0;
    // With a limit of 10, a full field and 4 characters selected, 6 are kept and a paste of 4
    // fits.
    return kept + PastedLength(edit) <= static_cast<std::size_t>(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
}

void RefuseOverlongPastes(HWND edit) {
    // A second run would store LimitedFieldProc as its own predecessor, and it would call itself
    // without end.
    if (!edit || GetPropA(edit, kOwnProcedureProperty)) return;
    const LONG_PTR own = GetWindowLongPtrA(edit, GWLP_WNDPROC);
    SetPropA(edit, kOwnProcedureProperty, reinterpret_cast<HANDLE>(own));
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LimitedFieldProc));
}

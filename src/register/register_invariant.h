#pragma once
// What must hold between the register and its list whenever the register is at rest, and
// a watch that checks it after every message the register handles. The program never
// installs the watch; the Windows tests do (tests/win/register_fixture.h), so that a test
// that breaks it fails at the message that broke it.
#include <cstddef>
#include <cstdint>

class RegisterGrid;

// Whether the register (with an account open; without one it always holds) agrees with
// its list:
//  - rows 0 to lastRow are bound to consecutive entries of the view, row 0 to the entry at
//    view position topIndex; so no entry is bound to two rows and every bound entry is in
//    the list. The rows below are bound to nothing and their cells are empty. A window
//    that is not full ends with the view's last entry, and it never starts past it. The
//    cursor row's entry keeps its row while the row is not left, even when a mark just
//    committed hides it from the Current view (its Balance cell is then not compared);
//  - each bound row's cells show its entry's record: the mark, the date as the converter
//    shows it, the number, the description, the amounts with their commas (the cursor
//    cell's amount may be without them, as entering the cell left it). A row typed into
//    since it was last shown (the row being edited) is not compared;
//  - each bound row's Balance cell and the two fields of the balance line show the
//    running balances of the view, computed afresh from the records;
//  - the list is in date order apart from the entry of the cursor row (the row being
//    edited, committed by Tab but not yet left) and entries without a date.
// On false, why receives the first disagreement found (size bytes at most, 0-ended).
bool RegisterInvariantHolds(const RegisterGrid& grid, char* why, size_t size);
// The same for the program's register.
bool RegisterInvariantHolds(char* why, size_t size);

// Told that the invariant broke: the message after which it was found (its id and first
// parameter, as the window procedure got them) and why (as RegisterInvariantHolds says).
using RegisterInvariantFailure = void (*)(unsigned message, uintptr_t wParam, const char* why);

// Installs failure as the watch on the program's register, or removes the watch (nullptr).
// While one is installed, the invariant is checked each time a message of the register
// ends: a key, character, mouse button, wheel, cut, paste, clear, undo or context-menu
// message of a cell, and a menu or accelerator command, scroll-bar, wheel, focus, paint or
// close message of the main window. A message handled while another one is still being
// handled (a message box open inside a command runs the thread's messages) is not
// checked; the outer one is, when it ends. failure is called every time a check fails.
void WatchRegisterInvariant(RegisterInvariantFailure failure);

// One message of the register, from its window procedures: made when the message comes
// in, it checks the invariant (with a watch installed) when it goes out of scope and no
// other message of the register is still being handled.
class RegisterMessage {
public:
    RegisterMessage(unsigned message, uintptr_t wParam);
    ~RegisterMessage();
    RegisterMessage(const RegisterMessage&) = delete;
    RegisterMessage& operator=(const RegisterMessage&) = delete;

private:
    unsigned message_;
    uintptr_t wParam_;
};

#pragma once
// Whether the program may end with the open account: the last changes are saved first,
// and changes that cannot be saved are given up only when the user agrees to lose them.

// How the Exit command comes out.
enum class ExitDecision {
    RowRefused,  // the register kept the cursor in a last row with text but no date (it has said why)
    Stay,        // the user chose to stay, or a refusal of the commit or the save has been shown
    Close,       // the program is to close now
};

// The Exit command, its guards included: Close either with the account saved and "Are you
// sure?" ("Quit") answered Yes, or after the user agreed to quit and lose changes that
// could not be saved ("The latest changes could not be saved. Quit and lose them?").
ExitDecision DecideExit();

// A request to close the main window (the close box, the start-up loop's Quit, the close
// that Exit asks for), its guards included: true when the window may be destroyed. After
// the user has agreed to lose the changes nothing more is asked.
bool MayCloseProgram();

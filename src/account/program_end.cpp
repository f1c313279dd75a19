#include "account/program_end.h"

#include "register/register_grid.h"
#include "storage/save_account.h"
#include "common/app_state.h"
#include "common/message_box.h"

namespace {

// Set once the user has agreed to quit without the changes that could not be saved.
bool changesGivenUp = false;

enum class Leaving { Stay, Saved, LoseChanges };

// Whether the program may end, once the guards of its end have run: when they left the
// account saved, yes; when a save failed (during them, or now for changes they left), the
// user decides whether to quit and lose the changes; any other refusal keeps it open (the
// register has said why).
Leaving DecideLeaving(bool guardsPassed, unsigned failedSavesBefore) {
    if (guardsPassed && appState.accountOpen && appState.accountModified)
        guardsPassed = registerGrid.CommitAllRows() && registerGrid.SaveOpenAccount();
    if (guardsPassed) return Leaving::Saved;
    if (FailedSaveCount() == failedSavesBefore) return Leaving::Stay;
    const int answer = ShowMessage(appState.mainWindow, "The latest changes could not be saved. Quit and lose them?",
                                   "Quit", MB_YESNO | MB_ICONQUESTION);
    return answer == IDYES ? Leaving::LoseChanges : Leaving::Stay;
}

}  // namespace

// Runs its guards itself, so that a save that fails in them still leads to the question.
ExitDecision DecideExit() {
    const unsigned failedSaves = FailedSaveCount();
    if (!registerGrid.CheckLastRowDate()) return ExitDecision::RowRefused;
    const Leaving leaving = DecideLeaving(registerGrid.CommitBeforeCommand(), failedSaves);
    // Who agreed to lose the changes has answered the quit question already.
    if (leaving == Leaving::LoseChanges) {
        changesGivenUp = true;
        return ExitDecision::Close;
    }
    if (leaving == Leaving::Saved && AskAreYouSure(appState.mainWindow, "Quit")) return ExitDecision::Close;
    return ExitDecision::Stay;
}

bool MayCloseProgram() {
    if (changesGivenUp) return true;
    const unsigned failedSaves = FailedSaveCount();
    if (!registerGrid.DiscardBlankLastRow()) return false;
    return DecideLeaving(registerGrid.CommitBeforeCommand(), failedSaves) != Leaving::Stay;
}

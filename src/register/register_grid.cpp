// The grid over the list: which entries the 19 rows show, the balance line, the cursor,
// and the two entry points of an account's life.
#include "register/register_grid.h"

#include <windows.h>

#include "common/app_state.h"
#include "ledger/amounts.h"
#include "ledger/transaction_list.h"
#include "register/register_windows.h"
#include "storage/program_ledger.h"
#include "storage/save_account.h"

namespace {

bool ShownInView(const TransactionNode* node) {
    return appState.viewMode != ViewCurrent || !node->record->IsReconciled();
}

}  // namespace

RegisterGrid::RegisterGrid(int firstCellId) : firstId(firstCellId) {
    for (int r = 0; r < kRowCount; ++r) rows[r] = RegisterRow(firstCellId + kColumnCount * r);
    balanceOpening.id = firstCellId + kOpeningBalanceCell;
    balanceOpening.cellIndex = kOpeningBalanceCell;
    balanceOpening.kind = CellBalance;
    balanceEnding.id = firstCellId + kEndingBalanceCell;
    balanceEnding.cellIndex = kEndingBalanceCell;
    balanceEnding.kind = CellBalance;
}

TransactionNode* RegisterGrid::EntryOfRow(int row) const {
    return row >= 0 && row < kRowCount ? rowEntries[row] : nullptr;
}

void RegisterGrid::DisplayBalanceLine() {
    FormatBalanceText(appState.endingBalance, balanceEnding.text, sizeof balanceEnding.text);
    balanceEnding.Display();
    FormatBalanceText(appState.openingBalance, balanceOpening.text, sizeof balanceOpening.text);
    balanceOpening.Display();
}

void RegisterGrid::ShowFrom(TransactionNode* node) {
    // An entry whose date or number was just changed moves to its place first.
    if (TransactionNode* edited = rowEntries[currentRow]) {
        transactionList.SortList(edited, appState.viewMode, appState.topIndex);
        transactionList.SortListForward(edited, appState.viewMode, appState.topIndex);
    }
    ResetColumns();
    lastRow = -1;
    ForgetEntries();
    RecalculateBalances();
    for (int r = 0; r < kRowCount; ++r) {
        while (node && !ShownInView(node)) node = node->next;
        if (node) {
            rowEntries[r] = node;
            rows[r].ShowRecord(*node->record);
            rows[r].ShowBalance(node->balance);
            lastRow = r;
            node = node->next;
        } else if (r > 0) {
            rows[r].ClearRow();
        } else {
            // Nothing to show in the first row: the register offers an empty entry.
            TransactionNode* added = transactionList.Append();
            if (!added) break;
            RecalculateBalances();
            rowEntries[0] = added;
            rows[0].ShowRecord(*added->record);
            rows[0].ShowBalance(added->balance);
            lastRow = 0;
            transactionList.cursor = added;
            SetCurrentCell(0, -1);
            currentColumn = ColumnDate;
        }
    }
    if (lastRow < 0) lastRow = 0;
    DisplayBalanceLine();
}

void RegisterGrid::ShowBalances(TransactionNode* node) {
    RecalculateBalances();
    for (int r = 0; r < kRowCount; ++r) {
        while (node && !ShownInView(node)) node = node->next;
        if (!node) break;
        rowEntries[r] = node;
        rows[r].ShowBalance(node->balance);
        node = node->next;
    }
    DisplayBalanceLine();
}

void RegisterGrid::ShowTotals() {
    RecalculateBalances();
    DisplayBalanceLine();
}

void RegisterGrid::ClearAll() {
    for (RegisterRow& row : rows) row.ClearRow();
    balanceOpening.text[0] = 0;
    balanceOpening.Display();
    balanceEnding.text[0] = 0;
    balanceEnding.Display();
    currentRow = 1;
    currentColumn = ColumnNumber;
}

void RegisterGrid::ForgetEntries() {
    for (TransactionNode*& entry : rowEntries) entry = nullptr;
}

void RegisterGrid::ResetColumns() {
    for (RegisterRow& row : rows) row.column = ColumnDate;
}

void RegisterGrid::SetCurrentCell(int row, int column) {
    if (row != -1) currentRow = row;
    if (currentRow > lastRow) {
        currentRow = lastRow < 0 ? 0 : lastRow;
        currentColumn = ColumnDate;
        return;
    }
    if (column != -1) currentColumn = column;
    rows[currentRow].FocusCell(column);
    if (column == -1) currentColumn = rows[currentRow].column;
}

int RegisterGrid::CheckRowDate(int row) {
    TransactionNode* node = rowEntries[row];
    if (node && !rows[row].NeedsChecks(*node->record)) return rows[row].dateState = DateOk;
    return rows[row].CheckDate();
}

int RegisterGrid::PeekRowDate(int row) {
    TransactionNode* node = rowEntries[row];
    if (node && !rows[row].NeedsChecks(*node->record)) return rows[row].dateState = DateOk;
    return rows[row].PeekDate();
}

bool RegisterGrid::IsUntouchedBlankEntry(int row) {
    TransactionNode* node = rowEntries[row];
    return node && node == transactionList.tail && !rows[row].edited && !node->record->HasDate() && rows[row].IsBlank();
}

void RegisterGrid::NoteCellChanged(int cellIndex) {
    if (showing || !appState.accountOpen || cellIndex < 0 || cellIndex >= kGridCellCount) return;
    const int row = cellIndex / kColumnCount;
    if (!rowEntries[row]) return;
    rows[row].edited = true;
    appState.accountModified = true;
}

bool RegisterGrid::SaveOpenAccount() {
    // The entry being edited goes to its date-order place; when it moved, every row is
    // shown again from the list, so that no row goes on naming another entry's node.
    bool moved = false;
    if (TransactionNode* edited = rowEntries[currentRow]) {
        moved = transactionList.SortList(edited, appState.viewMode, appState.topIndex);
        moved = transactionList.SortListForward(edited, appState.viewMode, appState.topIndex) || moved;
    }
    const bool saved = SaveAccount(nullptr);
    saveFailed = !saved;
    if (moved) ShowFrom(transactionList.cursor);
    return saved;
}

void RegisterGrid::ShowLoadedAccount() {
    ForgetEntries();
    enteredCell = -1;
    RecalculateBalances();
    transactionList.Locate(appState.topIndex, appState.viewMode);
    currentRow = 0;
    ShowFrom(transactionList.cursor);
    SetCurrentCell(lastRow, ColumnDate);
    currentColumn = ColumnDate;
    UpdateScrollRange();
    SyncScrollPos();
}

void RegisterGrid::EmptyRegister() {
    ClearAll();
    ForgetEntries();
    lastRow = 0;
    currentRow = 0;
    currentColumn = ColumnDate;
    enteredCell = -1;
    saveFailed = false;
    SetScrollRange(scrollBar, SB_CTL, 0, 0, FALSE);
    SetScrollPos(scrollBar, SB_CTL, 0, TRUE);
}

void RegisterGrid::ScrollToEntry(int position) {
    const int count = appState.transactionCount;
    if (position < 0) position = 0;
    if (count > 0 && position > count - 1) position = count - 1;
    if (position < kPageRows && count < kPageRows) {
        SetCurrentCell(position, ColumnDate);
        return;
    }
    appState.topIndex = position;
    transactionList.Locate(position, appState.viewMode);
    ShowFrom(transactionList.cursor);
    SetCurrentCell(0, ColumnDate);
}

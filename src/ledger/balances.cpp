#include "ledger/balances.h"

#include <cmath>
#include <cstring>

#include "ledger/amounts.h"

namespace {

// The bits of limitsPassed, as the result codes name them.
constexpr int kOpeningPassed = 1;
constexpr int kEndingPassed = 2;

// The entry's balance on top of previous, snapped into the zero band. An amount the
// register cannot hold (from a damaged file) makes the balance no number at all, which
// counts as beyond the limit here and everywhere after it.
double NextBalance(const TransactionRecord& record, double previous) {
    if (!IsUsableAmount(record.Payment()) || !IsUsableAmount(record.Deposit())) return std::nan("");
    return SnapToZero(record.Amount() + previous);
}

// What a pass carries from one entry to the next.
struct Carry {
    double reconciled = 0.0;  // running total of the reconciled entries
    double shown = 0.0;       // running balance of the entries shown
    int count = 0;            // entries shown
    int passed = 0;           // limits passed (kOpeningPassed, kEndingPassed)
};

Carry FromMemo(const BalanceCarry& kept) {
    return {kept.reconciledTotal, kept.shownBalance, kept.shownCount, kept.limitsPassed};
}

// Where a computation keeps what it carried: past the entry in front of the list's cursor,
// the first the register shows, so that a change in the register's window starts there.
// The pass that walks past it fills in the part it carries.
struct AnchorTaking {
    TransactionNode* node = nullptr;
    Carry carry;
    int parts = 0;   // the passes that have walked past it
};

int ResultOf(int passed) {
    if (passed & kEndingPassed) return EndingTooLarge;
    return (passed & kOpeningPassed) ? OpeningTooLarge : BalanceOk;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Current view, first pass, from `from` on: the reconciled entries in list order. Their
// balances stay in their nodes; the view does not show them.
Carry ReconciledPass(TransactionNode* from, Carry carry, AnchorTaking& anchor) {
    for (TransactionNode* node = from; node; node = node->next) {
        if (node->record->IsReconciled()) {
            node->balance = NextBalance(*node->record, carry.reconciled);
            if (IsBeyondBalanceLimit(node->balance)) carry.passed |= kOpeningPassed;
            carry.reconciled = node->balance;
        }
        if (node != anchor.node) continue;
        anchor.carry.reconciled = carry.reconciled;
        anchor.carry.passed |= carry.passed & kOpeningPassed;
        ++anchor.parts;
    }
    return carry;
}

// Current view, second pass, from `from` on: the unreconciled entries carry on from the
// reconciled total (carried in as carry.shown at the head).
Carry UnreconciledPass(TransactionNode* from, Carry carry, AnchorTaking& anchor) {
    for (TransactionNode* node = from; node; node = node->next) {
        if (!node->record->IsReconciled()) {
            node->balance = NextBalance(*node->record, carry.shown);
            ++carry.count;
            if (IsBeyondBalanceLimit(node->balance)) carry.passed |= kEndingPassed;
            carry.shown = node->balance;
        }
        if (node != anchor.node) continue;
        anchor.carry.shown = carry.shown;
        anchor.carry.count = carry.count;
        anchor.carry.passed |= carry.passed & kEndingPassed;
        ++anchor.parts;
    }
    return carry;
}

// All view, from `from` on: every entry in list order. The reconciled total is gathered on
// the same walk; it is the very sum the Current view's first pass builds, and the
// balances that pass would leave in reconciled nodes are replaced here anyway.
Carry AllEntriesPass(TransactionNode* from, Carry carry, AnchorTaking& anchor) {
    for (TransactionNode* node = from; node; node = node->next) {
        const TransactionRecord& record = *node->record;
        if (record.IsReconciled()) {
            carry.reconciled = NextBalance(record, carry.reconciled);
            if (IsBeyondBalanceLimit(carry.reconciled)) carry.passed |= kOpeningPassed;
        }
        node->balance = NextBalance(record, carry.shown);
        ++carry.count;
        if (IsBeyondBalanceLimit(node->balance)) carry.passed |= kEndingPassed;
        carry.shown = node->balance;
        if (node != anchor.node) continue;
        anchor.carry = carry;
        anchor.parts = 2;
    }
    return carry;
}

// The Current view from behind `start` (none: from the head). The reconciled pass carries
// on from start's carry; the unreconciled one too while the reconciled total it builds on
// comes out bit for bit as it was, and from the head when it does not.
Carry CurrentViewFrom(TransactionList& list, TransactionNode* start, const Carry& kept, double previousOpening,
                      AnchorTaking& anchor, bool& fromHead) {
    TransactionNode* from = start ? start->next : list.head;
    const Carry reconciled = ReconciledPass(from, start ? kept : Carry{}, anchor);
    const double opening = reconciled.reconciled;
    Carry unreconciled = kept;
    if (!start || !SameBits(opening, previousOpening)) {
        from = list.head;
        unreconciled = Carry{};
        unreconciled.shown = opening;
        fromHead = true;
    }
    unreconciled = UnreconciledPass(from, unreconciled, anchor);
    unreconciled.reconciled = opening;
    unreconciled.passed = (unreconciled.passed & kEndingPassed) | (reconciled.passed & kOpeningPassed);
    return unreconciled;
}

// kept: the anchor the computation started behind, still in front of everything when the
// new one could not be taken (the cursor in front of where the passes began).
int Finish(TransactionList& list, int viewMode, const Carry& carry, const AnchorTaking& anchor,
           const AnchorTaking& kept, BalanceTotals& totals) {
    BalanceMemo& memo = list.balances;
    memo.state = BalanceMemo::Fresh;
    memo.staleFrom = nullptr;
    memo.viewMode = viewMode;
    memo.result = ResultOf(carry.passed);
    memo.openingBalance = carry.reconciled;
    memo.endingBalance = carry.shown;
    memo.transactionCount = carry.count;
    const AnchorTaking& taken = anchor.node && anchor.parts == 2 ? anchor : kept;
    memo.anchor = taken.node;
    memo.anchorCarry = {taken.carry.reconciled, taken.carry.shown, taken.carry.count, taken.carry.passed};
    totals.openingBalance = memo.openingBalance;
    totals.endingBalance = memo.endingBalance;
    totals.transactionCount = memo.transactionCount;
    return memo.result;
}

// From behind start (none: the head) with what it carried, keeping the anchor in front of
// the cursor when the passes walk past it.
int ComputeFrom(TransactionList& list, int viewMode, TransactionNode* start, const Carry& kept, BalanceTotals& totals) {
    AnchorTaking anchor;
    anchor.node = list.cursor ? list.cursor->prev : nullptr;
    AnchorTaking old;
    old.node = start;
    old.carry = kept;
    const double previousOpening = list.balances.openingBalance;
    if (viewMode == ViewCurrent) {
        bool fromHead = false;
        const Carry carry = CurrentViewFrom(list, start, kept, previousOpening, anchor, fromHead);
        // Balances built on another reconciled total: the old anchor's carry no longer holds.
        if (fromHead) old = AnchorTaking{};
        return Finish(list, viewMode, carry, anchor, old, totals);
    }
    const Carry carry = AllEntriesPass(start ? start->next : list.head, start ? kept : Carry{}, anchor);
    return Finish(list, viewMode, carry, anchor, old, totals);
}

}  // namespace

int RecalculateBalances(TransactionList& list, int viewMode, BalanceTotals& totals) {
    return ComputeFrom(list, viewMode, nullptr, Carry{}, totals);
}

int UpdateBalances(TransactionList& list, int viewMode, BalanceTotals& totals) {
    const BalanceMemo& memo = list.balances;
    if (memo.state == BalanceMemo::Unknown || memo.viewMode != viewMode) return RecalculateBalances(list, viewMode, totals);
    if (memo.state == BalanceMemo::StaleFrom) {
        // The anchor stands in front of every change since it was taken (the list drops it
        // otherwise); without one the computation starts at the head.
        TransactionNode* start = memo.anchor;
        return ComputeFrom(list, viewMode, start, start ? FromMemo(memo.anchorCarry) : Carry{}, totals);
    }
    totals.openingBalance = memo.openingBalance;
    totals.endingBalance = memo.endingBalance;
    totals.transactionCount = memo.transactionCount;
    return memo.result;
}

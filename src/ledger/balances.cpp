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

// What a pass starting at from (none: behind the tail) carries in: what the node in front
// of it kept, or nothing at the head.
Carry CarryInto(const TransactionList& list, const TransactionNode* from) {
    const TransactionNode* last = from ? from->prev : list.tail;
    Carry carry;
    if (!last) return carry;
    carry.reconciled = last->reconciledTotal;
    carry.shown = last->shownBalance;
    carry.count = last->shownCount;
    carry.passed = last->limitsPassed;
    return carry;
}

int ResultOf(int passed) {
    if (passed & kEndingPassed) return EndingTooLarge;
    return (passed & kOpeningPassed) ? OpeningTooLarge : BalanceOk;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Current view, first pass, from `from` on: the reconciled entries in list order. Their
// balances stay in their nodes; the view does not show them.
Carry ReconciledPass(TransactionNode* from, Carry carry) {
    for (TransactionNode* node = from; node; node = node->next) {
        if (node->record->IsReconciled()) {
            node->balance = NextBalance(*node->record, carry.reconciled);
            if (IsBeyondBalanceLimit(node->balance)) carry.passed |= kOpeningPassed;
            carry.reconciled = node->balance;
        }
        node->reconciledTotal = carry.reconciled;
        node->limitsPassed = (node->limitsPassed & ~kOpeningPassed) | (carry.passed & kOpeningPassed);
    }
    return carry;
}

// Current view, second pass, from `from` on: the unreconciled entries carry on from the
// reconciled total (carried in as carry.shown at the head).
Carry UnreconciledPass(TransactionNode* from, Carry carry) {
    for (TransactionNode* node = from; node; node = node->next) {
        if (!node->record->IsReconciled()) {
            node->balance = NextBalance(*node->record, carry.shown);
            ++carry.count;
            if (IsBeyondBalanceLimit(node->balance)) carry.passed |= kEndingPassed;
            carry.shown = node->balance;
        }
        node->shownBalance = carry.shown;
        node->shownCount = carry.count;
        node->limitsPassed = (node->limitsPassed & ~kEndingPassed) | (carry.passed & kEndingPassed);
    }
    return carry;
}

// All view, from `from` on: every entry in list order. The reconciled total is gathered on
// the same walk; it is the very sum the Current view's first pass builds, and the
// balances that pass would leave in reconciled nodes are replaced here anyway.
Carry AllEntriesPass(TransactionNode* from, Carry carry) {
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
        node->reconciledTotal = carry.reconciled;
        node->shownBalance = carry.shown;
        node->shownCount = carry.count;
        node->limitsPassed = carry.passed;
    }
    return carry;
}

// The Current view from `from` on (the head: everything). The reconciled pass carries on
// from the node in front; the unreconciled one too while the reconciled total it builds on
// comes out bit for bit as it was, and from the head when it does not.
Carry CurrentViewFrom(TransactionList& list, TransactionNode* from, double previousOpening, bool fromHead) {
    Carry reconciled = ReconciledPass(from, CarryInto(list, from));
    const double opening = reconciled.reconciled;
    TransactionNode* unreconciledFrom = from;
    Carry unreconciled = CarryInto(list, from);
    const bool nothingInFront = from ? !from->prev : !list.tail;
    if (fromHead || nothingInFront || !SameBits(opening, previousOpening)) {
        unreconciledFrom = list.head;
        unreconciled = Carry{};
        unreconciled.shown = opening;
    }
    unreconciled = UnreconciledPass(unreconciledFrom, unreconciled);
    unreconciled.reconciled = opening;
    unreconciled.passed = (unreconciled.passed & kEndingPassed) | (reconciled.passed & kOpeningPassed);
    return unreconciled;
}

int Finish(TransactionList& list, int viewMode, const Carry& carry, BalanceTotals& totals) {
    BalanceMemo& memo = list.balances;
    memo.state = BalanceMemo::Fresh;
    memo.staleFrom = nullptr;
    memo.viewMode = viewMode;
    memo.result = ResultOf(carry.passed);
    memo.openingBalance = carry.reconciled;
    memo.endingBalance = carry.shown;
    memo.transactionCount = carry.count;
    totals.openingBalance = memo.openingBalance;
    totals.endingBalance = memo.endingBalance;
    totals.transactionCount = memo.transactionCount;
    return memo.result;
}

}  // namespace

int RecalculateBalances(TransactionList& list, int viewMode, BalanceTotals& totals) {
    if (viewMode == ViewCurrent) return Finish(list, viewMode, CurrentViewFrom(list, list.head, 0.0, true), totals);
    return Finish(list, viewMode, AllEntriesPass(list.head, Carry{}), totals);
}

int UpdateBalances(TransactionList& list, int viewMode, BalanceTotals& totals) {
    const BalanceMemo& memo = list.balances;
    if (memo.state == BalanceMemo::Unknown || memo.viewMode != viewMode) return RecalculateBalances(list, viewMode, totals);
    if (memo.state == BalanceMemo::StaleFrom) {
        TransactionNode* from = memo.staleFrom;
        if (viewMode == ViewCurrent) return Finish(list, viewMode, CurrentViewFrom(list, from, memo.openingBalance, false), totals);
        return Finish(list, viewMode, AllEntriesPass(from, CarryInto(list, from)), totals);
    }
    totals.openingBalance = memo.openingBalance;
    totals.endingBalance = memo.endingBalance;
    totals.transactionCount = memo.transactionCount;
    return memo.result;
}

#pragma once
#include <cstddef>

#include "ledger/transaction_record.h"

// One link of the register. The node owns its record; records move between nodes when
// the list is put in order, while balance stays with the node's position.
struct TransactionNode {
    TransactionRecord* record = nullptr;
    double balance = 0.0;          // running balance after this entry (written by ledger/balances.h)
    TransactionNode* next = nullptr;
    TransactionNode* prev = nullptr;
};

// What the balance computation has gathered once past an entry (ledger/balances.h).
struct BalanceCarry {
    double reconciledTotal = 0.0;   // running total of the reconciled entries
    double shownBalance = 0.0;      // running balance of the entries the view shows
    int shownCount = 0;             // entries the view shows, this one included
    int limitsPassed = 0;           // BalanceResult bits of the limits passed so far
};

// How far the balances that a list's nodes hold are still those its entries give. The
// list's own changes (entries added, removed or put in order) move staleFrom toward the
// head; a changed mark or amount is told with NoteEntryChanged; the computation of
// ledger/balances.h reads and renews the rest.
struct BalanceMemo {
    enum State : int { Unknown, Fresh, StaleFrom };
    int state = Unknown;
    // With StaleFrom: the first entry whose balance must be computed again; none when only
    // the totals behind the tail must (the tail has gone).
    TransactionNode* staleFrom = nullptr;
    int viewMode = 0;   // the view the balances were computed for
    int result = 0;     // and what that computation gave
    double openingBalance = 0.0;
    double endingBalance = 0.0;
    int transactionCount = 0;
    // An entry in front of every change since, and what the computation carried past it:
    // the next one starts behind it. The computation keeps it in front of the list's
    // cursor (where the register's window starts); none when not known.
    TransactionNode* anchor = nullptr;
    BalanceCarry anchorCarry;
};

// The two views of the register: Current hides the reconciled entries.
enum ViewMode : int { ViewAll = 0, ViewCurrent = 1 };

// Whether viewMode shows record: Current leaves out the reconciled entries.
inline bool IsShownInView(const TransactionRecord& record, int viewMode) {
    return viewMode != ViewCurrent || !record.IsReconciled();
}

// The open account's entries in register order (date, then check number).
// viewMode is ViewCurrent (1) or ViewAll (0).
class TransactionList {
public:
    TransactionNode* head = nullptr;
    TransactionNode* tail = nullptr;
    TransactionNode* cursor = nullptr;   // found by the last Locate; the grid fills from it
    TransactionNode* walk = nullptr;     // head-to-tail iteration for writing the list out
    BalanceMemo balances;

    TransactionList() = default;
    ~TransactionList();
    TransactionList(const TransactionList&) = delete;
    TransactionList& operator=(const TransactionList&) = delete;

    // Links a node with a zeroed record after tail. On an empty list it also becomes
    // cursor and walk is reset. Returns nullptr, leaving the list as it was, when memory
    // for the node or its record cannot be had.
    TransactionNode* Append();
    // Where the records of a bulk load come from: exactly size bytes, in file order, into
    // bytes, or false.
    using RecordSource = bool (*)(void* context, void* bytes, std::size_t size);
    // Links count new entries after tail in one step: their nodes and records are one
    // allocation, source writes the records' bytes straight into it (nothing is zeroed or
    // copied first), and the links are set in one pass behind it. On an empty list the
    // first becomes cursor and walk is reset, as Append does. Returns false, leaving the
    // list as it was, when memory cannot be had or source fails. The entries are ordinary
    // ones afterwards: Remove, InsertBefore and Append work around them as around any.
    // Clear keeps the largest such allocation for the next load that fits it (and is not
    // far smaller than it).
    bool AppendRecords(std::size_t count, RecordSource source, void* context);
    // Releases every node and record and leaves the list empty.
    void Clear();
    // Links a node with a zeroed record directly in front of node (nullptr on no memory).
    TransactionNode* InsertBefore(TransactionNode* node);
    // Unlinks node, mends its neighbours and the ends, and releases it with its record.
    void Remove(TransactionNode* node);
    // Sets cursor to the entry shown at position k of the view. In the Current view with
    // k = 0 and no unreconciled entry, cursor rests on the last node. Positions beyond
    // the view leave cursor at nullptr. The walk starts from the nearest entry whose
    // position is known: the head, the last one located while nothing has changed since,
    // the balances' anchor, or the tail when the balances are all fresh.
    void Locate(int k, int viewMode);
    // node's record has a new mark or amount: the balances from it on are to be computed
    // again, and view positions found before are forgotten.
    void NoteEntryChanged(TransactionNode* node);
    // Nothing the nodes hold of their balances can be trusted any more.
    void ForgetBalances();
    // The node that holds record, looked for outward from hint (a node of this list; none:
    // from the head), so that a record a sort has moved a little is found in a few steps.
    TransactionNode* FindNear(TransactionNode* hint, const TransactionRecord* record) const;
    // walk becomes head when it is none, else walk->next.
    void WalkNext();

    // Move node's record toward the head (SortList) or the tail (SortListForward) until
    // it stands in order; records are exchanged, nodes and balances stay. After any
    // exchange cursor is found again with Locate(topIndex, viewMode), since the entry it
    // named may have moved. Undated records never move. Returns whether anything moved.
    bool SortList(TransactionNode* node, int viewMode, int topIndex);
    bool SortListForward(TransactionNode* node, int viewMode, int topIndex);

private:
    // Nodes and records are kept in blocks, nodes side by side and records side by side,
    // so that a walk over a long list runs through memory in order. Removed nodes wait,
    // still holding a record, for the next new entry.
    struct EntryBlock;
    struct BulkBlock;
    EntryBlock* newestBlock = nullptr;
    BulkBlock* newestBulk = nullptr;        // the blocks of AppendRecords, each sized to its load
    BulkBlock* spareBulk = nullptr;         // kept by Clear for the next AppendRecords
    int usedInNewestBlock = 0;
    TransactionNode* freeNodes = nullptr;   // chained through next
    // The last entry Locate found, the number of entries its view shows before it, and
    // that view; none after any change that could move view positions.
    TransactionNode* located_ = nullptr;
    int locatedBefore_ = 0;
    int locatedView_ = 0;

    void NoteStaleFrom(TransactionNode* node);
    void WalkToPosition(TransactionNode* from, int before, int k, int viewMode);

    TransactionNode* NewNode();
    void ReleaseNode(TransactionNode* node);
    void ReleaseStorage();
    BulkBlock* TakeBulk(std::size_t count);
    void KeepAsSpare(BulkBlock* block);
    static void FreeBulk(BulkBlock* block);
};

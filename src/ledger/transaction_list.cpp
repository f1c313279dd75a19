#include "ledger/transaction_list.h"

#include <cstddef>
#include <new>
#include <utility>

#include "common/log.h"

// Under AddressSanitizer a removed node and its record are marked unusable until they
// are handed out again, so that a stale reference to a removed entry is still caught.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRASSLEAF_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRASSLEAF_ADDRESS_SANITIZER 1
#endif
#if defined(BRASSLEAF_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#define MARK_UNUSABLE(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define MARK_USABLE(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define MARK_UNUSABLE(address, size) ((void)(address), (void)(size))
#define MARK_USABLE(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr int kEntriesPerBlock = 256;

// A removed node keeps next as the link of the free chain; the rest is unusable.
void MarkReleased(TransactionNode* node) {
    MARK_UNUSABLE(node->record, sizeof *node->record);
    MARK_UNUSABLE(&node->record, sizeof node->record);
    MARK_UNUSABLE(&node->balance, sizeof node->balance);
    MARK_UNUSABLE(&node->prev, sizeof node->prev);
}

void MarkReused(TransactionNode* node) {
    MARK_USABLE(&node->record, sizeof node->record);
    MARK_USABLE(&node->balance, sizeof node->balance);
    MARK_USABLE(&node->prev, sizeof node->prev);
    MARK_USABLE(node->record, sizeof *node->record);
}

void ExchangeRecords(TransactionNode* a, TransactionNode* b) { std::swap(a->record, b->record); }

// Toward the head: should current stand in front of previous? Same-day entries are
// ordered by number only when both have one, so unnumbered entries keep their place.
bool BelongsBefore(const TransactionRecord& current, const TransactionRecord& previous) {
    if (current.Year() != previous.Year()) return current.Year() < previous.Year();
    const int currentDay = current.DayOfYear();
    const int previousDay = previous.DayOfYear();
    LogMessage("SortList: iCurrentD %i > iNextD %i  iCurrentD > iNextD %i", currentDay, previousDay,
               currentDay > previousDay ? 1 : 0);
    if (currentDay != previousDay) return currentDay < previousDay;
    const unsigned currentNumber = current.Number();
    const unsigned previousNumber = previous.Number();
    LogMessage("iNextN %i  iCurrentN %i  (iCurrentN >= iNextN) %i", static_cast<int>(previousNumber),
               static_cast<int>(currentNumber), currentNumber >= previousNumber ? 1 : 0);
    if (previousNumber == 0 || currentNumber == 0) return false;
    return currentNumber < previousNumber;
}

// Toward the tail: should current stand behind following? The mirror of BelongsBefore.
bool BelongsAfter(const TransactionRecord& current, const TransactionRecord& following) {
    if (current.Year() != following.Year()) return current.Year() > following.Year();
    if (current.DayOfYear() != following.DayOfYear()) return current.DayOfYear() > following.DayOfYear();
    const unsigned currentNumber = current.Number();
    const unsigned followingNumber = following.Number();
    if (currentNumber == 0 || followingNumber == 0) return false;
    return currentNumber > followingNumber;
}

bool ShownInView(const TransactionNode* node, int viewMode) {
    return viewMode != ViewCurrent || !node->record->IsReconciled();
}

// Whichever of two entries of one list comes first; none stands behind the tail. The
// walk goes out from both at once, so it takes as many steps as they are apart (or as the
// later one is from the tail).
TransactionNode* EarlierOf(TransactionNode* a, TransactionNode* b) {
    if (a == b || !b) return a;
    if (!a) return b;
    for (TransactionNode *fromA = a, *fromB = b;; ) {
        fromA = fromA->next;
        fromB = fromB->next;
        if (fromA == b || !fromB) return a;
        if (fromB == a || !fromA) return b;
    }
}

}  // namespace

// Cache-line aligned, so that each record takes exactly two lines.
struct alignas(64) TransactionList::EntryBlock {
    TransactionNode nodes[kEntriesPerBlock];
    TransactionRecord records[kEntriesPerBlock];
    EntryBlock* older = nullptr;
};

constexpr std::size_t kBulkEntrySize = sizeof(TransactionNode) + sizeof(TransactionRecord);
// Entries a kept block may have beyond twice a load and still take it.
constexpr std::size_t kSpareSlack = 4096;

// The entries of one AppendRecords: this header, then room for capacity nodes, then for
// capacity records, in one allocation that nothing touches before the records are read
// into it. count of them are in use.
struct alignas(64) TransactionList::BulkBlock {
    BulkBlock* older;
    std::size_t capacity;
    std::size_t count;

    static std::size_t Bytes(std::size_t capacity) { return sizeof(BulkBlock) + capacity * kBulkEntrySize; }
    TransactionNode* Nodes() { return reinterpret_cast<TransactionNode*>(this + 1); }
    TransactionRecord* Records() { return reinterpret_cast<TransactionRecord*>(Nodes() + capacity); }
};

void TransactionList::FreeBulk(BulkBlock* block) {
    MARK_USABLE(block, BulkBlock::Bytes(block->capacity));
    block->~BulkBlock();
    ::operator delete(static_cast<void*>(block), std::align_val_t{alignof(BulkBlock)});
}

TransactionList::BulkBlock* TransactionList::TakeBulk(std::size_t count) {
    // The block a cleared list kept: its pages are there already, which spares a long
    // account most of its opening time when it (or another) is opened again. One far
    // larger than the load is given back instead, so that a small account never holds the
    // memory of a long one.
    if (spareBulk && spareBulk->capacity >= count && spareBulk->capacity - count <= count + kSpareSlack) {
        BulkBlock* block = spareBulk;
        spareBulk = nullptr;
        MARK_USABLE(block, BulkBlock::Bytes(block->capacity));
        return block;
    }
    if (spareBulk) FreeBulk(spareBulk);
    spareBulk = nullptr;
    if (count > (static_cast<std::size_t>(-1) - sizeof(BulkBlock)) / kBulkEntrySize) return nullptr;
    void* memory = ::operator new(BulkBlock::Bytes(count), std::align_val_t{alignof(BulkBlock)}, std::nothrow);
    return memory ? ::new (memory) BulkBlock{nullptr, count, 0} : nullptr;
}

bool TransactionList::AppendRecords(std::size_t count, RecordSource source, void* context) {
    if (count == 0) return true;
    BulkBlock* block = TakeBulk(count);
    if (!block) return false;
    TransactionRecord* records = block->Records();
    if (!source(context, records, count * sizeof(TransactionRecord))) {
        KeepAsSpare(block);
        return false;
    }
    block->older = newestBulk;
    block->count = count;
    newestBulk = block;
    TransactionNode* nodes = block->Nodes();
    TransactionNode* previous = tail;
    for (std::size_t index = 0; index < count; ++index) {
        TransactionNode* node = ::new (&nodes[index]) TransactionNode;
        node->record = &records[index];
        node->prev = previous;
        if (previous) previous->next = node;
        previous = node;
    }
    if (!head) {
        head = nodes;
        cursor = nodes;
        walk = nullptr;
    }
    tail = previous;
    NoteStaleFrom(nodes);
    return true;
}

// The largest block stays for the next load, unusable meanwhile; a smaller one is freed.
void TransactionList::KeepAsSpare(BulkBlock* block) {
    if (spareBulk && spareBulk->capacity >= block->capacity) {
        FreeBulk(block);
        return;
    }
    if (spareBulk) FreeBulk(spareBulk);
    block->older = nullptr;
    block->count = 0;
    spareBulk = block;
    MARK_UNUSABLE(block + 1, BulkBlock::Bytes(block->capacity) - sizeof(BulkBlock));
}

TransactionList::~TransactionList() {
    Clear();
    if (spareBulk) FreeBulk(spareBulk);
}

TransactionNode* TransactionList::NewNode() {
    TransactionNode* node = freeNodes;
    if (node) {
        freeNodes = node->next;
        MarkReused(node);
    } else {
        if (!newestBlock || usedInNewestBlock == kEntriesPerBlock) {
            EntryBlock* block = new (std::nothrow) EntryBlock;
            if (!block) return nullptr;
            block->older = newestBlock;
            newestBlock = block;
            usedInNewestBlock = 0;
        }
        node = &newestBlock->nodes[usedInNewestBlock];
        node->record = &newestBlock->records[usedInNewestBlock];
        ++usedInNewestBlock;
    }
    node->record->Zero();
    node->balance = 0.0;
    node->next = nullptr;
    node->prev = nullptr;
    return node;
}

void TransactionList::ReleaseNode(TransactionNode* node) {
    node->next = freeNodes;
    freeNodes = node;
    MarkReleased(node);
}

void TransactionList::ReleaseStorage() {
    while (newestBlock) {
        EntryBlock* older = newestBlock->older;
        MARK_USABLE(newestBlock, sizeof *newestBlock);
        delete newestBlock;
        newestBlock = older;
    }
    while (newestBulk) {
        BulkBlock* older = newestBulk->older;
        KeepAsSpare(newestBulk);
        newestBulk = older;
    }
    usedInNewestBlock = 0;
    freeNodes = nullptr;
}

TransactionNode* TransactionList::Append() {
    TransactionNode* node = NewNode();
    if (!node) return nullptr;
    node->prev = tail;
    if (tail) {
        tail->next = node;
    } else {
        head = node;
        cursor = node;
        walk = nullptr;
    }
    tail = node;
    NoteStaleFrom(node);
    return node;
}

void TransactionList::Clear() {
    // Every node and record lives in the list's blocks, bulk or not: releasing them releases all.
    ReleaseStorage();
    head = tail = cursor = walk = nullptr;
    ForgetBalances();
}

TransactionNode* TransactionList::InsertBefore(TransactionNode* node) {
    if (!node) return nullptr;
    TransactionNode* added = NewNode();
    if (!added) return nullptr;
    added->next = node;
    added->prev = node->prev;
    if (node->prev) {
        node->prev->next = added;
    } else {
        head = added;
    }
    node->prev = added;
    NoteStaleFrom(added);
    return added;
}

void TransactionList::Remove(TransactionNode* node) {
    if (!node) return;
    // The balances behind it are computed again from its follower on; what was carried
    // past it is gone with it.
    if (balances.anchor == node) balances.anchor = nullptr;
    if (balances.state == BalanceMemo::StaleFrom && balances.staleFrom == node) balances.staleFrom = node->next;
    NoteStaleFrom(node->next);
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        head = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        tail = node->prev;
    }
    // No reference to the released node may remain in the list.
    if (cursor == node) cursor = nullptr;
    if (walk == node) walk = nullptr;
    ReleaseNode(node);
}

void TransactionList::NoteStaleFrom(TransactionNode* node) {
    located_ = nullptr;
    if (balances.state == BalanceMemo::Unknown) return;
    // An anchor at or behind the change no longer carries what its entries give.
    TransactionNode* anchor = balances.anchor;
    if (anchor && node && (anchor == node || EarlierOf(anchor, node) == node)) balances.anchor = nullptr;
    if (balances.state == BalanceMemo::Fresh) {
        balances.state = BalanceMemo::StaleFrom;
        balances.staleFrom = node;
        return;
    }
    balances.staleFrom = EarlierOf(balances.staleFrom, node);
}

void TransactionList::NoteEntryChanged(TransactionNode* node) {
    if (node) NoteStaleFrom(node);
    else ForgetBalances();
}

void TransactionList::ForgetBalances() {
    located_ = nullptr;
    balances.state = BalanceMemo::Unknown;
    balances.staleFrom = nullptr;
    balances.anchor = nullptr;
}

// From `from` (none: behind the tail), with `before` entries of the view in front of it,
// to the entry at position k, forward or back.
void TransactionList::WalkToPosition(TransactionNode* from, int before, int k, int viewMode) {
    TransactionNode* node = from;
    if (k < before) {
        for (node = from ? from->prev : tail; node; node = node->prev) {
            if (!ShownInView(node, viewMode)) continue;
            if (--before == k) break;
        }
    } else {
        for (; node; node = node->next) {
            if (!ShownInView(node, viewMode)) {
                // With every entry from here on reconciled, position 0 rests on the last node.
                if (k == 0 && !node->next) break;
                continue;
            }
            if (before == k) break;
            ++before;
        }
    }
    cursor = node;
    if (node && ShownInView(node, viewMode)) {
        located_ = node;
        locatedBefore_ = k;
        locatedView_ = viewMode;
    }
}

void TransactionList::Locate(int k, int viewMode) {
    if (k < 0) {
        // No position before the first: the All view rests on the head, the Current view on none.
        cursor = viewMode == ViewCurrent ? nullptr : head;
        return;
    }
    TransactionNode* from = head;
    int before = 0;
    auto consider = [&](TransactionNode* node, int shownBefore) {
        if (shownBefore < 0) return;
        const int distance = k > shownBefore ? k - shownBefore : shownBefore - k;
        if (distance < (k > before ? k - before : before - k)) {
            from = node;
            before = shownBefore;
        }
    };
    const bool memoInView = balances.viewMode == viewMode;
    if (memoInView && balances.state == BalanceMemo::Fresh) {
        // Every count holds: a position past the view's end is found without a walk.
        if (k >= balances.transactionCount) {
            cursor = viewMode == ViewCurrent && k == 0 ? tail : nullptr;
            return;
        }
        if (tail) consider(nullptr, balances.transactionCount);
    }
    // The anchor's count holds while it stands in front of every change.
    if (memoInView && balances.state != BalanceMemo::Unknown && balances.anchor)
        consider(balances.anchor->next, balances.anchorCarry.shownCount);
    if (located_ && locatedView_ == viewMode) consider(located_, locatedBefore_);
    WalkToPosition(from, before, k, viewMode);
}

TransactionNode* TransactionList::FindNear(TransactionNode* hint, const TransactionRecord* record) const {
    TransactionNode* forward = hint ? hint : head;
    TransactionNode* back = forward ? forward->prev : nullptr;
    while (forward || back) {
        if (forward) {
            if (forward->record == record) return forward;
            forward = forward->next;
        }
        if (back) {
            if (back->record == record) return back;
            back = back->prev;
        }
    }
    return nullptr;
}

void TransactionList::WalkNext() { walk = walk ? walk->next : head; }

bool TransactionList::SortList(TransactionNode* node, int viewMode, int topIndex) {
    if (!node || !node->record->HasDate()) return false;
    bool moved = false;
    while (node->prev && BelongsBefore(*node->record, *node->prev->record)) {
        ExchangeRecords(node, node->prev);
        node = node->prev;
        moved = true;
    }
    // The record now stands at node, the earliest of the entries it passed.
    if (moved) NoteStaleFrom(node);
    if (moved) Locate(topIndex, viewMode);
    return moved;
}

bool TransactionList::SortListForward(TransactionNode* node, int viewMode, int topIndex) {
    if (!node || !node->record->HasDate()) return false;
    bool moved = false;
    TransactionNode* first = node;
    while (node->next && BelongsAfter(*node->record, *node->next->record)) {
        ExchangeRecords(node, node->next);
        node = node->next;
        moved = true;
    }
    if (moved) NoteStaleFrom(first);
    if (moved) Locate(topIndex, viewMode);
    return moved;
}

#include "ledger/transaction_list.h"

#include <new>
#include <utility>

#include "app/log.h"

namespace {

void Release(TransactionNode* node) {
    delete node->record;
    delete node;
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

}  // namespace

TransactionNode* TransactionList::NewNode() {
    TransactionNode* node = new (std::nothrow) TransactionNode;
    if (!node) return nullptr;
    node->record = new (std::nothrow) TransactionRecord;
    if (!node->record) {
        delete node;
        return nullptr;
    }
    node->record->Zero();
    return node;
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
    return node;
}

void TransactionList::Clear() {
    TransactionNode* node = head;
    while (node) {
        TransactionNode* next = node->next;
        Release(node);
        node = next;
    }
    head = tail = cursor = walk = nullptr;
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
    return added;
}

void TransactionList::Remove(TransactionNode* node) {
    if (!node) return;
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
    Release(node);
}

void TransactionList::Locate(int k, int viewMode) {
    TransactionNode* node = head;
    if (viewMode != ViewCurrent) {
        for (int step = 0; step < k && node; ++step) node = node->next;
        cursor = node;
        return;
    }
    int shown = 0;
    for (; node; node = node->next) {
        if (node->record->IsReconciled()) {
            // With every entry from here on reconciled, position 0 rests on the last node.
            if (k == 0 && !node->next) break;
            continue;
        }
        if (shown == k) break;
        ++shown;
    }
    cursor = node;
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
    if (moved) Locate(topIndex, viewMode);
    return moved;
}

bool TransactionList::SortListForward(TransactionNode* node, int viewMode, int topIndex) {
    if (!node || !node->record->HasDate()) return false;
    bool moved = false;
    while (node->next && BelongsAfter(*node->record, *node->next->record)) {
        ExchangeRecords(node, node->next);
        node = node->next;
        moved = true;
    }
    if (moved) Locate(topIndex, viewMode);
    return moved;
}

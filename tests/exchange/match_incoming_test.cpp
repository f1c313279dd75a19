// Which incoming entries an account already holds: a table of the cases that matter and
// a randomized run whose every result is checked against the rules.
#include "exchange_test_support.h"

#include <cstdlib>
#include <random>

#include "exchange/match_incoming.h"

namespace {

// Makes a dated key; cents are negative for a payment. A number longer than the field is cut to
// fit, ending null included.
MatchKey Key(std::int32_t day, std::int64_t cents, const char* number = "") {
    MatchKey key{};
    key.dated = true;
    key.day = day;
    key.cents = cents;
    std::snprintf(key.number, sizeof key.number, "%s", number);
    return key;
}

struct MatchCase {
    const char* what;
    std::vector<MatchKey> existing;
    std::vector<MatchKey> incoming;
    std::vector<std::uint32_t> matched;   // per incoming: the existing index, or kNoMatch
};

// Runs MatchIncoming and recounts its answer: each kNoMatch adds one to fresh, and the two counts
// in the result must agree with that. Each call therefore checks the counts as well as the pairs
// it returns.
std::vector<std::uint32_t> Match(const std::vector<MatchKey>& existing, const std::vector<MatchKey>& incoming) {
    // One place more than needed, so the capacity is 1 and not 0 when nothing is incoming.
    MatchResult result(incoming.size() + 1);
    EXPECT_TRUE(MatchIncoming(existing.data(), existing.size(), incoming.data(), incoming.size(), result));
    std::vector<std::uint32_t> matched(result.matchedExisting.begin(), result.matchedExisting.end());
    std::size_t fresh = 0;
    for (std::uint32_t m : matched) fresh += m == kNoMatch;
    EXPECT_EQ(result.newCount, fresh);
    EXPECT_EQ(result.matchedCount, matched.size() - fresh);
    return matched;
}

constexpr std::uint32_t N = kNoMatch;

TEST(MatchIncoming, TheCasesThatMatter) {
    // The two equal entries of day 13 are deliberate: they have indexes 3 and 4, and each may be
    // used up by one incoming entry only.
    const std::vector<MatchKey> month = {Key(10, -4510), Key(11, -1200, "101"), Key(12, 200000), Key(13, -350),
                                         Key(13, -350)};
    // The numbers in the last column are positions in existing. In "the nearest date first" the
    // incoming days 3 and 1 both want day 0; the distances are 3 and 1, so the second takes it and
    // the first is new. In "the same number first" the entry four days off wins over the one of
    // the same day, because its number is equal.
    const MatchCase cases[] = {
        {"the same file twice adds nothing", month, month, {0, 1, 2, 3, 4}},
        {"an overlapping download adds only what is new", month,
         {Key(12, 200000), Key(13, -350), Key(13, -350), Key(14, -999), Key(15, -350)},
         {2, 3, 4, N, N}},
        {"seven days apart match, eight do not", {Key(100, -500), Key(200, -500)},
         {Key(107, -500), Key(192, -500)}, {0, N}},
        {"seven days before match too", {Key(100, -500)}, {Key(93, -500)}, {0}},
        {"payment and deposit of one amount never match", {Key(5, -500)}, {Key(5, 500)}, {N}},
        {"one cent apart never match", {Key(5, -500)}, {Key(5, -501)}, {N}},
        {"check numbers that differ do not match", {Key(5, -500, "101")}, {Key(5, -500, "102")}, {N}},
        {"a number on one side only does not stand in the way", {Key(5, -500, "101"), Key(6, -700)},
         {Key(5, -500), Key(6, -700, "9")}, {0, 1}},
        {"the same number first, before a nearer entry without one", {Key(5, -500), Key(9, -500, "7")},
         {Key(5, -500, "7")}, {1}},
        {"two identical entries are both new when the account holds neither", {Key(1, -100)},
         {Key(20, -350), Key(20, -350)}, {N, N}},
        {"and one of them is new when it holds one", {Key(20, -350)}, {Key(20, -350), Key(20, -350)}, {0, N}},
        {"the nearest date first", {Key(0, -100)}, {Key(3, -100), Key(1, -100)}, {N, 0}},
        {"the nearer of two existing entries", {Key(0, -100), Key(6, -100)}, {Key(5, -100)}, {1}},
        {"each takes its nearest where both can", {Key(0, -100), Key(6, -100)}, {Key(5, -100), Key(1, -100)},
         {1, 0}},
        {"an existing entry without a date matches nothing", {MatchKey{false, 5, -100, ""}}, {Key(5, -100)}, {N}},
        {"nothing existing", {}, {Key(5, -100)}, {N}},
        {"nothing incoming", {Key(5, -100)}, {}, {}},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(Match(c.existing, c.incoming), c.matched) << c.what;
    }
}

// States the rule for one pair on its own, apart from MatchIncoming, so the random test has
// something to check against. It tells whether two keys may match, not whether they are the best
// pair. The window includes its end, and an empty number on either side agrees with any number.
bool Agree(const MatchKey& a, const MatchKey& b) {
    return a.dated && b.dated && a.cents == b.cents && std::abs(a.day - b.day) <= kMatchDayWindow &&
           (!a.number[0] || !b.number[0] || std::strcmp(a.number, b.number) == 0);
}

TEST(MatchIncoming, RandomizedRunsKeepEveryRule) {
    // A failing run prints its seed through the trace below; set BRASSLEAF_SEED to that value to
    // repeat it.
    const unsigned seed = std::getenv("BRASSLEAF_SEED") ? std::atoi(std::getenv("BRASSLEAF_SEED")) : 20261221u;
    std::mt19937 random(seed);
    for (int run = 0; run < 400; ++run) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        // Few amounts, days and numbers, so that groups, ties and conflicts are common.
        auto draw = [&](std::size_t count) {
            std::vector<MatchKey> keys;
            for (std::size_t i = 0; i < count; ++i) {
                const char* numbers[] = {"", "", "", "1", "2"};
                // Days run from 0 to 39 and amounts are -200, -100, 0 or 100, so up to 39 keys
                // share four amounts.
                MatchKey key = Key(static_cast<std::int32_t>(random() % 40),
                                   (static_cast<std::int64_t>(random() % 4) - 2) * 100, numbers[random() % 5]);
                // About one key in twenty is undated. It keeps its day and cents, so nothing but
                // the flag keeps it from matching.
                key.dated = random() % 20 != 0;
                keys.push_back(key);
            }
            return keys;
        };
        const std::vector<MatchKey> existing = draw(random() % 40);
        const std::vector<MatchKey> incoming = draw(random() % 40);
        const std::vector<std::uint32_t> matched = Match(existing, incoming);
        ASSERT_EQ(matched.size(), incoming.size());
        std::vector<bool> taken(existing.size(), false);
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            if (matched[i] == N) continue;
            // This has to stop the test, since the index is used on taken and existing right
            // after.
            ASSERT_LT(matched[i], existing.size());
            EXPECT_FALSE(taken[matched[i]]) << "an existing entry matched twice";
            taken[matched[i]] = true;
            EXPECT_TRUE(Agree(existing[matched[i]], incoming[i])) << "incoming " << i;
        }
        // Nothing left over could still have matched.
        for (std::size_t i = 0; i < incoming.size(); ++i) {
            if (matched[i] != N) continue;
            for (std::size_t e = 0; e < existing.size(); ++e) {
                // A free existing entry that agrees with an unmatched incoming one means a match
                // was missed. Which of several candidates was taken is not checked here; the table
                // above covers that.
                EXPECT_FALSE(!taken[e] && Agree(existing[e], incoming[i])) << "incoming " << i << ", existing " << e;
            }
        }
        // An account's own entries, in any order, are all found in it.
        std::vector<MatchKey> again = existing;
        std::shuffle(again.begin(), again.end(), random);
        const std::vector<std::uint32_t> self = Match(existing, again);
        // This asks more than the check above. With equal amounts on days 0, 7 and 14, pairing 0
        // with 7 and 7 with 14 would leave the incoming 14 only the entry of day 0, out of reach,
        // yet no free pair would agree. Here every dated key must find a partner, and undated ones
        // must find none.
        for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(self[i] == N, !again[i].dated) << "entry " << i;
    }
}

TEST(MatchIncoming, KeysOfAnAccountAndOfABankFile) {
    TransactionList list;
    TransactionRecord* dated = list.Append()->record;
    dated->SetDate("20260105", 2026, 5);
    dated->SetNumberText("101");
    dated->SetPayment(45.10);
    list.Append();   // the empty entry the register adds
    BoundedList<MatchKey> keys(10);
    ASSERT_TRUE(MatchKeysFromList(list, keys));
    // The empty entry gets a key too, an undated one, so the keys stay in step with the places in
    // the list.
    ASSERT_EQ(keys.Size(), 2u);
    EXPECT_TRUE(keys[0].dated);
    EXPECT_EQ(keys[0].cents, -4510);
    EXPECT_STREQ(keys[0].number, "101");
    EXPECT_FALSE(keys[1].dated);

    IncomingEntry entry{};
    // Nine bytes: the eight digits and the ending null.
    std::memcpy(entry.date, "20260107", 9);
    entry.year = 2026;
    entry.dayOfYear = 7;
    entry.paymentCents = 4510;
    MatchKey incoming;
    MatchKeyFromIncoming(entry, incoming);
    // Only the difference is checked, January 7 less January 5, so the test does not depend on the
    // day from which the keys count.
    EXPECT_EQ(incoming.day - keys[0].day, 2);
    EXPECT_TRUE(Agree(keys[0], incoming));
}

}  // namespace

// Matching a bank download against an account: 10,000 incoming entries against 10,000
// existing ones (the target is under 20 ms), and the readers over a large file.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "exchange/bank_file.h"
#include "exchange/match_incoming.h"

namespace {

// Entries of a busy account over about four years: a few a day, amounts that repeat
// (rent, coffee, salary) among many that do not, a check number on one in five. The
// incoming half overlaps the existing half, with dates moved by up to three days, as a
// download that the account partly holds already.
void MakeKeys(std::size_t count, std::vector<MatchKey>& existing, std::vector<MatchKey>& incoming) {
    // The fixed seed makes each run build the same keys, so timings from different runs compare
    // the same work.
    std::mt19937 random(7);
    existing.clear();
    incoming.clear();
    for (std::size_t i = 0; i < count; ++i) {
        MatchKey key{};
        key.dated = true;
        // Seven entries share a day, so 10,000 entries fill days 0 to 1428.
        key.day = static_cast<std::int32_t>(i / 7);
        const std::uint32_t kind = random() % 10;
        // Two in ten entries are -350 and one in ten is -120000; the rest spread over 0 to -49999.
        // The cast comes before the minus because negating the unsigned value would wrap to a
        // large positive number.
        key.cents = kind < 2 ? -350 : kind < 3 ? -120000 : -static_cast<std::int64_t>(random() % 50000);
        if (random() % 5 == 0) std::snprintf(key.number, sizeof key.number, "%u", 1000 + static_cast<unsigned>(i % 9000));
        existing.push_back(key);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Starts in the middle of the account and wraps round. With a count of 10,000, incoming 0
        // copies existing 5000 and incoming 4999 copies existing 9999, while incoming 5000 copies
        // existing 0 and is moved on by 1428 days.
        MatchKey key = existing[(i + count / 2) % count];
        if (i >= count / 2) key.day += static_cast<std::int32_t>(count / 7);   // beyond the account: new
        // The remainder 0 to 6 becomes a shift of -3 to +3 days; it is made signed first so that
        // the subtraction can go below zero.
        key.day += static_cast<std::int32_t>(random() % 7) - 3;
        incoming.push_back(key);
    }
}

void BM_MatchIncoming(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::vector<MatchKey> existing, incoming;
    MakeKeys(count, existing, incoming);
    // Keys and result are built before the loop, so only the matching is timed, and every pass
    // uses the same result object.
    MatchResult result(count);
    for (auto _ : state) {
        if (!MatchIncoming(existing.data(), existing.size(), incoming.data(), incoming.size(), result)) {
            state.SkipWithError("no memory");
        }
        benchmark::DoNotOptimize(result.newCount);
    }
    // Read after the loop, so these are the counts of the last pass, not sums over the passes.
    state.counters["new"] = static_cast<double>(result.newCount);
    state.counters["matched"] = static_cast<double>(result.matchedCount);
}
BENCHMARK(BM_MatchIncoming)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The worst groups: every entry of the same amount on few days.
void BM_MatchIdenticalEntries(benchmark::State& state) {
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::vector<MatchKey> existing(count), incoming(count);
    for (std::size_t i = 0; i < count; ++i) {
        // With 10,000 entries, each of the days 0 to 9 holds 1,000 identical keys. The incoming
        // ones lie on days 3 to 12, so amount and missing number tell nothing apart and only the
        // day differs.
        existing[i] = MatchKey{true, static_cast<std::int32_t>(i % 10), -350, ""};
        incoming[i] = MatchKey{true, static_cast<std::int32_t>(i % 10 + 3), -350, ""};
    }
    MatchResult result(count);
    for (auto _ : state) {
        MatchIncoming(existing.data(), existing.size(), incoming.data(), incoming.size(), result);
        benchmark::DoNotOptimize(result.newCount);
    }
}
BENCHMARK(BM_MatchIdenticalEntries)->Arg(10000)->Unit(benchmark::kMillisecond);

// Only the first letter of format is looked at: q gives QIF, c gives CSV and anything else OFX.
std::string BigFile(const char* format, std::size_t count) {
    std::string text;
    if (format[0] == 'q') text = "!Type:Bank\n";
    else if (format[0] == 'c') text = "Date,Check Number,Description,Amount\n";
    else text = "OFXHEADER:100\nCHARSET:1252\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKACCTFROM><ACCTID>1\n</BANKACCTFROM><BANKTRANLIST>\n";
    char line[256];
    for (std::size_t i = 0; i < count; ++i) {
        // Days stop at 28 so that each month has them. The dates are not in order: entry 11 falls
        // on 12/12 and entry 12 on 01/13.
        const unsigned month = static_cast<unsigned>(i % 12 + 1), day = static_cast<unsigned>(i % 28 + 1);
        if (format[0] == 'q') {
            std::snprintf(line, sizeof line, "D%02u/%02u/2026\nT-%zu.25\nN%zu\nPGrocer number %zu\nMWeekly\n^\n", month, day,
                          i % 900, i % 9000, i);
        } else if (format[0] == 'c') {
            // The description holds a comma inside quotes, so a reader has to honour the quoting
            // to find the amount in the fourth field.
            std::snprintf(line, sizeof line, "2026-%02u-%02u,%zu,\"Grocer, number %zu\",-%zu.25\n", month, day, i % 9000, i,
                          i % 900);
        } else {
            // The FITID is the entry's index, so no two transactions of the file share one.
            std::snprintf(line, sizeof line, "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2026%02u%02u120000[-5:EST]<TRNAMT>-%zu.25"
                          "<FITID>%zu<NAME>Grocer number %zu<MEMO>Weekly</STMTTRN>\n", month, day, i % 900, i, i);
        }
        text += line;
    }
    // Only OFX has elements left open by its header text; the other two formats end with their
    // last entry.
    if (format[0] == 'o') text += "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    return text;
}

// Builds the text once, outside the timing, and reads it into the same result on each pass.
void ReadBig(benchmark::State& state, const char* format) {
    const std::string text = BigFile(format, static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<BankReadResult> result(new BankReadResult);
    for (auto _ : state) {
        ReadBankFile(reinterpret_cast<const unsigned char*>(text.data()), text.size(), {}, *result);
        benchmark::DoNotOptimize(result->entries.Size());
    }
    // The count must be that of one file even after many passes, so this catches entries piling up
    // in the reused result as well as entries dropped.
    if (result->entries.Size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("entries lost");
    // Total bytes over all passes, from which the library reports a rate that can be compared
    // between formats of different length.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_ReadOfx(benchmark::State& state) { ReadBig(state, "ofx"); }
void BM_ReadQif(benchmark::State& state) { ReadBig(state, "qif"); }
void BM_ReadCsv(benchmark::State& state) { ReadBig(state, "csv"); }
BENCHMARK(BM_ReadOfx)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadQif)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsv)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

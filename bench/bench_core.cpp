// Time per operation of the core on a real table. Files go to the folder in
// HALQUORV_BENCH_DIR (default: the system's temporary folder).
#include "core/app/recoverystore.h"
#include "core/compare/comparescenarios.h"
#include "core/csv/scenariocsv.h"
#include "core/scenario/scenariofile.h"
#include "core/scenario/scenariomerge.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string benchDir()
{
    const char* dir = std::getenv("HALQUORV_BENCH_DIR");
    return dir && *dir ? dir : "/tmp";
}

ScenarioTable sampleTable()
{
    ScenarioTable table;
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        table[i].SetName("Scenario " + std::to_string(i));
        table[i].SetDescription(std::string(120, static_cast<char>('a' + i % 26)) + "\r\nSecond line.");
        table[i].bActive = static_cast<std::int16_t>(i % 3 != 0);
    }
    return table;
}

class TableFile : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override
    {
        path = benchDir() + "/halquorv-bench-" + std::to_string(::getpid()) + ".bin";
        if (!writeScenarioFile(path, table))
            std::abort();
    }
    void TearDown(const benchmark::State&) override { ::unlink(path.c_str()); }

    ScenarioTable table = sampleTable();
    std::string path;
};

BENCHMARK_F(TableFile, Load)(benchmark::State& state)
{
    ScenarioTable loaded;
    for (auto _ : state) {
        if (!readScenarioFile(path, loaded))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}

BENCHMARK_F(TableFile, SaveAtomically)(benchmark::State& state)
{
    for (auto _ : state) {
        if (!writeScenarioFile(path, table))
            state.SkipWithError("save failed");
    }
}

void ListLines(benchmark::State& state)
{
    const ScenarioTable table = sampleTable();
    for (auto _ : state) {
        for (int i = 0; i < MAX_SCENARIOS; ++i) {
            std::string line = scenarioListLine(i, table[i]);
            benchmark::DoNotOptimize(line);
        }
    }
}
BENCHMARK(ListLines);

BENCHMARK_F(TableFile, ExportCsv)(benchmark::State& state)
{
    const std::string csv = path + ".csv";
    for (auto _ : state) {
        if (!exportScenarioCsv(csv, table))
            state.SkipWithError("export failed");
    }
    ::unlink(csv.c_str());
}

BENCHMARK_F(TableFile, ImportCsv)(benchmark::State& state)
{
    const std::string csv = path + ".csv";
    if (!exportScenarioCsv(csv, table))
        std::abort();
    ScenarioTable into;
    const auto yes = [](const std::string&) { return true; };
    for (auto _ : state) {
        if (!importScenarioCsv(csv, into, yes))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(into);
    }
    ::unlink(csv.c_str());
}

// Targets whose every slot matches, moved one place on, or is gone.
ScenarioTable targetFor(const ScenarioTable& reference, int how)
{
    ScenarioTable target = reference;
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        if (how == 1)
            target[(i + 1) % MAX_SCENARIOS] = reference[i];
        else if (how == 2)
            target[i].SetName("Replaced " + std::to_string(i));
    }
    return target;
}

void Compare(benchmark::State& state)
{
    const ScenarioTable reference = sampleTable();
    const ScenarioTable target = targetFor(reference, static_cast<int>(state.range(0)));
    std::vector<CCompareResult> results;
    for (auto _ : state) {
        CompareScenarios(reference, target, results);
        benchmark::DoNotOptimize(results);
    }
}
BENCHMARK(Compare)->ArgName("equal0_moved1_deleted2")->Arg(0)->Arg(1)->Arg(2);

// Three tables merged: each side changed its own half of the slots (every
// field), or both changed every field of every slot, each its own way.
void Merge(benchmark::State& state)
{
    const ScenarioTable base = sampleTable();
    ScenarioTable mine = base;
    ScenarioTable theirs = base;
    const bool conflicts = state.range(0) == 1;
    for (int i = 0; i < MAX_SCENARIOS; ++i) {
        for (ScenarioTable* side : {&mine, &theirs}) {
            if (!conflicts && (side == &mine) != (i % 2 == 0))
                continue;
            const std::string tag = side == &mine ? "Mine " : "Theirs ";
            (*side)[i].SetName(tag + std::to_string(i));
            (*side)[i].SetDescription(tag + base[i].GetDescription());
            (*side)[i].bActive = static_cast<std::int16_t>(side == &mine ? 2 : 3);
        }
    }
    for (auto _ : state) {
        ScenarioMerge merge = mergeScenarios(base, mine, theirs);
        benchmark::DoNotOptimize(merge);
    }
}
BENCHMARK(Merge)->ArgName("clean0_conflicts1")->Arg(0)->Arg(1);

// One recovery journal written for a modified document, its claim held as the
// editor holds it (goal: under 2 ms).
void JournalWrite(benchmark::State& state)
{
    const std::string folder = benchDir() + "/halquorv-bench-recovery-" + std::to_string(::getpid());
    RecoveryStore store(folder);
    ClaimResult claimed = store.tryClaimFor("/home/ann/halvex/QUORVALD.BIN");
    if (claimed.outcome != ClaimOutcome::claimed) {
        state.SkipWithError("claim failed");
        return;
    }
    RecoveryJournal journal;
    journal.path = "/home/ann/halvex/QUORVALD.BIN";
    journal.table = scenarioFileImage(sampleTable());
    journal.base = journal.table;
    journal.time = 1718000000;
    for (auto _ : state) {
        ++journal.time;
        if (!store.write(claimed.claim, journal))
            state.SkipWithError("journal write failed");
    }
    store.remove(claimed.claim);
    ::rmdir(folder.c_str());
}
BENCHMARK(JournalWrite);

} // namespace

BENCHMARK_MAIN();

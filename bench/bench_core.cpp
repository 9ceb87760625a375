// Time per operation of the core on a real table, each beside its floor: the
// least that the same job takes with plain system calls or plain copies, on
// the same bytes. A figure named NAME has its floor in NAME_floor; bench/run.sh
// judges the ratio of the two medians, which a slower or busier machine moves
// much less than the times themselves. Files go to the folder in
// HALQUORV_BENCH_DIR (default: the system's temporary folder).
#include "core/app/recoveryjournal.h"
#include "core/app/recoverystore.h"
#include "core/compare/comparescenarios.h"
#include "core/csv/scenariocsv.h"
#include "core/scenario/scenariofile.h"
#include "core/scenario/scenariomerge.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// The floors' own file work: what any program that reads or replaces these
// bytes must do at the least.
bool readBytes(const std::string& path, std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[16384];
    bytes.clear();
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(count));
    ::close(fd);
    return count == 0;
}

bool replaceBytes(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::fsync(fd) == 0;
    return ::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// The files that the figures work on, written once.
struct Files {
    Files()
    {
        if (!writeScenarioFile(scenario, table) || !exportScenarioCsv(csv, table))
            std::abort();
    }
    ~Files()
    {
        for (const std::string& path : {scenario, csv, scenarioOut, csvOut})
            ::unlink(path.c_str());
    }
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;

    const ScenarioTable table = sampleTable();
    const std::string image = scenarioFileImage(table);
    const std::string csvText = scenarioCsvImage(table);
    const std::string base = benchDir() + "/halquorv-bench-" + std::to_string(::getpid());
    const std::string scenario = base + ".bin";
    const std::string csv = base + ".csv";
    const std::string scenarioOut = base + "-out.bin";
    const std::string csvOut = base + "-out.csv";
};

void check(benchmark::State& state, bool ok)
{
    if (!ok)
        state.SkipWithError("the operation failed");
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

void add(const std::string& name, std::function<void(benchmark::State&)> figure,
         std::function<void(benchmark::State&)> floor)
{
    benchmark::RegisterBenchmark(name.c_str(), figure);
    benchmark::RegisterBenchmark((name + "_floor").c_str(), floor);
}

void registerFigures(const Files& files)
{
    const Files* f = &files;
    add(
        "Load",
        [f](benchmark::State& state) {
            ScenarioTable loaded;
            for (auto _ : state) {
                check(state, static_cast<bool>(readScenarioFile(f->scenario, loaded)));
                benchmark::DoNotOptimize(loaded);
            }
        },
        [f](benchmark::State& state) {
            std::string bytes;
            for (auto _ : state) {
                check(state, readBytes(f->scenario, bytes));
                benchmark::DoNotOptimize(bytes);
            }
        });
    add(
        "SaveAtomically",
        [f](benchmark::State& state) {
            for (auto _ : state)
                check(state, static_cast<bool>(writeScenarioFile(f->scenarioOut, f->table)));
        },
        [f](benchmark::State& state) {
            for (auto _ : state)
                check(state, replaceBytes(f->scenarioOut, f->image));
        });
    add(
        "ExportCsv",
        [f](benchmark::State& state) {
            for (auto _ : state)
                check(state, static_cast<bool>(exportScenarioCsv(f->csvOut, f->table)));
        },
        [f](benchmark::State& state) {
            for (auto _ : state)
                check(state, replaceBytes(f->csvOut, f->csvText));
        });
    add(
        "ImportCsv",
        [f](benchmark::State& state) {
            ScenarioTable into;
            const auto yes = [](const std::string&) { return true; };
            for (auto _ : state) {
                check(state, static_cast<bool>(importScenarioCsv(f->csv, into, yes)));
                benchmark::DoNotOptimize(into);
            }
        },
        [f](benchmark::State& state) {
            std::string bytes;
            for (auto _ : state) {
                check(state, readBytes(f->csv, bytes));
                benchmark::DoNotOptimize(bytes);
            }
        });
    // The floor: the same 40 lines copied from ready strings.
    add(
        "ListLines",
        [f](benchmark::State& state) {
            for (auto _ : state) {
                for (int i = 0; i < MAX_SCENARIOS; ++i) {
                    std::string line = scenarioListLine(i, f->table[i]);
                    benchmark::DoNotOptimize(line);
                }
            }
        },
        [f](benchmark::State& state) {
            std::vector<std::string> ready;
            for (int i = 0; i < MAX_SCENARIOS; ++i)
                ready.push_back(scenarioListLine(i, f->table[i]));
            for (auto _ : state) {
                for (const std::string& source : ready) {
                    std::string line = source;
                    benchmark::DoNotOptimize(line);
                }
            }
        });
    // The floor: every record of one table compared with every record of the other.
    const char* cases[] = {"equal", "moved", "deleted"};
    for (int how = 0; how < 3; ++how) {
        const ScenarioTable target = targetFor(f->table, how);
        add(
            std::string("Compare/") + cases[how],
            [f, target](benchmark::State& state) {
                std::vector<CCompareResult> results;
                for (auto _ : state) {
                    CompareScenarios(f->table, target, results);
                    benchmark::DoNotOptimize(results);
                }
            },
            [f, target](benchmark::State& state) {
                for (auto _ : state) {
                    int equal = 0;
                    for (const SCENARIO& reference : f->table)
                        for (const SCENARIO& other : target)
                            equal += reference == other;
                    benchmark::DoNotOptimize(equal);
                    benchmark::ClobberMemory();
                }
            });
    }
}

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
// editor holds it, beside a plain write, fsync and rename of the same bytes
// in the same folder (goal: under 2 ms).
struct Journal {
    Journal()
    {
        journal.path = "/home/ann/halvex/QUORVALD.BIN";
        journal.table = scenarioFileImage(sampleTable());
        journal.base = journal.table;
        journal.time = 1718000000;
    }
    const std::string folder = benchDir() + "/halquorv-bench-recovery-" + std::to_string(::getpid());
    RecoveryJournal journal;
};

void JournalWrite(benchmark::State& state)
{
    Journal j;
    RecoveryStore store(j.folder);
    ClaimResult claimed = store.tryClaimFor(j.journal.path);
    if (claimed.outcome != ClaimOutcome::claimed) {
        state.SkipWithError("claim failed");
        return;
    }
    for (auto _ : state) {
        ++j.journal.time;
        if (!store.write(claimed.claim, j.journal))
            state.SkipWithError("journal write failed");
    }
    store.remove(claimed.claim);
    ::rmdir(j.folder.c_str());
}

void JournalWriteFloor(benchmark::State& state)
{
    Journal j;
    const std::optional<std::string> bytes = encodeRecoveryJournal(j.journal);
    const std::string path = j.folder + "/floor.journal";
    if (!bytes || (::mkdir(j.folder.c_str(), 0700) != 0 && errno != EEXIST)) {
        state.SkipWithError("no journal folder");
        return;
    }
    for (auto _ : state)
        check(state, replaceBytes(path, *bytes));
    ::unlink(path.c_str());
    ::rmdir(j.folder.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const Files files;
    registerFigures(files);
    add("JournalWrite", JournalWrite, JournalWriteFloor);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The settings store on a disk against the same games on a memory-backed
// folder, in one run.
//   SimulatedGamesOnDisk/N: N simulated games with the data folder in the
//     temporary folder (on this machine's disk, unless TMPDIR says
//     otherwise), then N with it on /dev/shm: games/s of each and the disk's
//     as a ratio of the memory's ("disk x memory"); the commits a game, and
//     the disk syncs a game and a commit on the disk (SQLite's own, counted
//     by a file system layer that passes every call on, plus the store's
//     disk thread's). The label names the temporary folder's file system
//     when it is a memory-backed one after all.

#include "engine/SettingsDiskSync.h"
#include "modes/Simulator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/vfs.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace {

// A layer over SQLite's default file system that counts syncs.
std::atomic<std::uint64_t> g_sqliteSyncs{0};
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_counting;

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int cClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int cRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int cWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int cTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int cSync(sqlite3_file* f, int flags) {
    g_sqliteSyncs.fetch_add(1, std::memory_order_relaxed);
    return real(f)->pMethods->xSync(real(f), flags);
}
int cFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int cLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int cUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int cCheckReserved(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int cFileControl(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int cSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int cDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int cShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
}
int cShmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void cShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int cShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int cFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int cUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kCountingMethods = {3,         cClose,         cRead,        cWrite,      cTruncate,
                                             cSync,     cFileSize,      cLock,        cUnlock,     cCheckReserved,
                                             cFileControl, cSectorSize, cDevice,      cShmMap,     cShmLock,
                                             cShmBarrier,  cShmUnmap,   cFetch,       cUnfetch};

int cOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<CountingFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // A file SQLite could not open is closed by nobody: no methods then.
    file->base.pMethods = rc == SQLITE_OK && file->real->pMethods ? &kCountingMethods : nullptr;
    return rc;
}

void installCountingLayer() {
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_counting = *g_real;
    g_counting.zName = "counting";
    g_counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + g_real->szOsFile;
    g_counting.xOpen = cOpen;
    sqlite3_vfs_register(&g_counting, 1);
}

std::filesystem::path freshFolder(const std::filesystem::path& in) {
    std::random_device rd;
    auto dir = in / ("vantor-diskbench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

bool memoryBacked(const std::filesystem::path& folder) {
    struct statfs info {};
    constexpr long kTmpfs = 0x01021994;
    return statfs(folder.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfs;
}

void SimulatedGamesOnDisk(benchmark::State& state) {
    installCountingLayer();
    const int games = static_cast<int>(state.range(0));
    const std::filesystem::path disk = std::filesystem::temp_directory_path();
    const std::filesystem::path memory = "/dev/shm";
    if (!std::filesystem::is_directory(memory)) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    double rate[2] = {0, 0};
    double commits = 0, syncs = 0;
    int played = 0;
    for (auto _ : state) {
        for (const bool onDisk : {true, false}) {
            const auto dir = freshFolder(onDisk ? disk : memory);
            const auto before = vantor::SettingsDiskSync::totals();
            const std::uint64_t sqliteBefore = g_sqliteSyncs.load();
            vantor::Simulator::Options options;
            options.games = games;
            options.seed = 1;
            options.dataDir = dir;
            const auto report = vantor::Simulator::run(options);
            if (!report.ok()) state.SkipWithError(report.summary().c_str());
            const auto after = vantor::SettingsDiskSync::totals();
            rate[onDisk ? 0 : 1] += report.seconds > 0 ? report.games / report.seconds : 0;
            if (onDisk) {
                commits += static_cast<double>(after.commits - before.commits);
                syncs += static_cast<double>(after.syncs - before.syncs + g_sqliteSyncs.load() - sqliteBefore);
                played += report.games;
            }
            std::filesystem::remove_all(dir);
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["disk games/s"] = rate[0] / runs;
    state.counters["memory games/s"] = rate[1] / runs;
    state.counters["disk x memory"] = rate[1] > 0 ? rate[0] / rate[1] : 0;
    if (played > 0) {
        state.counters["commits/game"] = commits / played;
        state.counters["syncs/game"] = syncs / played;
        state.counters["syncs/commit"] = commits > 0 ? syncs / commits : 0;
    }
    if (memoryBacked(disk)) state.SetLabel("the temporary folder is memory-backed too");
}

}  // namespace

BENCHMARK(SimulatedGamesOnDisk)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

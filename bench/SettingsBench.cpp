// Cost of reading a setting from the SQLite store, as the game does on every
// paced wait and every sound (SettingsStore::readInt).
//   SettingsReads/stored, SettingsReads/missing: readInt of a stored key and
//     of a key never stored, against the same key read with one prepared
//     query on a second connection to the same file in the same run ("x
//     query": how many times faster the store's read is than one query; a
//     read of a missing key used to cost three queries and a statement
//     preparation). The file lives in the temporary folder (TMPDIR).
#include "engine/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

namespace vantor {
namespace {

std::filesystem::path freshDatabase() {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("vantor-settingsbench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir / "settings.db";
}

void SettingsReads(benchmark::State& state) {
    const bool stored = state.range(0) != 0;
    const auto path = freshDatabase();
    {
        SqliteSettingsStore store(path);
        for (int i = 0; i < 40; ++i) store.setInt("key" + std::to_string(i), i);
        if (stored) store.setInt("AnimationSpeed", 1);
    }
    SqliteSettingsStore store(path);
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT kind, ival, rval, sval FROM prefs WHERE key = ?1", -1, &select, nullptr) !=
            SQLITE_OK) {
        state.SkipWithError("cannot open the database a second time");
        sqlite3_close(db);
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration reads{}, queries{};
    for (auto _ : state) {
        const auto a = Clock::now();
        benchmark::DoNotOptimize(store.readInt("AnimationSpeed", 0, 2, 0));
        const auto b = Clock::now();
        sqlite3_bind_text(select, 1, "AnimationSpeed", -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(select));
        sqlite3_reset(select);
        const auto c = Clock::now();
        reads += b - a;
        queries += c - b;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    const auto ns = [&](Clock::duration d) {
        return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) /
               static_cast<double>(state.iterations());
    };
    state.counters["read ns"] = ns(reads);
    state.counters["query ns"] = ns(queries);
    state.counters["x query"] = ns(reads) > 0 ? ns(queries) / ns(reads) : 0;
    state.SetLabel("time is a read and a query");
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(SettingsReads)->ArgName("stored")->Arg(1)->Arg(0);

}  // namespace
}  // namespace vantor

// vantor: the game's command line. With no arguments it opens the window on
// the home scene; --simulate plays whole games headless through the real
// scenes, without touching SDL; --screenshot draws a scene into a PNG.

#include "app/CommandLine.h"
#include "engine/DataFolder.h"
#include "engine/StartTrace.h"
#include "match/GameRecord.h"
#include "modes/Arena.h"
#include "modes/LanRun.h"
#include "modes/Simulator.h"

#ifdef VANTOR_HAS_FRONTEND
#include "modes/window/FrontendApp.h"
#endif

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <system_error>

namespace {

int fail(const std::string& message) { return vantor::CommandLine::fail(message); }

// Returns a folder that this call created itself, or an empty path after 100 failed attempts. main
// deletes the folder with all its contents after the run, so a folder that already existed must
// never be returned.
std::filesystem::path freshTempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir =
            std::filesystem::temp_directory_path() / ("vantor-sim-" + std::to_string(rd()) + std::to_string(attempt));
        std::error_code ec;
        // create_directory returns false without setting an error when the folder is already
        // there, so the return value is tested and not ec. A name in use just leads to another
        // attempt with a new random number.
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    vantor::StartTrace::mark("main");
    vantor::CommandLine line;
    // A value here means that there is nothing left to run, even when it is 0, as after --help.
    // The test is on the optional being set, not on the code in it.
    if (auto done = line.parse(argc, argv)) return *done;

    // The modes are tried in a fixed order, arena, then --lan, then window or simulation, and each
    // one returns from main. A check further down can therefore rely on the earlier modes not
    // having been chosen.
    if (line.arena) {
        vantor::Arena::Options o;
        o.a = line.arena->first;
        o.b = line.arena->second;
        o.deals = line.deals;
        o.seed = line.seed.value_or(1);
        o.samples = line.samples;
        o.thinkMs = line.thinkMs;
        o.jobs = line.jobs;
        const vantor::Arena::Report r = vantor::Arena::run(o);
        if (r.illegal > 0) std::cout << r.illegal << " choices were not legal and were replaced\n";
        std::cout << r.a.line() << "\n" << r.b.line() << "\n" << r.a.timesLine() << "\n" << r.b.timesLine() << "\n";
        return r.illegal > 0 ? 1 : 0;
    }
    if (line.lan) {
        const bool host = line.lan->host;
        line.lanOptions.host = host;
        if (host && line.lanOptions.address) return fail("--address goes with --lan join");
        if (line.lanOptions.hostName && (host || line.lanOptions.address))
            return fail("--host-name goes with --lan join by broadcast");
        // Passed on as an optional, so the run can tell a missing seed from a given one; the arena
        // and the simulation put 1 in its place.
        line.lanOptions.seed = line.seed;
        line.lanOptions.dataDir = vantor::DataFolder::resolve(line.dataDir);
        if (!line.recordDir.empty()) {
            if (auto problem = vantor::GameRecord::folderProblem(line.recordDir)) {
                std::cerr << "vantor: --record: can't write game records into " << line.recordDir.string() << ": "
                          << *problem << "\n";
                return 2;
            }
            line.lanOptions.recordDir = line.recordDir;
        }
        return vantor::LanRun::run(line.lanOptions);
    }
    if (line.lanOptionGiven)
        return fail("--port, --discovery-port, --broadcast, --address, --host-name, --timeout and --linger go with --lan");
    if (line.gamesGiven && !line.window.autoplay) return fail("--games goes with --lan or --autoplay");
    if (line.gamesGiven) line.window.autoplayGames = *line.lanOptions.games;

    if (!line.simulate && line.speed)
        return fail("--speed goes with --simulate (the window's speed is in its settings panel)");
    if (!line.simulate) {
#ifdef VANTOR_HAS_FRONTEND
        if (line.windowOptionGiven && !line.window.screenshot)
            return fail(
                "--seconds, --click, --move, --wheel, --key, --type and --window-screenshot go with --screenshot");
        line.window.dataDir = vantor::DataFolder::resolve(line.dataDir);
        line.window.seed = line.seed;
        return vantor::FrontendApp::run(line.window);
#else
        std::cerr << "vantor: this build has no window; try 'vantor --simulate 10'.\n";
        return 2;
#endif
    }

    // Checked before any game is played: a record that cannot be written
    // is a mistake in the command, not something to find out at the end.
    if (!line.recordDir.empty()) {
        // An empty path means that --record was not given, so the check is skipped.
        if (auto problem = vantor::GameRecord::folderProblem(line.recordDir)) {
            std::cerr << "vantor: --record: can't write game records into " << line.recordDir.string() << ": "
                      << *problem << "\n";
            return 2;
        }
    }

    vantor::Simulator::Options options;
    options.games = *line.simulate;
    options.seed = line.seed.value_or(1);
    options.recordDir = line.recordDir;
    options.person = line.person;
    options.computer = line.computerLevel;
    options.speed = line.speed;
    // Without --data-dir the games get a new folder of their own, so they neither read nor change
    // the player's stored settings. The default folder is deliberately not resolved here, unlike
    // for the window and --lan.
    options.dataDir = line.dataDir ? vantor::DataFolder::resolve(line.dataDir) : freshTempFolder();
    if (options.dataDir.empty()) {
        std::cerr << "vantor: can't create a temporary data folder\n";
        return 1;
    }

    vantor::Simulator::Report report = vantor::Simulator::run(options);
    std::cout << report.summary() << "\n";
    // Only the temporary folder is removed; one named with --data-dir belongs to the user and
    // stays. The error code keeps a failed removal from throwing, so the exit code still tells how
    // the games went.
    if (!line.dataDir) {
        std::error_code ec;
        std::filesystem::remove_all(options.dataDir, ec);
    }
    return report.ok() ? 0 : 1;
}

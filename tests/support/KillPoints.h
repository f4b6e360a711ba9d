#pragma once

#include "engine/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace vantor::test {

// Runs `act` in a forked child on the database, killed with SIGKILL before
// its k-th write to the file, for k = 1, 2, ... until a run gets through;
// `check(finished)` looks at the file after each run. Returns how many runs
// were killed.
inline int forEachKillPoint(const std::filesystem::path& database, const std::function<void()>& seed,
                     const std::function<void(std::unique_ptr<SqliteSettingsStore>)>& act,
                     const std::function<void(bool finished)>& check) {
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed before write " + std::to_string(k));
        std::filesystem::remove(database);
        seed();
        const pid_t child = fork();
        if (child == -1) {
            ADD_FAILURE() << "fork failed";
            return 0;
        }
        if (child == 0) {
            auto store = std::make_unique<SqliteSettingsStore>(database);
            int writes = 0;
            store->setWriteObserver([&writes, k] {
                if (++writes == k) raise(SIGKILL);
            });
            act(std::move(store));
            _exit(0);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) {
            ADD_FAILURE() << "waitpid failed";
            return 0;
        }
        const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!finished && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ADD_FAILURE() << "the child neither finished nor was killed (status " << status << ")";
            return k - 1;
        }
        check(finished);
        if (finished) return k - 1;
        if (k >= 200) {
            ADD_FAILURE() << "the change never finished";
            return k;
        }
    }
}

}  // namespace vantor::test

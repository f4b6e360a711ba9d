#pragma once

#include "engine/Log.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

// A list of listeners that a component raises (a button's click, a slider's
// change). Listeners run in the order they were added. A listener may add or
// remove listeners, itself included, while the event runs: one added during
// the run waits for the next invoke, one removed before its turn is skipped.
// A listener that throws is logged and the others still run.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    // An event belongs to one object; listeners are not shared by copying.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    // Returns an id for removeListener; 0 (and nothing added) for an empty function.
    int addListener(Listener listener) {
        if (!listener) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = nextId_++;
        entry->fn = std::move(listener);
        listeners_.push_back(entry);
        return entry->id;
    }

    bool removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }

    void removeAllListeners() {
        for (auto& e : listeners_) e->removed = true;
        listeners_.clear();
    }

    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) {
        // The snapshot keeps every function alive while it runs, even one that
        // removes itself.
        const auto snapshot = listeners_;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            try {
                e->fn(args...);
            } catch (const std::exception& ex) {
                Log::error(std::string("Exception : ") + ex.what());
            }
        }
    }

private:
    struct Entry {
        int id = 0;
        bool removed = false;
        Listener fn;
    };

    std::vector<std::shared_ptr<Entry>> listeners_;
    int nextId_ = 1;
};

}  // namespace vantor

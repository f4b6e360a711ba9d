/*
 * Keeps one process-wide table of networked classes, keyed by name, with the calls, variable
 * layout and channel of each. Registration fills it piece by piece in any order, since whichever
 * call comes first creates the class's entry. Lookups then find a call by class and identifier,
 * and hash() boils the table down to one number for comparing two builds. An identifier may be
 * used only once across all classes, commands and remote calls together.
 */
#include "net/NetRegistry.h"

#include "engine/Log.h"

#include <cstdio>

namespace vantor {

namespace {

struct ClassEntry {
    std::map<std::uint32_t, NetCall> commands;
    std::map<std::uint32_t, NetCall> rpcs;
    std::vector<NetArgType> syncVars;
    // Negative until registerClass sets it; classRegistered and classNames pass over such an
    // entry.
    int channel = -1;
};

// The table is built on first use, so registration may run at any point of start-up. The
// transparent comparator lets find take a string_view without building a string.
std::map<std::string, ClassEntry, std::less<>>& classes() {
    static std::map<std::string, ClassEntry, std::less<>> table;
    return table;
}

std::string hex(std::uint32_t id) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", id);
    return buf;
}

// Class and identifier are left to the caller. The invoker is compared by address, so the same
// call registered with another function counts as different.
bool sameCall(const NetCall& a, const NetCall& b) {
    if (a.name != b.name || a.kind != b.kind || a.invoker != b.invoker || a.args.size() != b.args.size()) return false;
    for (std::size_t i = 0; i < a.args.size(); ++i)
        if (a.args[i].type != b.args[i].type || a.args[i].name != b.args[i].name) return false;
    return true;
}

bool add(std::map<std::uint32_t, NetCall>& table, NetCall call) {
    // An identifier names one call across every class, so that a message
    // can never be read as another class's call.
    if (const NetCall* other = NetRegistry::anyCall(call.id)) {
        // Repeating a registration is a success that leaves the first entry in place, so one
        // class's initialisation may run again.
        if (other->className == call.className && sameCall(*other, call)) return true;
        Log::error("network: identifier " + hex(call.id) + " of " + call.className + "." + call.name +
                   " is already taken by " + other->className + "." + other->name + "; not registered");
        return false;
    }
    // Copied out first, because the call is moved from in the same statement that needs its
    // identifier.
    const std::uint32_t id = call.id;
    table.emplace(id, std::move(call));
    return true;
}

}  // namespace

bool NetRegistry::registerCommand(std::string_view className, std::uint32_t id, std::string_view name,
                                  NetArgList args, NetInvoker invoker) {
    NetCall call{std::string(className), id, std::string(name), NetCallKind::Command, std::move(args), invoker};
    // The class's entry is created even when add then refuses the call.
    auto& entry = classes()[std::string(className)];
    return add(entry.commands, std::move(call));
}

bool NetRegistry::registerRpc(std::string_view className, std::uint32_t id, std::string_view name, NetCallKind kind,
                              NetArgList args, NetInvoker invoker) {
    NetCall call{std::string(className), id, std::string(name), kind, std::move(args), invoker};
    auto& entry = classes()[std::string(className)];
    return add(entry.rpcs, std::move(call));
}

void NetRegistry::registerSyncVars(std::string_view className, std::vector<NetArgType> layout) {
    // A later layout replaces the earlier one without a check, unlike calls, where the first
    // registration wins.
    classes()[std::string(className)].syncVars = std::move(layout);
}

void NetRegistry::registerClass(std::string_view className, int channel) {
    classes()[std::string(className)].channel = channel;
}

// The pointer stays valid when more is registered, because map nodes don't move and nothing here
// removes them.
const NetCall* NetRegistry::command(std::string_view className, std::uint32_t id) {
    auto it = classes().find(className);
    if (it == classes().end()) return nullptr;
    auto c = it->second.commands.find(id);
    return c == it->second.commands.end() ? nullptr : &c->second;
}

const NetCall* NetRegistry::rpc(std::string_view className, std::uint32_t id) {
    auto it = classes().find(className);
    if (it == classes().end()) return nullptr;
    auto c = it->second.rpcs.find(id);
    return c == it->second.rpcs.end() ? nullptr : &c->second;
}

// Searches class by class, as the tables are kept per class; add relies on it to find an
// identifier already in use anywhere.
const NetCall* NetRegistry::anyCall(std::uint32_t id) {
    for (const auto& [name, entry] : classes()) {
        if (auto c = entry.commands.find(id); c != entry.commands.end()) return &c->second;
        if (auto c = entry.rpcs.find(id); c != entry.rpcs.end()) return &c->second;
    }
    return nullptr;
}

// Null means the class has no entry at all; a class without synchronised variables gives an empty
// list.
const std::vector<NetArgType>* NetRegistry::syncVars(std::string_view className) {
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : &it->second.syncVars;
}

bool NetRegistry::classRegistered(std::string_view className) {
    auto it = classes().find(className);
    return it != classes().end() && it->second.channel >= 0;
}

// Returns copies, ordered by class name, with a class's commands before its remote calls and each
// group by identifier.
std::vector<NetCall> NetRegistry::allCalls() {
    std::vector<NetCall> out;
    for (const auto& [name, entry] : classes()) {
        for (const auto& [id, call] : entry.commands) out.push_back(call);
        for (const auto& [id, call] : entry.rpcs) out.push_back(call);
    }
    return out;
}

std::vector<std::string> NetRegistry::classNames() {
    std::vector<std::string> out;
    for (const auto& [name, entry] : classes())
        if (entry.channel >= 0) out.push_back(name);
    return out;
}

std::uint32_t NetRegistry::hash() {
    // FNV-1a over a canonical listing; the tables are ordered maps, so the
    // listing does not depend on the order of registration.
    std::uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 16777619u;
        }
        // The closing 0xFF, a byte that UTF-8 text never contains, marks where a string ends.
        // Without it "ab" then "c" would hash the same as "a" then "bc".
        h ^= 0xFF;
        h *= 16777619u;
    };
    // Entries without a channel count too, as -1. Renaming a class or a call changes the hash, as
    // does changing or reordering argument types, but argument names and invokers are left out, so
    // those may differ between builds that still match.
    for (const auto& [name, entry] : classes()) {
        mix(name);
        mix(std::to_string(entry.channel));
        for (const auto* table : {&entry.commands, &entry.rpcs})
            for (const auto& [id, call] : *table) {
                mix(hex(id));
                mix(call.name);
                mix(std::to_string(static_cast<int>(call.kind)));
                for (const auto& a : call.args) mix(argTypeName(a.type));
            }
        for (NetArgType t : entry.syncVars) mix(argTypeName(t));
    }
    return h;
}

}  // namespace vantor

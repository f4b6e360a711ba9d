/*
 * Turns each message into a line of JSON and appends it to the log file. Calls are decoded through
 * NetRegistry, using the argument list registered under their identifier; for spawn, sync and
 * destroy messages only the object number is read. Payloads are read with NetReader, so malformed
 * bytes still give a line.
 */
#include "net/NetLog.h"

#include "net/NetMessage.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace vantor {

bool NetLog::open(const std::filesystem::path& file, std::string& error) {
    // Append mode keeps the lines of earlier runs.
    out_.open(file, std::ios::app);
    if (!out_) {
        error = "can't write " + file.string();
        return false;
    }
    return true;
}

void NetLog::message(double time, std::string_view direction, std::string_view peer, std::uint16_t type,
                     std::span<const std::uint8_t> payload) {
    // Without an open file, or after a failed write, messages are dropped silently.
    if (!out_) return;
    out_ << describe(time, direction, peer, type, payload) << '\n';
    out_.flush();
}

std::string NetLog::describe(double time, std::string_view direction, std::string_view peer, std::uint16_t type,
                             std::span<const std::uint8_t> payload) {
    nlohmann::json line;
    line["time"] = time;
    line["dir"] = direction;
    line["peer"] = peer;
    line["type"] = type;
    line["kind"] = messageTypeName(type);
    line["bytes"] = payload.size();
    NetReader r(payload);
    const bool call = type == static_cast<std::uint16_t>(NetMessageType::Rpc) ||
                      type == static_cast<std::uint16_t>(NetMessageType::Command);
    if (call) {
        // Identifier first, then object number: the reads must follow the order on the wire,
        // because each starts where the last one ended.
        const std::uint32_t id = r.readUInt();
        const std::uint32_t object = r.readUInt();
        char idText[16];
        std::snprintf(idText, sizeof idText, "0x%08X", id);
        line["id"] = idText;
        line["object"] = object;
        if (const NetCall* c = NetRegistry::anyCall(id)) {
            line["name"] = c->name;
            nlohmann::json args = nlohmann::json::object();
            // Values carry no type of their own, so the registered list alone decides how the
            // bytes are split up.
            for (const NetArg& a : c->args) {
                switch (a.type) {
                case NetArgType::Int: args[a.name] = r.readInt(); break;
                case NetArgType::Bool: args[a.name] = r.readBool(); break;
                case NetArgType::Text: args[a.name] = r.readText(); break;
                case NetArgType::Card: {
                    const CardValue v = r.readCard();
                    // A card becomes a two-element array: suite 2 and rank 11 are logged as
                    // [2,11].
                    args[a.name] = {v.suite, v.rank};
                    break;
                }
                }
            }
            line["args"] = std::move(args);
        } else {
            // With an unknown identifier the arguments can't be decoded, so the name is null and
            // "args" is left out.
            line["name"] = nullptr;
        }
        // After a failed read the remaining arguments appear as 0, false or empty text; this entry
        // tells them from real values.
        if (!r.ok()) line["malformed"] = r.error();
    } else if (type == static_cast<std::uint16_t>(NetMessageType::Spawn) ||
               type == static_cast<std::uint16_t>(NetMessageType::SyncUpdate) ||
               type == static_cast<std::uint16_t>(NetMessageType::Destroy)) {
        line["object"] = r.readUInt();
    }
    // Texts from a peer may be anything; never let them break the line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vantor

#pragma once

#include "net/NetArg.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class NetReader;
class NetworkBehaviour;

enum class NetCallKind { Command, ClientRpc, TargetRpc };

// A receiver: the object the call was made on and a reader at its first
// argument. The layer has already checked the arguments against the
// registered list, so a receiver reads them without further checks.
using NetInvoker = void (*)(NetworkBehaviour& object, NetReader& reader);

struct NetCall {
    std::string className;
    std::uint32_t id = 0;
    std::string name;
    NetCallKind kind = NetCallKind::Command;
    NetArgList args;
    NetInvoker invoker = nullptr;
};

// The command and remote-call tables of every networked class, with each
// class's synchronised variables and channel. Filled once by each class's
// initialisation; the contents are the same for every session of the
// process, so the tables are process-wide. Registering the same entry again
// is harmless; a second, different entry under a taken identifier is refused
// with an error line.
class NetRegistry {
public:
    static bool registerCommand(std::string_view className, std::uint32_t id, std::string_view name,
                                NetArgList args, NetInvoker invoker);
    static bool registerRpc(std::string_view className, std::uint32_t id, std::string_view name, NetCallKind kind,
                            NetArgList args, NetInvoker invoker);
    static void registerSyncVars(std::string_view className, std::vector<NetArgType> layout);
    static void registerClass(std::string_view className, int channel);

    // The call under an identifier of a class's command table (commands) or
    // remote-call table (client and targeted calls); null when none.
    static const NetCall* command(std::string_view className, std::uint32_t id);
    static const NetCall* rpc(std::string_view className, std::uint32_t id);
    // Any class's call under the identifier (for logs).
    static const NetCall* anyCall(std::uint32_t id);
    static const std::vector<NetArgType>* syncVars(std::string_view className);
    static bool classRegistered(std::string_view className);
    static std::vector<NetCall> allCalls();
    static std::vector<std::string> classNames();

    // Hash of everything registered, so two builds that disagree on the
    // networked classes refuse each other at connection time.
    static std::uint32_t hash();

    NetRegistry() = delete;
};

}  // namespace vantor

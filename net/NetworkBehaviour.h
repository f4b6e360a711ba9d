#pragma once

#include "engine/Component.h"
#include "net/NetConnection.h"
#include "net/NetName.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/NetWriter.h"

#include <cstdint>
#include <string_view>

namespace vantor {

class NetworkIdentity;
class Session;

// How a command sender must proceed.
enum class CommandRoute {
    Refused,  // no client runs here: the error line has been logged
    RunHere,  // this device is the host: run the body now, send nothing
    Send,     // a joining device: send the command to the host
};

// Base of every networked component: it sends and receives its class's
// remote calls and carries its synchronised variables. The object needs a
// NetworkIdentity. The guards below log the exact refusal lines; a class's
// senders and receivers are made from its bodies by NetMethod.
class NetworkBehaviour : public Component {
public:
    // The class name the command and call tables are registered under.
    virtual std::string_view netClassName() const = 0;

    NetworkIdentity* netIdentity() const;
    Session* session() const;
    std::uint32_t netId() const;
    bool isServer() const;
    bool isClient() const;
    bool isLocalPlayer() const;
    // The host owns every object; a joining device only its own player's
    // right to send commands.
    bool hasAuthority() const;
    const NetConnectionRef& connectionToClient() const;
    // This device's connection to the host (the host's own client's on the
    // host); null while no client runs.
    NetConnectionRef connectionToServer() const;

    // Synchronised variables. Full state: every variable in declared order.
    // Update: the dirty mask, then the variables whose bit is set; returns
    // whether anything changed. Reading mirrors writing and is only called
    // with bytes the layer has checked against the registered layout.
    virtual bool OnSerialize(NetWriter& writer, bool initialState) const;
    virtual void OnDeserialize(NetReader& reader, bool initialState);
    // On a joining device, after the host's values have been applied.
    virtual void onSyncVarsChanged() {}

    std::uint32_t syncVarDirtyBits() const { return syncVarDirtyBits_; }
    void clearSyncVarDirtyBits() { syncVarDirtyBits_ = 0; }

protected:
    void setSyncVarDirtyBit(std::uint32_t bit) { syncVarDirtyBits_ |= bit; }
    // Writes the field; marks the bit when the value changes.
    template <class T, class U>
    void setSyncVar(T& field, const U& value, std::uint32_t bit) {
        if (field == value) return;
        field = value;
        syncVarDirtyBits_ |= bit;
    }

    // Sender guards.
    CommandRoute routeCommand(std::string_view name) const;
    bool rpcSenderAllowed(std::string_view name) const;
    bool targetSenderAllowed(const NetConnectionRef& connection, std::string_view name) const;
    // Receiver guards (static: a receiver gets the object as its base).
    static bool commandReceiverAllowed(const NetworkBehaviour& object, std::string_view name);
    static bool rpcReceiverAllowed(const NetworkBehaviour& object, std::string_view name);
    static bool targetReceiverAllowed(const NetworkBehaviour& object, std::string_view name);

    // Senders, after the guards: the writer holds the arguments.
    void sendCommand(std::uint32_t id, const NetWriter& args);
    void sendRpc(std::uint32_t id, const NetWriter& args);
    void sendTargetRpc(const NetConnectionRef& connection, std::uint32_t id, const NetWriter& args);

private:
    // A call's generated sender and receiver use the guards and senders above.
    template <NetCallKind Kind, auto Body, class BodyType, std::uint32_t Id, NetName Name, NetName... ArgNames>
    friend class NetMethod;

    std::uint32_t syncVarDirtyBits_ = 0;
};

}  // namespace vantor

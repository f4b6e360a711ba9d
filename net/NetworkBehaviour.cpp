/*
 * Answers a networked component's questions about its role, and guards and forwards its remote
 * calls. The answers are looked up on each call, from the object's NetworkIdentity to its Session,
 * so they follow a session as it starts and ends. Without an identity or session they are false, 0
 * or null, and the send methods do nothing. A sender asks its guard first and then passes the
 * filled writer to the matching send method; a receiver asks its own guard before running the
 * body.
 */
#include "net/NetworkBehaviour.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "net/NetworkIdentity.h"
#include "net/Session.h"

#include <string>

namespace vantor {

namespace {
// connectionToClient returns a reference, so the empty answer needs an object that outlives the
// call.
const NetConnectionRef kNoConnection;
}

NetworkIdentity* NetworkBehaviour::netIdentity() const { return gameObject().getComponent<NetworkIdentity>(); }

Session* NetworkBehaviour::session() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->session() : nullptr;
}

std::uint32_t NetworkBehaviour::netId() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->netId() : 0;
}

bool NetworkBehaviour::isServer() const {
    Session* s = session();
    return s && s->isServerActive();
}

bool NetworkBehaviour::isClient() const {
    Session* s = session();
    return s && s->isClientActive();
}

bool NetworkBehaviour::isLocalPlayer() const {
    NetworkIdentity* id = netIdentity();
    return id && id->isLocalPlayer();
}

// Being the server is enough, so on the host this also holds for the other player's object.
bool NetworkBehaviour::hasAuthority() const { return isServer() || isLocalPlayer(); }

const NetConnectionRef& NetworkBehaviour::connectionToClient() const {
    NetworkIdentity* id = netIdentity();
    return id ? id->connectionToClient() : kNoConnection;
}

NetConnectionRef NetworkBehaviour::connectionToServer() const {
    Session* s = session();
    return s ? s->connectionToServer() : nullptr;
}

bool NetworkBehaviour::OnSerialize(NetWriter&, bool) const { return false; }

void NetworkBehaviour::OnDeserialize(NetReader&, bool) {}

CommandRoute NetworkBehaviour::routeCommand(std::string_view name) const {
    // The order matters because a host is client and server at once: it passes this test and then
    // gets RunHere, while a client alone gets Send. With no session isClient is false too, so that
    // call is refused with the same line.
    if (!isClient()) {
        Log::error("Command function " + std::string(name) + " called on server.");
        return CommandRoute::Refused;
    }
    return isServer() ? CommandRoute::RunHere : CommandRoute::Send;
}

bool NetworkBehaviour::rpcSenderAllowed(std::string_view name) const {
    if (isServer()) return true;
    Log::error("RPC Function " + std::string(name) + " called on client.");
    return false;
}

bool NetworkBehaviour::targetSenderAllowed(const NetConnectionRef& connection, std::string_view name) const {
    if (!isServer()) {
        Log::error("TargetRPC Function " + std::string(name) + " called on client.");
        return false;
    }
    // A null connection passes this guard; only one that leads to the server is refused.
    if (connection && connection->isToServer()) {
        Log::error("TargetRPC Function " + std::string(name) + " called on connection to server");
        return false;
    }
    return true;
}

bool NetworkBehaviour::commandReceiverAllowed(const NetworkBehaviour& object, std::string_view name) {
    if (object.isServer()) return true;
    Log::error("Command " + std::string(name) + " called on client.");
    return false;
}

bool NetworkBehaviour::rpcReceiverAllowed(const NetworkBehaviour& object, std::string_view name) {
    // The host's own client counts, so a call delivered on the host passes as well.
    if (object.isClient()) return true;
    Log::error("RPC " + std::string(name) + " called on server.");
    return false;
}

bool NetworkBehaviour::targetReceiverAllowed(const NetworkBehaviour& object, std::string_view name) {
    if (object.isClient()) return true;
    Log::error("TargetRPC " + std::string(name) + " called on server.");
    return false;
}

void NetworkBehaviour::sendCommand(std::uint32_t id, const NetWriter& args) {
    if (Session* s = session()) s->sendCommand(*this, id, args);
}

void NetworkBehaviour::sendRpc(std::uint32_t id, const NetWriter& args) {
    if (Session* s = session()) s->sendRpc(*this, id, args);
}

void NetworkBehaviour::sendTargetRpc(const NetConnectionRef& connection, std::uint32_t id, const NetWriter& args) {
    if (Session* s = session()) s->sendTargetRpc(connection, *this, id, args);
}

}  // namespace vantor

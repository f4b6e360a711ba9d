#pragma once

// A remote call described once, by its body: the registered argument list,
// the receiver and the sender all follow from the body's parameters, so the
// three cannot disagree on the arguments' order or encodings.
//
// One line per call in the class's .cpp (body, identifier, the call's name,
// then its arguments' names in wire order; the names are what the registry
// lists and logs):
//
//   using SetBet = NetClientRpc<&Self::RpcSetBet, Self::kRpcRpcSetBet, "RpcSetBet", "bet">;
//   using ThrowCard = NetCommand<&Player::CmdThrowCard, Player::kCmdCmdThrowCard, "CmdThrowCard", "cardValue">;
//   // A targeted call's body takes the connection first; it is not sent.
//   using Nudge = NetTargetRpc<&Player::TargetSendVibrate, Player::kTargetRpcTargetSendVibrate,
//                              "TargetSendVibrate">;
//
// Registration, in registerNetworkClass (the receiver is the call's own
// unless a named one is given; nothing checks that a named one is the same
// call's):
//
//   SetBet::registerIn(kClass);
//   ThrowCard::registerIn(kClass, &InvokeCmdCmdThrowCard);
//
// Sender: the guard of its kind; then a command on the host runs the body at
// once, anything else writes the arguments in order and sends them. It
// returns whether the guard let the call through.
//
//   void Self::CallRpcSetBet(std::int32_t bet) { SetBet::call(*this, bet); }
//
// Receiver: the guard of its kind, the arguments read in order, the body.
// invokeThrough runs another member with the body's parameters instead, for
// checks that only what a peer sent needs:
//
//   void Player::InvokeCmdCmdThrowCard(NetworkBehaviour& o, NetReader& r) { ThrowCard::invoke(o, r); }
//   void Player::InvokeCmdCmdSetName(NetworkBehaviour& o, NetReader& r) {
//       SetName::invokeThrough<&Player::acceptName>(o, r);
//   }
//
// The parameter types a body may take are those NetValue knows (std::int32_t,
// bool, std::string, CardValue), by value or by const reference.

#include "net/NetArg.h"
#include "net/NetConnection.h"
#include "net/NetName.h"
#include "net/NetReader.h"
#include "net/NetRegistry.h"
#include "net/NetValue.h"
#include "net/NetWriter.h"
#include "net/NetworkBehaviour.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vantor {

template <NetCallKind Kind, auto Body, class BodyType, std::uint32_t Id, NetName Name, NetName... ArgNames>
class NetMethod {
    static_assert(sizeof(BodyType) == 0, "a remote call's body is a member function returning void");
};

template <NetCallKind Kind, auto Body, class C, class... P, std::uint32_t Id, NetName Name, NetName... ArgNames>
class NetMethod<Kind, Body, void (C::*)(P...), Id, Name, ArgNames...> {
    static_assert(std::is_base_of_v<NetworkBehaviour, C>, "remote calls are made on networked components");

    using Params = std::tuple<std::remove_cvref_t<P>...>;
    static constexpr bool kTargeted = Kind == NetCallKind::TargetRpc;

    static constexpr bool takesConnectionFirst() {
        if constexpr (sizeof...(P) == 0)
            return false;
        else
            return std::is_same_v<std::tuple_element_t<0, Params>, NetConnectionRef>;
    }
    static_assert(!kTargeted || takesConnectionFirst(), "a targeted call's body takes the connection first");

    // The connection of a targeted call is not an argument on the wire.
    static constexpr std::size_t kFirstSent = kTargeted ? 1 : 0;
    static constexpr std::size_t kArity = sizeof...(P) - (kTargeted && takesConnectionFirst() ? 1 : 0);
    static_assert(sizeof...(ArgNames) == kArity, "one name for each argument the call sends");

    static constexpr std::string_view kPrefix = Kind == NetCallKind::Command     ? "Cmd"
                                                : Kind == NetCallKind::ClientRpc ? "Rpc"
                                                                                 : "Target";
    static_assert(Name.view().starts_with(kPrefix), "a call's name begins with its kind: Cmd, Rpc or Target");

    template <std::size_t I>
    using Sent = std::tuple_element_t<I + kFirstSent, Params>;

public:
    static constexpr std::string_view name = Name.view();

    // The registered argument list: each sent parameter's type and name.
    static NetArgList args() { return argsOf(std::make_index_sequence<kArity>{}); }

    static bool registerIn(std::string_view className, NetInvoker invoker = &invoke) {
        if constexpr (Kind == NetCallKind::Command)
            return NetRegistry::registerCommand(className, Id, name, args(), invoker);
        else
            return NetRegistry::registerRpc(className, Id, name, Kind, args(), invoker);
    }

    static bool call(C& self, P... values) {
        NetworkBehaviour& base = self;
        const auto all = std::forward_as_tuple(values...);
        if constexpr (Kind == NetCallKind::Command) {
            switch (base.routeCommand(name)) {
            case CommandRoute::Refused: return false;
            case CommandRoute::RunHere: (self.*Body)(values...); return true;
            case CommandRoute::Send: break;
            }
            base.sendCommand(Id, written(all, std::make_index_sequence<kArity>{}));
        } else if constexpr (Kind == NetCallKind::ClientRpc) {
            if (!base.rpcSenderAllowed(name)) return false;
            base.sendRpc(Id, written(all, std::make_index_sequence<kArity>{}));
        } else {
            const NetConnectionRef& connection = std::get<0>(all);
            if (!base.targetSenderAllowed(connection, name)) return false;
            base.sendTargetRpc(connection, Id, written(all, std::make_index_sequence<kArity>{}));
        }
        return true;
    }

    static void invoke(NetworkBehaviour& object, NetReader& reader) { invokeThrough<Body>(object, reader); }

    template <auto Receive>
    static void invokeThrough(NetworkBehaviour& object, NetReader& reader) {
        static_assert(std::is_same_v<decltype(Receive), void (C::*)(P...)>,
                      "a call is received through a member with the body's parameters");
        if (!receiverAllowed(object)) return;
        C& self = static_cast<C&>(object);
        auto read = readAll(reader, std::make_index_sequence<kArity>{});
        std::apply(
            [&](auto&... v) {
                if constexpr (kTargeted)
                    (self.*Receive)(object.connectionToServer(), v...);
                else
                    (self.*Receive)(v...);
            },
            read);
    }

private:
    template <std::size_t... I>
    static NetArgList argsOf(std::index_sequence<I...>) {
        return {NetArg{NetValue<Sent<I>>::type, std::string(ArgNames.view())}...};
    }

    template <class Tuple, std::size_t... I>
    static NetWriter written(const Tuple& all, std::index_sequence<I...>) {
        NetWriter w;
        (NetValue<Sent<I>>::write(w, std::get<I + kFirstSent>(all)), ...);
        return w;
    }

    // A braced list reads its elements in order, left to right.
    template <std::size_t... I>
    static std::tuple<Sent<I>...> readAll(NetReader& reader, std::index_sequence<I...>) {
        return std::tuple<Sent<I>...>{NetValue<Sent<I>>::read(reader)...};
    }

    static bool receiverAllowed(const NetworkBehaviour& object) {
        if constexpr (Kind == NetCallKind::Command)
            return NetworkBehaviour::commandReceiverAllowed(object, name);
        else if constexpr (Kind == NetCallKind::ClientRpc)
            return NetworkBehaviour::rpcReceiverAllowed(object, name);
        else
            return NetworkBehaviour::targetReceiverAllowed(object, name);
    }
};

template <auto Body, std::uint32_t Id, NetName Name, NetName... ArgNames>
using NetCommand = NetMethod<NetCallKind::Command, Body, decltype(Body), Id, Name, ArgNames...>;

template <auto Body, std::uint32_t Id, NetName Name, NetName... ArgNames>
using NetClientRpc = NetMethod<NetCallKind::ClientRpc, Body, decltype(Body), Id, Name, ArgNames...>;

template <auto Body, std::uint32_t Id, NetName Name, NetName... ArgNames>
using NetTargetRpc = NetMethod<NetCallKind::TargetRpc, Body, decltype(Body), Id, Name, ArgNames...>;

}  // namespace vantor

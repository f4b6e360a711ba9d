#pragma once

#include "net/NetArg.h"
#include "net/NetReader.h"
#include "net/NetWriter.h"
#include "rules/CardValue.h"

#include <cstdint>
#include <string>

namespace vantor {

// How one type travels as a remote call's argument: its registered type and
// its encoding. A type without an entry here cannot be an argument, and a
// call whose body takes one does not compile.
template <class T>
struct NetValue;

template <>
struct NetValue<std::int32_t> {
    static constexpr NetArgType type = NetArgType::Int;
    static void write(NetWriter& w, std::int32_t value) { w.writeInt(value); }
    static std::int32_t read(NetReader& r) { return r.readInt(); }
};

template <>
struct NetValue<bool> {
    static constexpr NetArgType type = NetArgType::Bool;
    static void write(NetWriter& w, bool value) { w.writeBool(value); }
    static bool read(NetReader& r) { return r.readBool(); }
};

template <>
struct NetValue<std::string> {
    static constexpr NetArgType type = NetArgType::Text;
    static void write(NetWriter& w, const std::string& value) { w.writeText(value); }
    static std::string read(NetReader& r) { return r.readText(); }
};

template <>
struct NetValue<CardValue> {
    static constexpr NetArgType type = NetArgType::Card;
    static void write(NetWriter& w, const CardValue& value) { w.writeCard(value); }
    static CardValue read(NetReader& r) { return r.readCard(); }
};

}  // namespace vantor

#pragma once

#include <string>
#include <vector>

namespace vantor {

class NetReader;

// The encodings a remote call's argument or a synchronised variable may use.
enum class NetArgType { Int, Bool, Text, Card };

struct NetArg {
    NetArgType type;
    std::string name;
};

using NetArgList = std::vector<NetArg>;

const char* argTypeName(NetArgType type);
// Reads one value of the type, only to check it (the reader marks itself
// failed when the bytes are not a valid value).
void skipValue(NetReader& reader, NetArgType type);

}  // namespace vantor

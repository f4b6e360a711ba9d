/*
 * Gives each argument type a name and a matching read that drops the value. NetRegistry::hash
 * mixes these names in, so renaming one changes the hash of registries that use it.
 */
#include "net/NetArg.h"

#include "net/NetReader.h"

namespace vantor {

const char* argTypeName(NetArgType type) {
    switch (type) {
    case NetArgType::Int: return "int";
    case NetArgType::Bool: return "bool";
    case NetArgType::Text: return "text";
    case NetArgType::Card: return "CardValue";
    }
    return "?";
}

void skipValue(NetReader& reader, NetArgType type) {
    switch (type) {
    case NetArgType::Int: reader.readUInt(); break;
    case NetArgType::Bool: reader.readBool(); break;
    case NetArgType::Text: reader.readText(); break;
    case NetArgType::Card: reader.readCard(); break;
    }
}

}  // namespace vantor

/*
 * Typed values live in one map keyed by name; a write replaces the whole entry and a read answers
 * only when the stored type matches.
 */
#include "platform/RegistryStore.h"

IRegistryStore::Type MemoryRegistryStore::typeOf(const QString& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? Type::Missing : it->second.type;
}

std::optional<int32_t> MemoryRegistryStore::readInteger(const QString& name) const {
    const auto it = values_.find(name);
    // No conversion: after writeString("x", "5") this gives nullopt, just as for a missing name,
    // and typeOf tells the two apart.
    if (it == values_.end() || it->second.type != Type::Dword) return std::nullopt;
    return it->second.integer;
}

std::optional<QString> MemoryRegistryStore::readString(const QString& name) const {
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.type != Type::String) return std::nullopt;
    return it->second.text;
}

std::optional<QByteArray> MemoryRegistryStore::readBinary(const QString& name) const {
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.type != Type::Binary) return std::nullopt;
    return it->second.binary;
}

bool MemoryRegistryStore::writeInteger(const QString& name, int32_t value) {
    Value v;
    v.type = Type::Dword;
    v.integer = value;
    // The fresh Value replaces the old one entirely, so a name that held text becomes a Dword with
    // no text left behind.
    values_[name] = v;
    return true;
}

bool MemoryRegistryStore::writeString(const QString& name, const QString& value) {
    Value v;
    v.type = Type::String;
    v.text = value;
    values_[name] = v;
    return true;
}

bool MemoryRegistryStore::writeBinary(const QString& name, const QByteArray& value) {
    // An empty array is still stored as Binary, so readBinary then returns an empty array, not
    // nullopt.
    Value v;
    v.type = Type::Binary;
    v.binary = value;
    values_[name] = v;
    return true;
}

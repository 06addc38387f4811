// The settings file from anywhere: whatever a text keeps (line by line) writes out and parses
// back completely and unchanged.
#include <cstdint>

#include "platform/RegFileStore.h"

namespace {
using Value = MemoryRegistryStore::Value;
// Both maps iterate in key order, so equal maps pair up entry by entry; comparing the sizes first
// keeps j from running past its end.
bool same(const std::map<QString, Value>& a, const std::map<QString, Value>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.type != j->second.type) return false;
        const Value& x = i->second;
        const Value& y = j->second;
        // All three value fields count whatever the type, so a leftover in a field the type does
        // not use is a difference too.
        if (x.integer != y.integer || x.text != y.text || x.binary != y.binary) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<QString, Value> values;
    const auto result =
        RegFileStore::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), values);
    // A refused input must leave the map empty.
    if (result == RegFileStore::ParseResult::NotAStore) {
        if (!values.empty()) __builtin_trap();
        return 0;
    }
    std::map<QString, Value> back;
    // The input may have parsed only in part, but what was kept must come back as Complete.
    if (RegFileStore::parse(RegFileStore::serialize(values), back) != RegFileStore::ParseResult::Complete ||
        !same(values, back))
        __builtin_trap();
    return 0;
}

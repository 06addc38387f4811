#pragma once
#include <cstdlib>
#include <memory>

// An answer of the X server (xcb allocates it with malloc), freed when it goes out of scope.
struct FreeXcbReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeXcbReply>;

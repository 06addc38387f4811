// Preloaded into the program by an end-to-end test (LD_PRELOAD) to bring about failures a
// test cannot otherwise make on demand:
// - ORVANTA_FAULT_FULL_DISK=1: every write to a regular file fails with ENOSPC, as on a full
//   disk (without mounting one). Writes to pipes, sockets and terminals (the X connection,
//   the log) go through.
// - ORVANTA_FAULT_MAX_ALLOC=<bytes>: every allocation larger than that fails, as when the
//   memory runs out loading something large.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace {
bool fullDisk() {
    static const bool on = getenv("ORVANTA_FAULT_FULL_DISK") != nullptr;
    return on;
}

size_t maxAlloc() {
    static const size_t limit = [] {
        const char* v = getenv("ORVANTA_FAULT_MAX_ALLOC");
        return v ? static_cast<size_t>(strtoull(v, nullptr, 10)) : static_cast<size_t>(-1);
    }();
    return limit;
}

bool refusedWrite(int fd, size_t size) {
    struct stat st {};
    if (size == 0 || !fullDisk() || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    errno = ENOSPC;
    return true;
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return refusedWrite(fd, size) ? -1 : real(fd, data, size);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    size_t size = 0;
    for (int i = 0; i < count; ++i) size += parts[i].iov_len;
    return refusedWrite(fd, size) ? -1 : real(fd, parts, count);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    return refusedWrite(fd, size) ? -1 : real(fd, data, size, offset);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) { return pwrite64(fd, data, size, offset); }

void* malloc(size_t size) {
    if (size > maxAlloc()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}

void* realloc(void* p, size_t size) {
    if (size > maxAlloc()) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(p, size);
}

}  // extern "C"

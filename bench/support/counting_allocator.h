// Counts every call of the global operator new in the benchmark program that includes it, so a
// benchmark can show a frame allocates nothing. Include it from exactly one file of a program: it
// replaces the global allocation functions.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench_support {

inline std::atomic<uint64_t> allocationCalls{0};

inline void* CountedAlloc(std::size_t size, std::size_t align) {
    allocationCalls.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                 : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace bench_support

// Kept out of line, so the compiler does not pair an inlined malloc and free against new and delete.
__attribute__((noinline)) void* operator new(std::size_t size) { return bench_support::CountedAlloc(size, 0); }
__attribute__((noinline)) void* operator new[](std::size_t size) { return bench_support::CountedAlloc(size, 0); }
__attribute__((noinline)) void* operator new(std::size_t size, std::align_val_t a) {
    return bench_support::CountedAlloc(size, std::size_t(a));
}
__attribute__((noinline)) void* operator new[](std::size_t size, std::align_val_t a) {
    return bench_support::CountedAlloc(size, std::size_t(a));
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench_support::CountedAlloc(size, 0);
    } catch (...) {
        return nullptr;
    }
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench_support::CountedAlloc(size, 0);
    } catch (...) {
        return nullptr;
    }
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Replaces the C allocation functions of this test binary (and so every operator
// new, which calls them) by glibc's own ones plus a per-thread counter that is
// switched on only inside an allocations::Scope.

#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
 #define Y52_COUNT_ALLOCATIONS 0
#else
 #define Y52_COUNT_ALLOCATIONS 1
#endif

namespace
{
thread_local bool counting = false;
thread_local long allocationCount = 0;

inline void noteAllocation() noexcept
{
    if (counting)
        ++allocationCount;
}
} // namespace

namespace allocations
{
bool isAvailable() noexcept { return Y52_COUNT_ALLOCATIONS != 0; }

Scope::Scope() noexcept : startCount (allocationCount), wasCounting (counting) { counting = true; }
Scope::~Scope() { counting = wasCounting; }
long Scope::count() const noexcept { return allocationCount - startCount; }
} // namespace allocations

#if Y52_COUNT_ALLOCATIONS
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return 12;   // ENOMEM
    *result = p;
    return 0;
}
}
#endif

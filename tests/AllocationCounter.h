#pragma once

/** Counts heap allocations (malloc, calloc, realloc, the aligned forms, and with
    them every operator new) made by the calling thread while a Scope is alive.
    Other threads and code outside a Scope are never counted, so the rest of the
    test binary is unaffected. Not available under the sanitizers, which provide
    their own allocator: there isAvailable() is false. */
namespace allocations
{
bool isAvailable() noexcept;

class Scope
{
public:
    Scope() noexcept;
    ~Scope();

    /** Allocations by this thread since the scope began. */
    long count() const noexcept;

private:
    long startCount;
    bool wasCounting;
};
} // namespace allocations

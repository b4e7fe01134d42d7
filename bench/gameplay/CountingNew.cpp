// Global operator new replaced for this benchmark binary only: every
// allocation is counted so the frame benchmark can report allocations per
// frame. Kept in its own file so the replacement is never inlined into code
// whose matching delete the compiler would then misjudge.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
}

namespace sqg::bench {
long long AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace sqg::bench

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

// A heap counter preloaded into a program (LD_PRELOAD): live bytes of malloc, calloc, realloc and the
// aligned forms (operator new comes through malloc), their peak and the number of allocations, written
// at exit to the file named by NL_HEAP_REPORT (stderr when unset) as "peak_bytes live_bytes allocations".
// Sizes are what malloc_usable_size reports, so the allocator's rounding counts; its own bookkeeping and
// memory mapped directly with mmap do not.
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};
std::atomic<long long> gCount{0};

void Added(void* p) {
  if (!p) return;
  const long long now = gLive.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                        static_cast<long long>(malloc_usable_size(p));
  gCount.fetch_add(1, std::memory_order_relaxed);
  long long peak = gPeak.load(std::memory_order_relaxed);
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}

void Removed(void* p) {
  if (p) gLive.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

struct Reporter {
  ~Reporter() {
    const char* path = std::getenv("NL_HEAP_REPORT");
    FILE* f = path && *path ? std::fopen(path, "w") : stderr;
    if (!f) return;
    std::fprintf(f, "%lld %lld %lld\n", gPeak.load(), gLive.load(), gCount.load());
    if (f != stderr) std::fclose(f);
  }
} gReporter;

}  // namespace

extern "C" {

void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Added(p);
  return p;
}

void* calloc(size_t n, size_t size) {
  void* p = __libc_calloc(n, size);
  Added(p);
  return p;
}

void* realloc(void* old, size_t n) {
  if (old && n == 0) {  // glibc frees the block and returns null
    free(old);
    return nullptr;
  }
  const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
  void* p = __libc_realloc(old, n);
  if (!p) return p;  // a failed realloc leaves the old block where it was
  gLive.fetch_sub(before);
  Added(p);
  return p;
}

void free(void* p) {
  Removed(p);
  __libc_free(p);
}

void* memalign(size_t alignment, size_t n) {
  void* p = __libc_memalign(alignment, n);
  Added(p);
  return p;
}

void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }

int posix_memalign(void** out, size_t alignment, size_t n) {
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  Added(p);
  *out = p;
  return 0;
}

}  // extern "C"

// A heap counter preloaded into a program (LD_PRELOAD): live bytes of malloc, calloc, realloc, the
// aligned forms and operator new, their peak and the number of allocations, split by who asked.
//
// Each allocation belongs to the first code on its call stack that is not a plain runtime library
// (libc, libstdc++, libgcc, the loader, compression and X/Wayland client libraries and this counter):
// the GL driver's when that code lies in Mesa or LLVM (libGL*, libEGL*, libglapi, libgallium, *_dri,
// libLLVM, libdrm, libgbm), the game's otherwise (the program, SDL, SDL_ttf, FreeType, HarfBuzz,
// OpenAL, Bullet, Recast/Detour, ...). Allocations whose stack holds no such code (a thread of a
// runtime library, or made before the counter was ready) are "unattributed" and counted as the game's.
// The immediate caller decides at the cost of one look-up in a cache keyed by return address; only
// when it is a runtime library (std::string's growth lives in libstdc++, strdup in libc) is the stack
// walked, through the unwinder.
//
// Written at exit to the file named by NL_HEAP_REPORT (stderr when unset), one line:
//   peak_bytes live_bytes allocations own_peak own_live driver_peak driver_live unattributed_at_own_peak
//   allocations_at_own_peak
// With NL_HEAP_BY_LIB=1, one more line per library follows: "lib <bytes live at the own peak> <name>"
// (the driver's libraries at their own peak: "drv <bytes> <name>"). With NL_HEAP_BY_SITE=1 (slow: every
// stack is walked), lines "site <bytes> <object>+<offset> <caller's object>+<offset>" give the game's
// heap near its peak by the code that asked for it.
// Sizes are what malloc_usable_size reports, so the allocator's rounding counts; its own bookkeeping and
// memory mapped directly with mmap do not.
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

enum Kind : uint8_t { kPass = 0, kGame = 1, kDriver = 2, kStop = 3 };

// Library 0: no tag (a block this counter never saw); 1: unattributed; 2: code in no loaded object
// (made at run time, such as the driver's compiled shaders), looked through like a runtime library.
constexpr int kMaxLibs = 256;
constexpr uint8_t kUnattributed = 1;
constexpr uint8_t kOutside = 2;
constexpr int kFirstLib = 3;

struct Lib {
  uintptr_t base = 0;
  Kind kind = kGame;
  char name[64] = {};
};

Lib gLibs[kMaxLibs];
std::atomic<int> gLibCount{kFirstLib};
std::atomic<long long> gLibLive[kMaxLibs];
long long gLibAtOwnPeak[kMaxLibs];
long long gLibAtDriverPeak[kMaxLibs];

std::atomic<long long> gLive{0}, gPeak{0}, gCount{0};
std::atomic<long long> gOwnLive{0}, gOwnPeak{0}, gDriverLive{0}, gDriverPeak{0};
long long gUnattributedAtOwnPeak = 0;
long long gOwnPeakCount = 0;  // allocations made when the own peak was reached
std::atomic<bool> gReady{false};
bool gByLib = false;
bool gBySite = false;
std::atomic_flag gSnapshotLock = ATOMIC_FLAG_INIT;
std::atomic_flag gTableLock = ATOMIC_FLAG_INIT;

__thread bool tInside __attribute__((tls_model("initial-exec"))) = false;

void Lock(std::atomic_flag& f) {
  while (f.test_and_set(std::memory_order_acquire)) {
  }
}
void Unlock(std::atomic_flag& f) { f.clear(std::memory_order_release); }

// --- which library each block belongs to: one byte per 16-byte granule, in leaves of 1 MB of address
constexpr int kLeafShift = 20;
constexpr size_t kTopEntries = size_t{1} << (47 - kLeafShift);
std::atomic<uint8_t*>* gTop = nullptr;
std::atomic<bool> gTopMade{false};
std::atomic_flag gTopLock = ATOMIC_FLAG_INIT;

void* MapZeroed(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

uint8_t* TagSlot(void* p, bool make) {
  if (!gTopMade.load(std::memory_order_acquire)) {
    if (!make) return nullptr;
    Lock(gTopLock);
    if (!gTopMade.load()) {
      gTop = static_cast<std::atomic<uint8_t*>*>(MapZeroed(kTopEntries * sizeof(void*)));
      gTopMade.store(gTop != nullptr, std::memory_order_release);
    }
    Unlock(gTopLock);
    if (!gTop) return nullptr;
  }
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  const size_t top = a >> kLeafShift;
  if (top >= kTopEntries) return nullptr;
  uint8_t* leaf = gTop[top].load(std::memory_order_acquire);
  if (!leaf) {
    if (!make) return nullptr;
    auto* fresh = static_cast<uint8_t*>(MapZeroed(size_t{1} << (kLeafShift - 4)));
    if (!fresh) return nullptr;
    if (gTop[top].compare_exchange_strong(leaf, fresh)) leaf = fresh;
    else munmap(fresh, size_t{1} << (kLeafShift - 4));
  }
  return leaf + ((a & ((uintptr_t{1} << kLeafShift) - 1)) >> 4);
}

// --- loaded objects: address ranges of their segments, refreshed when an address is in none
struct Range {
  uintptr_t lo, hi;
  uint8_t lib;
};
constexpr int kMaxRanges = 1024;
Range gRanges[kMaxRanges];
int gRangeCount = 0;
uintptr_t gSelfBase = 0;

bool StartsWith(const char* s, const char* head) { return std::strncmp(s, head, std::strlen(head)) == 0; }

Kind KindOf(const char* path, uintptr_t base) {
  if (base == gSelfBase) return kPass;
  const char* slash = std::strrchr(path, '/');
  const char* n = slash ? slash + 1 : path;
  if (!*n) return kGame;  // the program itself
  // The unwinder's own allocations are not followed (walking the stack from inside it would wait on it).
  if (StartsWith(n, "libgcc_s")) return kStop;
  static const char* const driver[] = {"libGL", "libEGL", "libglapi", "libgallium", "libLLVM", "libdrm",
                                       "libgbm", "libxshmfence", "libvulkan", "libsensors", "libOSMesa"};
  for (const char* d : driver)
    if (StartsWith(n, d)) return kDriver;
  if (std::strstr(n, "_dri.so") || std::strstr(n, "mesa")) return kDriver;
  static const char* const pass[] = {"libc.so", "libm.so", "libstdc++", "ld-linux", "libpthread", "libdl.so",
                                     "librt.so", "libz.so", "libzstd", "libexpat", "libffi", "libtinfo",
                                     "libedit", "libxml2", "liblzma", "libbsd", "libmd.so", "libelf",
                                     "libX", "libxcb", "libwayland", "libxkbcommon", "libdecor", "libepoxy",
                                     "libz3", "libglib", "libpcre", "libdbus", "libsystemd", "libcap",
                                     "libgcrypt", "libgpg-error", "liblz4", "libbz2", "libbrotli", "linux-vdso"};
  for (const char* p : pass)
    if (StartsWith(n, p)) return kPass;
  return kGame;
}

uint8_t LibFor(uintptr_t base, const char* path) {  // under gTableLock
  const int count = gLibCount.load();
  for (int i = kFirstLib; i < count; ++i)
    if (gLibs[i].base == base) return static_cast<uint8_t>(i);
  if (count >= kMaxLibs) return kUnattributed;
  Lib& l = gLibs[count];
  l.base = base;
  l.kind = KindOf(path, base);
  const char* slash = std::strrchr(path, '/');
  std::snprintf(l.name, sizeof l.name, "%s", *path ? (slash ? slash + 1 : path) : "(the program)");
  gLibCount.store(count + 1);
  return static_cast<uint8_t>(count);
}

struct Found {
  Range r[kMaxRanges];
  const char* path[kMaxRanges];
  uintptr_t base[kMaxRanges];
  int n = 0;
};

int CollectRanges(dl_phdr_info* info, size_t, void* data) {
  auto* f = static_cast<Found*>(data);
  for (int i = 0; i < info->dlpi_phnum && f->n < kMaxRanges; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    f->r[f->n] = Range{info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz, 0};
    f->path[f->n] = info->dlpi_name ? info->dlpi_name : "";
    f->base[f->n] = info->dlpi_addr;
    ++f->n;
  }
  return 0;
}

Found gFound;  // filled by one thread at a time (gRefresh)
std::atomic_flag gRefresh = ATOMIC_FLAG_INIT;

// The library whose code holds `ip`; 0 when none does (code made at run time).
uint8_t LibOfAddress(uintptr_t ip) {
  Lock(gTableLock);
  for (int i = 0; i < gRangeCount; ++i)
    if (ip >= gRanges[i].lo && ip < gRanges[i].hi) {
      uint8_t lib = gRanges[i].lib;
      Unlock(gTableLock);
      return lib;
    }
  Unlock(gTableLock);
  // Not known yet: list the loaded objects again, outside our lock (the loader takes its own).
  if (gRefresh.test_and_set(std::memory_order_acquire)) return 0;  // another thread is at it: not cached
  gFound.n = 0;
  dl_iterate_phdr(CollectRanges, &gFound);
  Lock(gTableLock);
  gRangeCount = 0;
  uint8_t result = kOutside;
  for (int i = 0; i < gFound.n; ++i) {
    Range r = gFound.r[i];
    r.lib = LibFor(gFound.base[i], gFound.path[i]);
    gRanges[gRangeCount++] = r;
    if (ip >= r.lo && ip < r.hi) result = r.lib;
  }
  Unlock(gTableLock);
  gRefresh.clear(std::memory_order_release);
  return result;
}

// --- return address -> library, an open-addressed cache of (address << 8 | library)
constexpr size_t kCacheSize = size_t{1} << 16;
std::atomic<uint64_t> gCache[kCacheSize];

uint8_t LibOfReturn(uintptr_t ra) {
  const uint64_t key = static_cast<uint64_t>(ra) << 8;
  size_t h = (static_cast<size_t>(ra) * 0x9E3779B97F4A7C15ull) >> 48;
  for (int probe = 0; probe < 8; ++probe) {
    const uint64_t v = gCache[(h + probe) & (kCacheSize - 1)].load(std::memory_order_relaxed);
    if (v == 0) break;
    if ((v & ~uint64_t{0xff}) == key) return static_cast<uint8_t>(v & 0xff);
  }
  const uint8_t lib = LibOfAddress(ra - 1);  // ra - 1: inside the calling instruction's function
  if (lib == 0) return 0;                    // not cached: the object may be listed on a later look
  for (int probe = 0; probe < 8; ++probe) {
    uint64_t expected = 0;
    if (gCache[(h + probe) & (kCacheSize - 1)].compare_exchange_strong(expected, key | lib)) break;
    if ((expected & ~uint64_t{0xff}) == key) break;
  }
  return lib;
}

Kind KindOfLib(uint8_t lib) { return lib < kFirstLib ? kPass : gLibs[lib].kind; }

struct Walk {
  uint8_t owner = kUnattributed;
  int frames = 0;
  uintptr_t site[2] = {0, 0};  // by site: the deciding frame and its caller
};

_Unwind_Reason_Code Step(_Unwind_Context* ctx, void* data) {
  auto* w = static_cast<Walk*>(data);
  const uintptr_t ip = _Unwind_GetIP(ctx);
  if (!ip || ++w->frames > 24) return _URC_END_OF_STACK;
  if (w->site[0]) {
    w->site[1] = ip;
    return _URC_END_OF_STACK;
  }
  const uint8_t lib = LibOfReturn(ip);
  const Kind k = KindOfLib(lib);
  if (k == kGame || k == kDriver) {
    w->owner = lib;
    if (!gBySite) return _URC_END_OF_STACK;
    w->site[0] = ip;
  }
  return _URC_NO_REASON;
}

__thread uintptr_t tSite[2] __attribute__((tls_model("initial-exec")));

uint8_t Owner(void* ra) {
  tSite[0] = tSite[1] = 0;
  if (!gReady.load(std::memory_order_acquire) || tInside) return kUnattributed;
  tInside = true;
  uint8_t lib = LibOfReturn(reinterpret_cast<uintptr_t>(ra));
  const Kind k = KindOfLib(lib);
  if (k == kStop) {
    lib = kUnattributed;
  } else if (k == kPass || gBySite) {
    Walk w;
    _Unwind_Backtrace(Step, &w);
    lib = w.owner;
    tSite[0] = w.site[0];
    tSite[1] = w.site[1];
  }
  tInside = false;
  return lib;
}

// --- by site (NL_HEAP_BY_SITE=1): live bytes per (deciding frame, its caller), two bytes a granule
constexpr int kMaxSites = 65536;
struct Site {
  std::atomic<uintptr_t> a{0}, b{0};
};
Site gSites[kMaxSites];
std::atomic<long long> gSiteLive[kMaxSites];
long long gSiteAtOwnPeak[kMaxSites];
long long gSiteSnapshotOwn = 0;
std::atomic<uint16_t*>* gSiteTop = nullptr;

uint16_t SiteOf(uintptr_t a, uintptr_t b) {
  if (!a) return 0;
  size_t h = ((a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full)) >> 48;
  for (int probe = 0; probe < 64; ++probe) {
    const size_t i = 1 + (h + probe) % (kMaxSites - 1);
    uintptr_t cur = gSites[i].a.load(std::memory_order_acquire);
    if (cur == 0) {
      if (gSites[i].a.compare_exchange_strong(cur, a)) {
        gSites[i].b.store(b, std::memory_order_release);
        return static_cast<uint16_t>(i);
      }
    }
    if (cur == a) {
      // b is stored just after a: a reader that sees it unset waits a moment
      uintptr_t cb;
      while ((cb = gSites[i].b.load(std::memory_order_acquire)) == 0 && b != 0) {
      }
      if (cb == b) return static_cast<uint16_t>(i);
    }
  }
  return 0;
}

uint16_t* SiteSlot(void* p, bool make) {
  if (!gSiteTop) return nullptr;
  const uintptr_t addr = reinterpret_cast<uintptr_t>(p);
  const size_t top = addr >> kLeafShift;
  if (top >= kTopEntries) return nullptr;
  uint16_t* leaf = gSiteTop[top].load(std::memory_order_acquire);
  if (!leaf) {
    if (!make) return nullptr;
    const size_t bytes = (size_t{1} << (kLeafShift - 4)) * sizeof(uint16_t);
    auto* fresh = static_cast<uint16_t*>(MapZeroed(bytes));
    if (!fresh) return nullptr;
    if (gSiteTop[top].compare_exchange_strong(leaf, fresh)) leaf = fresh;
    else munmap(fresh, bytes);
  }
  return leaf + ((addr & ((uintptr_t{1} << kLeafShift) - 1)) >> 4);
}

bool IsDriver(uint8_t lib) { return lib >= kFirstLib && gLibs[lib].kind == kDriver; }

void RaisePeak(std::atomic<long long>& peak, long long now) {
  long long p = peak.load(std::memory_order_relaxed);
  while (now > p && !peak.compare_exchange_weak(p, now)) {
  }
}

void Snapshot(long long* into, long long* unattributed) {
  if (gSnapshotLock.test_and_set(std::memory_order_acquire)) return;
  for (int i = 0; i < kMaxLibs; ++i) into[i] = gLibLive[i].load(std::memory_order_relaxed);
  if (unattributed) *unattributed = into[kUnattributed];
  gSnapshotLock.clear(std::memory_order_release);
}

void Added(void* p, uint8_t lib) {
  if (!p) return;
  const long long n = static_cast<long long>(malloc_usable_size(p));
  RaisePeak(gPeak, gLive.fetch_add(n) + n);
  gCount.fetch_add(1, std::memory_order_relaxed);
  if (uint8_t* tag = TagSlot(p, true)) *tag = lib;
  gLibLive[lib].fetch_add(n, std::memory_order_relaxed);
  if (gBySite && !IsDriver(lib)) {
    const uint16_t site = SiteOf(tSite[0], tSite[1]);
    if (uint16_t* slot = SiteSlot(p, true)) *slot = site;
    gSiteLive[site].fetch_add(n, std::memory_order_relaxed);
  }
  if (IsDriver(lib)) {
    const long long now = gDriverLive.fetch_add(n) + n;
    if (now > gDriverPeak.load(std::memory_order_relaxed)) {
      RaisePeak(gDriverPeak, now);
      if (gByLib) Snapshot(gLibAtDriverPeak, nullptr);
    }
  } else {
    const long long now = gOwnLive.fetch_add(n) + n;
    if (now > gOwnPeak.load(std::memory_order_relaxed)) {
      RaisePeak(gOwnPeak, now);
      gOwnPeakCount = gCount.load(std::memory_order_relaxed);
      if (gByLib) Snapshot(gLibAtOwnPeak, &gUnattributedAtOwnPeak);
      else gUnattributedAtOwnPeak = gLibLive[kUnattributed].load(std::memory_order_relaxed);
      // Sites: a copy each time the peak has grown by a quarter megabyte, so within that of the peak.
      if (gBySite && now > gSiteSnapshotOwn + (256 << 10) && !gSnapshotLock.test_and_set(std::memory_order_acquire)) {
        for (int i = 0; i < kMaxSites; ++i) gSiteAtOwnPeak[i] = gSiteLive[i].load(std::memory_order_relaxed);
        gSiteSnapshotOwn = now;
        gSnapshotLock.clear(std::memory_order_release);
      }
    }
  }
}

void Removed(void* p) {
  if (!p) return;
  const long long n = static_cast<long long>(malloc_usable_size(p));
  gLive.fetch_sub(n);
  uint8_t* tag = TagSlot(p, false);
  if (!tag || *tag == 0) return;  // a block from before the counter's tags (the loader's)
  const uint8_t lib = *tag;
  *tag = 0;
  gLibLive[lib].fetch_sub(n, std::memory_order_relaxed);
  (IsDriver(lib) ? gDriverLive : gOwnLive).fetch_sub(n);
  if (uint16_t* slot = gBySite ? SiteSlot(p, false) : nullptr) {
    gSiteLive[*slot].fetch_sub(n, std::memory_order_relaxed);
    *slot = 0;
  }
}

struct Reporter {
  Reporter() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&KindOf), &self)) gSelfBase = reinterpret_cast<uintptr_t>(self.dli_fbase);
    const char* by = std::getenv("NL_HEAP_BY_LIB");
    gByLib = by && *by && *by != '0';
    const char* sites = std::getenv("NL_HEAP_BY_SITE");
    if (sites && *sites && *sites != '0') {
      gSiteTop = static_cast<std::atomic<uint16_t*>*>(MapZeroed(kTopEntries * sizeof(void*)));
      gBySite = gSiteTop != nullptr;
    }
    std::strcpy(gLibs[kUnattributed].name, "(unattributed)");
    std::strcpy(gLibs[kOutside].name, "(code in no object)");
    gReady.store(true, std::memory_order_release);
  }
  ~Reporter() {
    const char* path = std::getenv("NL_HEAP_REPORT");
    FILE* f = path && *path ? std::fopen(path, "w") : stderr;
    if (!f) return;
    std::fprintf(f, "%lld %lld %lld %lld %lld %lld %lld %lld %lld\n", gPeak.load(), gLive.load(), gCount.load(),
                 gOwnPeak.load(), gOwnLive.load(), gDriverPeak.load(), gDriverLive.load(), gUnattributedAtOwnPeak,
                 gOwnPeakCount);
    if (gByLib) {
      for (int i = 1; i < gLibCount.load(); ++i) {
        if (gLibAtOwnPeak[i] > 0 && !IsDriver(static_cast<uint8_t>(i)))
          std::fprintf(f, "lib %lld %s\n", gLibAtOwnPeak[i], gLibs[i].name);
        if (gLibAtDriverPeak[i] > 0 && IsDriver(static_cast<uint8_t>(i)))
          std::fprintf(f, "drv %lld %s\n", gLibAtDriverPeak[i], gLibs[i].name);
      }
    }
    if (gBySite) {
      // "site <bytes at the own peak> <object>+0x<offset> <object>+0x<offset>": the deciding frame and
      // its caller, as offsets in their objects for addr2line.
      for (int i = 1; i < kMaxSites; ++i) {
        if (gSiteAtOwnPeak[i] < (64 << 10)) continue;
        std::fprintf(f, "site %lld", gSiteAtOwnPeak[i]);
        for (uintptr_t ip : {gSites[i].a.load(), gSites[i].b.load()}) {
          Dl_info info{};
          if (ip && dladdr(reinterpret_cast<void*>(ip - 1), &info) && info.dli_fname)
            std::fprintf(f, " %s+0x%lx", info.dli_fname, static_cast<unsigned long>(ip - 1 - reinterpret_cast<uintptr_t>(info.dli_fbase)));
          else
            std::fprintf(f, " ?");
        }
        std::fprintf(f, "\n");
      }
    }
    if (f != stderr) std::fclose(f);
  }
} gReporter;

void* NewOrThrow(size_t n, void* ra) {
  for (;;) {
    if (void* p = __libc_malloc(n ? n : 1)) {
      Added(p, Owner(ra));
      return p;
    }
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}

void* AlignedNewOrThrow(size_t n, std::align_val_t al, void* ra) {
  for (;;) {
    if (void* p = __libc_memalign(static_cast<size_t>(al), n ? n : 1)) {
      Added(p, Owner(ra));
      return p;
    }
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}

}  // namespace

extern "C" {

void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}

void* calloc(size_t n, size_t size) {
  void* p = __libc_calloc(n, size);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}

void* realloc(void* old, size_t n) {
  if (old && n == 0) {  // glibc frees the block and returns null
    free(old);
    return nullptr;
  }
  const long long before = old ? static_cast<long long>(malloc_usable_size(old)) : 0;
  uint8_t* tag = old ? TagSlot(old, false) : nullptr;
  const uint8_t was = tag ? *tag : 0;
  void* p = __libc_realloc(old, n);
  if (!p) return p;  // a failed realloc leaves the old block where it was
  if (old) {
    gLive.fetch_sub(before);
    if (was) {
      if (uint8_t* t = TagSlot(old, false)) *t = 0;
      gLibLive[was].fetch_sub(before, std::memory_order_relaxed);
      (IsDriver(was) ? gDriverLive : gOwnLive).fetch_sub(before);
      if (uint16_t* slot = gBySite ? SiteSlot(old, false) : nullptr) {
        gSiteLive[*slot].fetch_sub(before, std::memory_order_relaxed);
        *slot = 0;
      }
    }
  }
  Added(p, Owner(__builtin_return_address(0)));
  return p;
}

void free(void* p) {
  Removed(p);
  __libc_free(p);
}

void* memalign(size_t alignment, size_t n) {
  void* p = __libc_memalign(alignment, n);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}

void* aligned_alloc(size_t alignment, size_t n) {
  void* p = __libc_memalign(alignment, n);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}

int posix_memalign(void** out, size_t alignment, size_t n) {
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  Added(p, Owner(__builtin_return_address(0)));
  *out = p;
  return 0;
}

}  // extern "C"

// operator new is counted here too, so that its caller (not libstdc++) is the immediate one. Every
// form of delete frees through free() above.
void* operator new(size_t n) { return NewOrThrow(n, __builtin_return_address(0)); }
void* operator new[](size_t n) { return NewOrThrow(n, __builtin_return_address(0)); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  void* p = __libc_malloc(n ? n : 1);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  void* p = __libc_malloc(n ? n : 1);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}
void* operator new(size_t n, std::align_val_t al) { return AlignedNewOrThrow(n, al, __builtin_return_address(0)); }
void* operator new[](size_t n, std::align_val_t al) { return AlignedNewOrThrow(n, al, __builtin_return_address(0)); }
void* operator new(size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
  void* p = __libc_memalign(static_cast<size_t>(al), n ? n : 1);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}
void* operator new[](size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
  void* p = __libc_memalign(static_cast<size_t>(al), n ? n : 1);
  if (p) Added(p, Owner(__builtin_return_address(0)));
  return p;
}

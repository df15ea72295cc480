#include "TableMemory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

}  // namespace

TableArena::TableArena(std::size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
#if defined(__linux__)
  // Mapped on a huge-page boundary, so that the whole block can be backed
  // by huge pages; the pages come zeroed and are only had when touched.
  const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* raw = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  char* start = static_cast<char*>(raw);
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
  if (aligned > start) munmap(start, static_cast<std::size_t>(aligned - start));
  char* end = start + length + kHugePage;
  if (end > aligned + length) munmap(aligned + length, static_cast<std::size_t>(end - (aligned + length)));
  // A hint: where the system offers no huge pages, small pages serve.
  madvise(aligned, length, MADV_HUGEPAGE);
  base_ = aligned;
  mapped_ = length;
#else
  base_ = static_cast<char*>(::operator new(bytes, std::align_val_t(kAlignment)));
#endif
}

TableArena::~TableArena() {
  if (!base_) return;
#if defined(__linux__)
  munmap(base_, mapped_);
#else
  ::operator delete(base_, std::align_val_t(kAlignment));
#endif
}

void* TableArena::Take(std::size_t bytes) noexcept {
  const std::size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  std::size_t used = used_.load(std::memory_order_relaxed);
  do {
    if (rounded > size_ - used) return nullptr;
  } while (!used_.compare_exchange_weak(used, used + rounded, std::memory_order_relaxed));
  return base_ + used;
}

// Memory for the rows of many tables at once. A results set holds hundreds
// of daily rows; as one block they cost one request to the system, and
// where the system offers transparent huge pages the first touch faults
// once per 2 MB instead of once per 4 KB, which is most of the time of
// building a results group.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

// One block handed out front to back; nothing is given back before the
// block itself goes, when the last row cut from it has gone.
class TableArena {
 public:
  // Throws std::bad_alloc when the block cannot be had.
  explicit TableArena(std::size_t bytes);
  ~TableArena();
  TableArena(const TableArena&) = delete;
  TableArena& operator=(const TableArena&) = delete;

  // `bytes` from the block, aligned for any row, or null when it is used up.
  // Safe from any thread.
  void* Take(std::size_t bytes) noexcept;
  bool Holds(const void* p) const noexcept {
    const char* c = static_cast<const char*>(p);
    return c >= base_ && c < base_ + size_;
  }

  // Bytes a row of `count` doubles takes from a block.
  static std::size_t RowBytes(std::size_t count) noexcept {
    return (count * sizeof(double) + kAlignment - 1) / kAlignment * kAlignment;
  }
  static constexpr std::size_t kAlignment = 64;  // a cache line

 private:
  char* base_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;  // 0: base_ came from the heap
  std::atomic<std::size_t> used_{0};
};

// Allocator of table rows: from an arena while it lasts, else the heap. A
// copied row lives on the heap; a moved or swapped row takes its arena along.
template <class T>
class TableAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  TableAllocator() noexcept = default;
  explicit TableAllocator(std::shared_ptr<TableArena> arena) noexcept : arena_(std::move(arena)) {}
  template <class U>
  TableAllocator(const TableAllocator<U>& other) noexcept : arena_(other.Arena()) {}

  T* allocate(std::size_t n) {
    if (arena_)
      if (void* p = arena_->Take(n * sizeof(T))) return static_cast<T*>(p);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (arena_ && arena_->Holds(p)) return;
    std::allocator<T>().deallocate(p, n);
  }
  TableAllocator select_on_container_copy_construction() const noexcept { return TableAllocator(); }

  const std::shared_ptr<TableArena>& Arena() const noexcept { return arena_; }
  template <class U>
  bool operator==(const TableAllocator<U>& other) const noexcept {
    return arena_ == other.Arena();
  }

 private:
  std::shared_ptr<TableArena> arena_;
};

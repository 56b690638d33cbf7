// Contiguous storage for the records of path components (Bezier points, arc records, spline points).
//
// The records are trivially copyable, so the array grows with realloc: a large block is extended in place or
// remapped by the allocator, and the records already stored are neither copied nor touched again. A plain
// vector copies every record into fresh memory at each doubling, which on a large component costs more in
// first-touch page faults than the records themselves.
//
// The first block is small (FirstCapacity records): many components of a drawing hold a handful of records,
// and an arc component most often holds one.
// A component that outgrows it goes straight to about 1 KiB of records (kSecondCapacity) and doubles from
// there, so a typical polyline run of a few dozen points costs one regrowth instead of a chain of doublings
// from 4. A component whose run is complete gives the spare room back with shrink_to_fit, which the allocator
// does in place. A copy or an assignment takes exactly the room it needs.
//
// An array may hold its first InlineCapacity records inside itself: a component that never holds more (an arc
// component most often holds one record) then costs no block of its own, neither when it is made nor when
// the drawing is freed. Beyond that the records move to a block, and stay there.
#ifndef VK_MODEL_CVKPOINTARRAY_H
#define VK_MODEL_CVKPOINTARRAY_H

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

// The records an array holds inside itself; none by default.
template <class T, std::size_t Count>
struct CVkInlineRecords {
    alignas(T) unsigned char bytes[Count * sizeof(T)];
    T* Records() { return reinterpret_cast<T*>(bytes); }
    const T* Records() const { return reinterpret_cast<const T*>(bytes); }
};
template <class T>
struct CVkInlineRecords<T, 0> {
    T* Records() { return nullptr; }
    const T* Records() const { return nullptr; }
};

template <class T, std::size_t FirstCapacity = 4, std::size_t InlineCapacity = 0>
class CVkPointArray : private CVkInlineRecords<T, InlineCapacity> {
    static_assert(std::is_trivially_copyable<T>::value, "records are moved with memcpy and realloc");
    static_assert(InlineCapacity == 0 || InlineCapacity == FirstCapacity,
                  "the first room an array takes is its inline room");
    using Inline = CVkInlineRecords<T, InlineCapacity>;

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    CVkPointArray() = default;
    CVkPointArray(std::initializer_list<T> records) { assign(records.begin(), records.size()); }
    CVkPointArray(const CVkPointArray& other) { assign(other.data_, other.size_); }
    CVkPointArray(CVkPointArray&& other) noexcept { swap(other); }
    CVkPointArray& operator=(const CVkPointArray& other) {
        if (this != &other) {
            CVkPointArray copy(other);
            swap(copy);
        }
        return *this;
    }
    CVkPointArray& operator=(CVkPointArray&& other) noexcept {
        swap(other);
        return *this;
    }
    CVkPointArray& operator=(std::initializer_list<T> records) {
        CVkPointArray copy(records);
        swap(copy);
        return *this;
    }
    ~CVkPointArray() {
        if (!IsInline()) std::free(data_);
    }

    void swap(CVkPointArray& other) noexcept {
        const bool inlineHere = IsInline(), inlineThere = other.IsInline();
        if constexpr (InlineCapacity != 0) {
            // Records held inline change places with the other's inline room, and their pointer with them.
            if (inlineHere || inlineThere) {
                unsigned char held[sizeof(Inline::bytes)];
                const std::size_t here = inlineHere ? size_ * sizeof(T) : 0;
                const std::size_t there = inlineThere ? other.size_ * sizeof(T) : 0;
                std::memcpy(held, Inline::bytes, here);
                std::memcpy(Inline::bytes, other.Inline::bytes, there);
                std::memcpy(other.Inline::bytes, held, here);
            }
        }
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        if (inlineHere) other.data_ = other.Inline::Records();
        if (inlineThere) data_ = Inline::Records();
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& front() { return data_[0]; }
    const T& front() const { return data_[0]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void push_back(const T& record) {
        const T copy = record;  // `record` may live in this array and move when it grows
        if (size_ == capacity_) Grow(size_ + 1);
        data_[size_++] = copy;
    }
    // Appends `count` records at once: one growth at most and one copy. The records must not lie in this
    // array (they would move when it grows). Later appends grow it as push_back does.
    void append(const T* records, std::size_t count) {
        if (count == 0) return;
        if (count > kLimit - size_) throw std::bad_alloc();
        if (size_ + count > capacity_) {
            // A first run is most often the whole component: it gets exactly its room, which a completed
            // component then has no spare of to give back.
            if (capacity_ == 0)
                Resize(count);
            else
                Grow(size_ + count);
        }
        std::memcpy(data_ + size_, records, count * sizeof(T));
        size_ += count;
    }
    void pop_back() { --size_; }
    // Inserts before `at` (begin() .. end()); returns the new record's place.
    T* insert(T* at, const T& record) {
        const std::size_t index = static_cast<std::size_t>(at - data_);
        const T copy = record;
        if (size_ == capacity_) Grow(size_ + 1);
        std::memmove(data_ + index + 1, data_ + index, (size_ - index) * sizeof(T));
        data_[index] = copy;
        ++size_;
        return data_ + index;
    }
    T* erase(T* at) {
        const std::size_t index = static_cast<std::size_t>(at - data_);
        std::memmove(data_ + index, data_ + index + 1, (size_ - index - 1) * sizeof(T));
        --size_;
        return data_ + index;
    }
    void clear() { size_ = 0; }

    std::size_t capacity() const { return capacity_; }
    // Makes room for at least `count` records, so that appending up to that many cannot fail. Growing by
    // one record at a time this way stays amortised constant, as push_back does.
    void reserve(std::size_t count) {
        if (count > capacity_) Grow(count);
    }
    // Gives the spare capacity back; the allocator shrinks the block in place. An empty array frees its block.
    // Inline room is part of the array: there is nothing to give back.
    void shrink_to_fit() noexcept {
        if (size_ == capacity_ || IsInline()) return;
        if (size_ == 0) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
            return;
        }
        // A shrinking realloc that fails leaves the block as it was, which is still a valid array.
        if (void* shrunk = std::realloc(data_, size_ * sizeof(T))) {
            data_ = static_cast<T*>(shrunk);
            capacity_ = size_;
        }
    }

private:
    void assign(const T* records, std::size_t count) {
        if (count == 0) return;
        Resize(count);
        std::memcpy(data_, records, count * sizeof(T));
        size_ = count;
    }
    static_assert(FirstCapacity > 0, "the first growth must make room");
    static constexpr std::size_t kFirstCapacity = FirstCapacity;
    static constexpr std::size_t kSecondBlockBytes = 1024;
    static constexpr std::size_t kSecondCapacity =
        sizeof(T) * 2 * kFirstCapacity > kSecondBlockBytes ? 2 * kFirstCapacity : kSecondBlockBytes / sizeof(T);
    static constexpr std::size_t kLimit = static_cast<std::size_t>(-1) / sizeof(T);

    // Doubling keeps appends amortised constant; the byte count never overflows a size_t.
    void Grow(std::size_t needed) {
        if (needed > kLimit) throw std::bad_alloc();
        std::size_t capacity = capacity_ == 0                ? kFirstCapacity
                               : capacity_ < kSecondCapacity ? kSecondCapacity
                               : capacity_ > kLimit / 2      ? kLimit
                                                             : capacity_ * 2;
        if (capacity < needed) capacity = needed;
        Resize(capacity);
    }
    bool IsInline() const noexcept {
        return InlineCapacity != 0 && data_ == Inline::Records();
    }
    void Resize(std::size_t capacity) {
        if (capacity > kLimit) throw std::bad_alloc();
        if constexpr (InlineCapacity != 0) {
            if (data_ == nullptr && capacity <= InlineCapacity) {
                data_ = Inline::Records();
                capacity_ = InlineCapacity;
                return;
            }
            if (IsInline()) {
                if (capacity <= InlineCapacity) return;
                void* block = std::malloc(capacity * sizeof(T));
                if (block == nullptr) throw std::bad_alloc();
                std::memcpy(block, data_, size_ * sizeof(T));
                data_ = static_cast<T*>(block);
                capacity_ = capacity;
                return;
            }
        }
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

#endif

#pragma once

#include <cstddef>
#include <vector>

namespace Collision2D {

// A record list that remembers how far it may have been written since it was
// last cleaned: every access that can write (non-const indexing, iteration,
// data) extends the mark. Clearing a container then resets only the slots
// below the mark instead of every buffered slot, which keeps the per-frame
// cost of a pass proportional to the records actually used. Slots past the
// mark are in their cleared state.
template <class T>
class RecordList : public std::vector<T> {
    using Base = std::vector<T>;

public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::size_type;
    using Base::Base;

    T& operator[](size_type i)
    {
        if (i >= written)
            written = i + 1;
        return Base::operator[](i);
    }
    const T& operator[](size_type i) const { return Base::operator[](i); }
    T& at(size_type i)
    {
        Base::at(i);
        return (*this)[i];
    }
    const T& at(size_type i) const { return Base::at(i); }
    T& front() { return (*this)[0]; }
    const T& front() const { return Base::front(); }
    T& back() { return (*this)[this->size() - 1]; }
    const T& back() const { return Base::back(); }
    T* data()
    {
        MarkAllWritten();
        return Base::data();
    }
    const T* data() const { return Base::data(); }
    iterator begin()
    {
        MarkAllWritten();
        return Base::begin();
    }
    iterator end()
    {
        MarkAllWritten();
        return Base::end();
    }
    const_iterator begin() const { return Base::begin(); }
    const_iterator end() const { return Base::end(); }

    // Slots that may differ from their cleared state.
    size_type WrittenCount() const { return written < this->size() ? written : this->size(); }
    void MarkAllWritten() { written = this->size(); }
    void MarkCleared() { written = 0; }

private:
    size_type written = 0;
};

} // namespace Collision2D

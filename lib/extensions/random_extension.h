// Picking from sequences with an IRandom: one element, n elements in source order, shuffling.
#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>

#include "lib/random/random.h"

namespace TesselLib::Extensions {

using TesselLib::Random::IRandom;

// One element, each equally likely. An empty list throws std::out_of_range.
template <class List>
decltype(auto) SelectRandom(List& list, IRandom& random) {
    int i = random.Range(0, int(std::size(list)));
    return list.at(size_t(i));
}

// Selection sampling in one pass: a lazy view that yields at most `count` elements from distinct
// positions of the source, in source order. Nothing is drawn until it is walked; each walk (each
// begin()) is a fresh, independent selection that makes exactly one draw per source element.
template <std::ranges::forward_range Source>
class SelectRandomNView {
  public:
    SelectRandomNView(Source& source, IRandom& random, int count)
        : source_(&source), random_(&random), count_(count) {}

    struct Sentinel {};

    class Iterator {
      public:
        using value_type = std::ranges::range_value_t<Source>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(Source* source, IRandom* random, int count) : source_(source), random_(random) {
#ifndef __EMSCRIPTEN__
            totalCount_ = int(std::ranges::distance(*source_));  // a non-sized source is walked once to count
#else
            // The browser build's standard library (libc++ 13) has no ranges::distance.
            totalCount_ = int(std::distance(std::ranges::begin(*source_), std::ranges::end(*source_)));
#endif
            selectCount_ = count;
            it_ = std::ranges::begin(*source_);
            Seek();
        }
        decltype(auto) operator*() const { return *it_; }
        Iterator& operator++() {
            --selectCount_;
            --totalCount_;
            ++it_;
            Seek();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(Sentinel) const { return it_ == std::ranges::end(*source_); }

      private:
        // Walk on to the next chosen element; elements after the last pick still cost a draw each.
        void Seek() {
            while (it_ != std::ranges::end(*source_)) {
                int r = random_->Range(0, totalCount_);
                if (r < selectCount_) return;
                --totalCount_;
                ++it_;
            }
        }
        Source* source_ = nullptr;
        IRandom* random_ = nullptr;
        std::ranges::iterator_t<Source> it_{};
        int totalCount_ = 0;
        int selectCount_ = 0;
    };

    Iterator begin() const { return Iterator(source_, random_, count_); }
    Sentinel end() const { return {}; }

  private:
    Source* source_;
    IRandom* random_;
    int count_;
};

template <std::ranges::forward_range Source>
SelectRandomNView<Source> SelectRandomN(Source& list, IRandom& random, int count) {
    return SelectRandomNView<Source>(list, random, count);
}

// In-place Fisher-Yates: n - 1 draws for n >= 2 elements, none for fewer.
template <class List>
void Shuffle(List& list, IRandom& random) {
    for (int i = int(std::size(list)) - 1; i >= 1; --i) {
        int j = random.Range(0, i + 1);
        auto atI = list[size_t(i)];
        auto atJ = list[size_t(j)];
        list[size_t(j)] = atI;
        list[size_t(i)] = atJ;
    }
}

}  // namespace TesselLib::Extensions

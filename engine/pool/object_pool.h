// A generic pool of reusable items (typically pointers to components of scene objects that are hidden
// between uses). Released items are kept, up to a maximum, and handed out again last-released-first;
// a release beyond the maximum destroys the item instead.
//
//     engine::ObjectPool<Monster*> pool({.Create = [&] { return MakeMonster(); },
//                                        .OnDestroy = [&](Monster*& m) { engine.Destroy(&m->GetObject());
//                                        }});
//
// Destroying the pool drops the kept items without calling OnDestroy: items that are scene objects are
// destroyed by their scene anyway. Call Clear() first when the items need OnDestroy.
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class ObjectPoolError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

namespace pool_detail {
template <class T>
concept Hashable = requires(const T& t) {
    { std::hash<T>{}(t) } -> std::convertible_to<size_t>;
};
struct NoIndex {};
// The index's nodes kept between a Get and the next Release, so a pool in steady use allocates none.
template <class T, bool Indexed>
struct SpareIndexNodes {
    using type = NoIndex;
};
template <class T>
struct SpareIndexNodes<T, true> {
    using type = std::vector<typename std::unordered_set<T>::node_type>;
};
}  // namespace pool_detail

template <class T>
struct ObjectPoolSettings {
    std::function<T()> Create;          // required: makes a new item when none is kept
    std::function<void(T&)> OnGet;      // optional: runs on every item handed out
    std::function<void(T&)> OnRelease;  // optional: runs on every item given back
    std::function<void(T&)> OnDestroy;  // optional: runs on every item the pool lets go of
    bool CollectionCheck = true;        // refuse to take back an item that is already kept
    int DefaultCapacity = 10;           // kept items that fit before the pool's storage grows
    int MaxSize = 10000;                // kept items beyond this are destroyed on release
};

template <class T>
class ObjectPool {
  public:
    explicit ObjectPool(ObjectPoolSettings<T> settings) : settings_(std::move(settings)) {
        if (!settings_.Create) throw std::invalid_argument("an object pool needs a Create function");
        if (settings_.MaxSize <= 0) throw std::invalid_argument("an object pool's MaxSize must be above 0");
        const auto capacity =
            static_cast<size_t>(std::clamp(settings_.DefaultCapacity, 0, settings_.MaxSize));
        inactive_.reserve(capacity);
        if constexpr (kIndexed) kept_.reserve(capacity);
    }
    ObjectPool(std::function<T()> create, std::function<void(T&)> onGet = nullptr,
               std::function<void(T&)> onRelease = nullptr, std::function<void(T&)> onDestroy = nullptr,
               bool collectionCheck = true, int defaultCapacity = 10, int maxSize = 10000)
        : ObjectPool(ObjectPoolSettings<T>{std::move(create), std::move(onGet), std::move(onRelease),
                                           std::move(onDestroy), collectionCheck, defaultCapacity, maxSize}) {
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The most recently released item, or a new one when none is kept.
    T Get() {
        T item = TakeOrCreate();
        if (settings_.OnGet) settings_.OnGet(item);
        return item;
    }

    // Gives an item back. With CollectionCheck, an item that is already kept throws ObjectPoolError and
    // leaves the pool as it was, so it can never be handed out to two users at once.
    void Release(T item) {
        if (settings_.CollectionCheck && IsKept(item)) {
            throw ObjectPoolError("the item released to the pool is already in it; it was released twice");
        }
        if (settings_.OnRelease) settings_.OnRelease(item);
        if (static_cast<int>(inactive_.size()) < settings_.MaxSize) {
            if constexpr (kIndexed) {
                if (settings_.CollectionCheck) Index(item);
            }
            inactive_.push_back(std::move(item));
        } else {
            --countAll_;
            if (settings_.OnDestroy) settings_.OnDestroy(item);
        }
    }

    // Destroys every kept item.
    void Clear() {
        std::vector<T> kept;
        kept.swap(inactive_);
        if constexpr (kIndexed) kept_.clear();
        countAll_ -= static_cast<int>(kept.size());
        if (settings_.OnDestroy) {
            for (T& item : kept) settings_.OnDestroy(item);
        }
    }

    // Items made and not yet destroyed, those handed out, and those kept.
    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const { return static_cast<int>(inactive_.size()); }

  private:
    // Hashable items (pointers, numbers) are also indexed, so the double-release check stays cheap
    // when thousands are kept.
    static constexpr bool kIndexed = pool_detail::Hashable<T>;

    bool IsKept(const T& item) const {
        if constexpr (kIndexed) {
            return kept_.contains(item);
        } else {
            return std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end();
        }
    }

    T TakeOrCreate() {
        if (inactive_.empty()) {
            T item = settings_.Create();
            ++countAll_;
            return item;
        }
        T item = std::move(inactive_.back());
        inactive_.pop_back();
        if constexpr (kIndexed) {
            if (auto node = kept_.extract(item)) spareNodes_.push_back(std::move(node));
        }
        return item;
    }

    void Index(const T& item) {
        if (spareNodes_.empty()) {
            kept_.insert(item);
            return;
        }
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.value() = item;
        kept_.insert(std::move(node));
    }

    ObjectPoolSettings<T> settings_;
    std::vector<T> inactive_;  // the back is handed out next
    [[no_unique_address]] std::conditional_t<kIndexed, std::unordered_set<T>, pool_detail::NoIndex> kept_;
    [[no_unique_address]] typename pool_detail::SpareIndexNodes<T, kIndexed>::type spareNodes_;
    int countAll_ = 0;
};

}  // namespace engine

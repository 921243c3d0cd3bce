// Weak handles: references to scene objects or components that read as empty once the target
// is destroyed. Each object and component carries a shared "life" token; the engine marks it dead
// when the destruction takes effect, so a handle never answers for a dead (or reused) target.
#pragma once

#include <memory>

namespace engine {

struct LifeToken {
    bool alive = true;
};

template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target, std::shared_ptr<const LifeToken> life) : target_(target), life_(std::move(life)) {}
    // Converting from a handle of a derived class.
    template <class U>
    requires std::is_convertible_v<U*, T*> Weak(const Weak<U>& other)
        : target_(other.RawUnchecked()), life_(other.Life()) {}

    // The target, or nullptr once it is destroyed. Use the pointer within one step only.
    T* Get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Expired() const { return Get() == nullptr; }
    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

    // Identity comparison: two handles to the same target compare equal even after it dies.
    bool operator==(const Weak& o) const { return target_ == o.target_ && life_ == o.life_; }
    bool Is(const T* p) const { return p != nullptr && Get() == p; }

    T* RawUnchecked() const { return target_; }
    const std::shared_ptr<const LifeToken>& Life() const { return life_; }

  private:
    T* target_ = nullptr;
    std::shared_ptr<const LifeToken> life_;
};

}  // namespace engine

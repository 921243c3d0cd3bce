// Static names over state that the current engine owns (Engine::Current()), so code keeps writing
// Type::Name while each engine, and each scene, has its own copy and a new engine starts afresh.
//
//   SceneList<T>          a list that belongs to the loaded scene: it starts empty with every scene
//   EngineField<&S::m>    one member of an engine-wide state S, kept across scene loads
//
// The facades hold nothing; reading one with no engine alive throws std::logic_error.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

template <class Element>
struct SceneListState {
    std::vector<Element> items;
};

template <class Element>
class SceneList {
  public:
    using Items = std::vector<Element>;
    using value_type = Element;
    using iterator = typename Items::iterator;

    // The list of the current engine's scene.
    Items& Get() const { return Engine::RequireCurrent().SceneState<SceneListState<Element>>().items; }
    operator Items&() const { return Get(); }

    iterator begin() const { return Get().begin(); }
    iterator end() const { return Get().end(); }
    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    Element& operator[](size_t i) const { return Get()[i]; }
    Element& front() const { return Get().front(); }
    Element& back() const { return Get().back(); }
    void push_back(const Element& e) const { Get().push_back(e); }
    iterator erase(iterator at) const { return Get().erase(at); }
    void clear() const { Get().clear(); }
};

template <class>
struct MemberTraits;
template <class S, class T>
struct MemberTraits<T S::*> {
    using State = S;
    using Value = T;
};

template <auto Member>
class EngineField {
  public:
    using State = typename MemberTraits<decltype(Member)>::State;
    using Value = typename MemberTraits<decltype(Member)>::Value;

    EngineField() = default;
    EngineField(const EngineField&) = delete;
    EngineField& operator=(const EngineField&) = delete;

    Value& Get() const { return Engine::RequireCurrent().EngineState<State>().*Member; }
    operator Value&() const { return Get(); }
    Value operator->() const { return Get(); }  // for pointer members

    EngineField& operator=(Value v) {
        Get() = v;
        return *this;
    }
    Value& operator++() { return ++Get(); }
    Value& operator--() { return --Get(); }
    template <class Key>
    decltype(auto) operator[](const Key& key) const {
        return Get()[key];
    }
};

}  // namespace engine

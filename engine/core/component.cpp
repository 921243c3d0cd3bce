/*
 * Links a component to its engine: enable changes and routines are passed on to the Engine that
 * its object belongs to.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Engine& Component::GetEngine() const {
    return object_->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // While this holds only the flag changes; ActivateComponents reads it later, when the object
    // wakes or becomes active.
    if (!object_ || object_->building_ || !object_->activeInHierarchy_ || !awoken_) return;
    if (enabled)
        GetEngine().CallEnable(this);
    else
        GetEngine().CallDisable(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy()) {
        log::ErrorF("routine", "cannot begin a routine of {}: its object is inactive",
                    DescribeComponent(*this));
        return {};
    }
    // The scheduler gets the owner as well as its life token, and StopAllRoutines finds routines
    // by that owner.
    return GetEngine().Routines().Start(std::move(routine), this, life_);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopOwnedBy(this);
}

std::string DescribeComponent(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is freed here once copied; freeing
    // null does nothing.
    std::free(demangled);
    return name + " on '" + c.GetObject().Name() + "'";
}

}  // namespace engine

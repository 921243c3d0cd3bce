/*
 * Keeps two lists of weak handles and sets their objects active in opposite senses.
 */
#include "lib/ui/on_off_objects.h"

#include "engine/core/object.h"

namespace Nadir::Lib::UI::Common {

namespace {
OnOffObjects::Objects Handles(const std::vector<engine::Object*>& objects) {
    OnOffObjects::Objects out;
    // A null entry becomes an empty handle, which OnOff passes over.
    for (engine::Object* o : objects) out.push_back(o ? o->Handle() : engine::Weak<engine::Object>{});
    return out;
}
}  // namespace

void OnOffObjects::SetOnObjs(const std::vector<engine::Object*>& objects) {
    OnObjs = Handles(objects);
}
void OnOffObjects::SetOffObjs(const std::vector<engine::Object*>& objects) {
    OffObjs = Handles(objects);
}

void OnOffObjects::OnOff(bool isOn) {
    for (const auto& w : OnObjs)
        if (engine::Object* o = w.Get()) o->SetActive(isOn);
    // An object in both lists ends with this loop's state: hidden when on, shown when off.
    for (const auto& w : OffObjs)
        if (engine::Object* o = w.Get()) o->SetActive(!isOn);
}

}  // namespace Nadir::Lib::UI::Common

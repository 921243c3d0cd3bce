/*
 * Passes one switch on to a list of weakly held members, guarding against re-entry with a flag.
 */
#include "lib/ui/on_off_group.h"

#include "engine/core/log.h"

namespace Nadir::Lib::UI::Common {

void OnOffGroup::SetOnOffs(const std::vector<OnOffBase*>& members) {
    onOffs.clear();
    for (OnOffBase* m : members) onOffs.push_back(engine::WeakOf(m));
}

void OnOffGroup::OnOff(bool isOn) {
    if (switching) {
        engine::log::ErrorF("ui", "{}: the group contains itself; the inner switch is skipped",
                            engine::DescribeComponent(*this));
        return;
    }
    switching = true;
    // Clears the flag on every way out, including an exception from a member; left set, it would
    // make the group skip all later switches.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{switching};
    // Copied: a member may change this group's list while it switches.
    std::vector<engine::Weak<OnOffBase>> members = onOffs;
    for (const auto& w : members)
        if (OnOffBase* m = w.Get()) m->OnOff(isOn);
}

}  // namespace Nadir::Lib::UI::Common

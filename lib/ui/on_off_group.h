// Switches each member, in order; members may be groups themselves. A group reached again while it
// is switching (a group that contains itself, directly or through others) is skipped, so a loop in
// the authored tree cannot recurse forever.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "lib/ui/on_off_base.h"

namespace Nadir::Lib::UI::Common {

class OnOffGroup : public OnOffBase {
  public:
    void OnOff(bool isOn) override;

    const std::vector<engine::Weak<OnOffBase>>& OnOffs() const { return onOffs; }
    void SetOnOffs(const std::vector<OnOffBase*>& members);

  private:
    std::vector<engine::Weak<OnOffBase>> onOffs;
    bool switching = false;
};

}  // namespace Nadir::Lib::UI::Common

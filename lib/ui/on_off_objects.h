// Shows every object of OnObjs and hides every object of OffObjs when on; the reverse when off. The
// OnObjs are switched first. Objects that no longer exist are passed over.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "lib/ui/on_off_base.h"

namespace engine {
class Object;
}

namespace Nadir::Lib::UI::Common {

class OnOffObjects : public OnOffBase {
  public:
    using Objects = std::vector<engine::Weak<engine::Object>>;

    void OnOff(bool isOn) override;

    const Objects& OnObjsList() const { return OnObjs; }
    const Objects& OffObjsList() const { return OffObjs; }
    void SetOnObjs(const std::vector<engine::Object*>& objects);
    void SetOffObjs(const std::vector<engine::Object*>& objects);

  private:
    Objects OnObjs;
    Objects OffObjs;
};

}  // namespace Nadir::Lib::UI::Common

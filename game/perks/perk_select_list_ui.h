// The perk choice panel. SelectPerk shows up to one candidate per slot, stops game time and waits
// for a slot's click; the routine that awaits it goes on with the chosen perk once the panel has
// closed and time runs again.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/common/perk_data.h"
#include "game/perks/perk_select_item_ui.h"

namespace game {

class PerkSelectListUI : public engine::Component {
  public:
    engine::Weak<engine::Object> Obj;                   // the panel; shown while a choice is open
    std::vector<engine::Weak<PerkSelectItemUI>> Items;  // candidate slots, in display order
    // Real seconds after opening in which the slots ignore presses: the tap that was on its way to
    // the button under the panel must not pick a perk.
    float OpenGuardSeconds = 0.0f;

    // Opens the choice and ends once a slot was clicked, with the panel hidden and the time scale
    // back at 1; chosen then holds the perk. chosen must outlive the routine (a local of the
    // awaiting routine does). When the panel is destroyed first, it ends with chosen left null.
    engine::Routine SelectPerk(std::vector<const PerkData*> perks, const PerkData*& chosen);
    // Completes the open choice; ignored when none is open or it is already completed.
    void OnSelect(const PerkData* perkData);

    bool IsOpen() const { return source != nullptr; }
    // Open, and past the moment after opening in which presses are ignored.
    bool AcceptsPresses() const;
    // The perks the open choice offers, slot by slot; empty when none is open.
    const std::vector<const PerkData*>& Offered() const { return offered; }
    // Where slot i is on the screen (pixels, y down), while it shows a candidate.
    std::optional<engine::Rect> SlotScreenRect(int slot) const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // The open choice; a click completes it.
    struct Pending {
        const PerkData* result = nullptr;
        bool completed = false;
    };
    void Close();

    std::shared_ptr<Pending> source;
    double guardUntil = 0.0;  // unscaled time
    std::vector<const PerkData*> offered;
};

}  // namespace game

/*
 * Holds the parts of the recycling list that need no item or entry type: the mask conversion each
 * visibility pass starts from, and the template copying and exceptions the typed layout falls back
 * on.
 */
#include "lib/ui/reusable_layout.h"

namespace Nadir::Lib::UI::Common {

bool ReusableLayout<>::MaskInContent(const engine::Rect& contentWorld, const engine::Rect& maskWorld,
                                     engine::Vec2 contentSize, engine::Rect& out) {
    // Avoids dividing by zero; on false the pass treats no entry as in sight and hides the shown
    // views.
    if (contentWorld.w <= 0.0f || contentWorld.h <= 0.0f) return false;
    const float h = maskWorld.h * contentSize.y / contentWorld.h;
    // Both tops are compared, then h is subtracted to reach the lower edge: content 2000 units
    // tall drawn 1000 high, with a 200-high mask 100 below its top, gives y -600, h 400.
    out = {
        contentSize.x * (maskWorld.x - contentWorld.x) / contentWorld.w,
        contentSize.y * ((maskWorld.y + maskWorld.h) - (contentWorld.y + contentWorld.h)) / contentWorld.h -
            h,
        maskWorld.w * contentSize.x / contentWorld.w, h};
    return true;
}

engine::Object& ReusableLayout<>::BuildCopy(engine::Engine& engine, const std::string& templateName,
                                            engine::Object* parent) {
    if (!engine.HasTemplate(templateName))
        throw std::runtime_error("item template \"" + templateName + "\" is not registered");
    return engine.Instantiate(templateName, {}, 0.0f, parent);
}

void ReusableLayout<>::ThrowNoView(const std::string& templateName) {
    throw std::runtime_error("item template \"" + templateName + "\" builds no item view of the list's kind");
}

void ReusableLayout<>::ThrowNotShown(int idx) {
    throw std::out_of_range(fmt::format("entry {} is not shown", idx));
}

}  // namespace Nadir::Lib::UI::Common

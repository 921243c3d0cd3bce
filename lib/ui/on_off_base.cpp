/*
 * Logs an error naming the component and the missing reference; the caller must itself skip the
 * switch.
 */
#include "lib/ui/on_off_base.h"

#include "engine/core/log.h"

namespace Nadir::Lib::UI::Common {

void OnOffBase::ReportMissing(std::string_view what) const {
    engine::log::ErrorF("ui", "{}: no {} to switch; set it in the scene or call Reset()",
                        engine::DescribeComponent(*this), what);
}

}  // namespace Nadir::Lib::UI::Common

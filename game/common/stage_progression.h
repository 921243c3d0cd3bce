// The stored progress: entry i is the clear record of stage i. Cleared stages form a prefix of the
// stage table, so the number of records is the index of the next stage to play.
//
// Stored as one compact JSON object with the single member "Stages", an array of clear records,
// every member always written. Reading ignores member order, whitespace and unknown members, and
// reads missing members as 0 or an empty list.
#pragma once

#include <tuple>
#include <vector>

#include "engine/json/json.h"
#include "game/common/stage_clear_info.h"

namespace game {

struct StageProgression {
    std::vector<StageClearInfo> Stages;

    bool operator==(const StageProgression&) const = default;

    static constexpr auto Fields() {
        return std::tuple{engine::JsonField{"Stages", &StageProgression::Stages}};
    }

    // What still reads of a document that does not read whole: every record that reads is kept in its
    // place. A damaged record is dropped when no sound record follows it; followed by one, its stage
    // was cleared (the records are a prefix of the table), so it stays with the members that read and
    // 0 for the others.
    static StageProgression ReadSalvaging(const engine::Json& doc) {
        StageProgression out;
        if (!doc.is_object()) return out;
        auto stages = doc.find("Stages");
        if (stages == doc.end() || !stages->is_array()) return out;
        size_t sound = 0;  // the records up to the last sound one are kept
        for (const engine::Json& element : *stages) {
            StageClearInfo record;
            bool whole = element.is_object();
            if (whole) {
                std::apply(
                    [&](const auto&... field) {
                        auto readOne = [&](const auto& f) {
                            auto it = element.find(f.Name);
                            if (it == element.end()) return;
                            try {
                                engine::json_detail::Read(*it, record.*(f.Pointer), nullptr);
                            } catch (const engine::JsonError&) {
                                whole = false;
                            }
                        };
                        (readOne(field), ...);
                    },
                    StageClearInfo::Fields());
            }
            out.Stages.push_back(record);
            if (whole) sound = out.Stages.size();
        }
        out.Stages.resize(sound);
        return out;
    }
};

}  // namespace game

/*
 * Stores a line's two ends and passes them, in world space, to the LineRenderer that Awake finds
 * on the same object.
 */
#include "game/board/cell_line_render.h"

#include "engine/core/object.h"
#include "engine/render/line_renderer.h"

namespace game {

void CellLineRender::Awake() {
    line = GetObject().GetComponent<engine::LineRenderer>();
}

void CellLineRender::Set(engine::Vec2 start, engine::Vec2 end) {
    startPos = start;
    endPos = end;
    if (!line) return;
    line->UseWorldSpace = true;
    line->Points = {start, end};
}

}  // namespace game

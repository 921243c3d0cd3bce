// The UI module: layout rectangles on scaled canvases, images, labels, buttons, sliders, scroll
// views, the event system that feeds them the pointer, and the draw list for the renderer.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_draw.h"
#include "engine/core/event.h"
#include "engine/ui/ui_raycaster.h"
#include "engine/ui/ui_tree.h"

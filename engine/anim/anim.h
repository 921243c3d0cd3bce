// The animation module in one include: float curves, keyframed clips, animator controllers, the
// Animator and ClipPlayer components, what scene components implement to be animated, and the JSON
// form of it all.
#pragma once

#include "engine/anim/anim_json.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/controller.h"
#include "engine/anim/curve.h"
#include "engine/anim/scene_binding.h"

// The rendering module's public face: include this for everything a scene needs to be seen.
//   Renderer        the module: window or offscreen target, frame order, overlay passes, capture
//   Camera          the orthographic world camera, screen <-> world mapping, screen size
//   SpriteRenderer  SVG sprites; Sprite and SpriteCache turn them into textures
//   LineRenderer, TrailRenderer, ParticleSystem   lines, ribbons behind movers, particle effects
//   TextRenderer    world-space rich text; rich_text.h lays out and draws rich text anywhere
#pragma once

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/rich_text.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/trail_renderer.h"

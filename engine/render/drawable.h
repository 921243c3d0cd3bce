// Base of every component the renderer draws in the world. Each frame the renderer gathers the
// active and enabled drawables and draws them by (SortingLayer, SortingOrder, creation order):
// later ones cover earlier ones.
#pragma once

#include "engine/core/component.h"
#include "engine/render/view.h"

namespace engine {

class Renderer;

class Drawable : public Component {
  public:
    int SortingLayer = 0;
    int SortingOrder = 0;

    // Draws into the renderer's current frame. Called only while active and enabled.
    virtual void Draw(Renderer& renderer, const View& view) = 0;
};

}  // namespace engine

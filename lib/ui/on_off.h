// The on/off widgets.
#pragma once

#include "lib/ui/on_off_active_self.h"
#include "lib/ui/on_off_base.h"
#include "lib/ui/on_off_button.h"
#include "lib/ui/on_off_color.h"
#include "lib/ui/on_off_group.h"
#include "lib/ui/on_off_image_material.h"
#include "lib/ui/on_off_objects.h"
#include "lib/ui/on_off_size.h"
#include "lib/ui/on_off_sprite.h"

// One projectile a splitting projectile sends out: its heading, turned from the splitting
// projectile's own, and the template to copy.
#pragma once

#include <string>

namespace game {

struct BulletSpawnBullet {
    float Angle = 0.0f;  // degrees, counter-clockwise on screen
    std::string Bullet;  // projectile template
};

}  // namespace game

#include "game/combat/bullet_move_direction.h"

#include "engine/core/engine.h"
#include "game/combat/battle_board.h"
#include "game/combat/bullet_rules.h"

namespace game {

namespace {
void FlipX(BulletBase& b) {
    b.SetDirection({-b.Direction().x, b.Direction().y});
}
void FlipY(BulletBase& b) {
    b.SetDirection({b.Direction().x, -b.Direction().y});
}
}  // namespace

void BulletMoveDirection::Bounce(BulletBase& b, engine::Vec2 edgePoint) {
    b.AttackedMonsters.Clear();
    b.onReflect.Raise(edgePoint);
    // The effect marks where the projectile got to, past the edge, before it is mirrored back.
    if (!reflectionVfx.empty()) GetEngine().Instantiate(reflectionVfx, GetObject().Position());
}

void BulletMoveDirection::Update() {
    BulletBase* b = bullet.Get();
    if (!b || b->Despawned()) return;
    engine::Object& self = GetObject();
    const float dt = GetEngine().GetTime().deltaTime;
    engine::Vec2 p = self.Position() + b->Direction().Normalized() * (b->FinalSpeed() * dt);
    self.SetPosition(p);

    const BattleBoard* board = BattleBoard::Instance();
    if (ReflectOnBoard && board) {
        // Each test sees x and y as the tests before it left them, so a corner bounces twice.
        const float xMin = board->XMin(), xMax = board->XMax();
        const float yMin = board->YMin(), yMax = board->YMax();
        if (p.x < xMin && b->Direction().x < 0.0f) {
            FlipX(*b);
            Bounce(*b, {xMin, p.y});
            p.x = 2.0f * xMin - p.x;
        }
        if (p.x > xMax && b->Direction().x > 0.0f) {
            FlipX(*b);
            Bounce(*b, {xMax, p.y});
            p.x = 2.0f * xMax - p.x;
        }
        if (p.y < yMin && b->Direction().y < 0.0f) {
            FlipY(*b);
            Bounce(*b, {p.x, yMin});
            p.y = 2.0f * yMin - p.y;
        }
        if (p.y > yMax && b->Direction().y > 0.0f) {
            FlipY(*b);
            Bounce(*b, {p.x, yMax});
            p.y = 2.0f * yMax - p.y;
        }
        self.SetPosition(p);
    }
    FaceAlong(self, b->Direction());
}

}  // namespace game

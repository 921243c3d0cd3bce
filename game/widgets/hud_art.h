// The HUD's pictures under the assets root (assets/ui).
#pragma once

namespace game::hud::art {

// The paths are plain strings that the compiler cannot check, so a renamed or misspelt file only
// shows when the picture is loaded. Rename the file and its constant's value together.
inline constexpr const char* kStripBack = "ui/strip_back.svg";
inline constexpr const char* kBarBack = "ui/bar_back.svg";
inline constexpr const char* kHeart = "ui/icon_heart.svg";
inline constexpr const char* kExpStar = "ui/icon_exp.svg";
inline constexpr const char* kMonster = "ui/icon_monster.svg";
inline constexpr const char* kCountBadge = "ui/count_badge.svg";
inline constexpr const char* kPaw = "ui/icon_paw.svg";

inline constexpr const char* kGaugeBack = "ui/gauge_back.svg";
inline constexpr const char* kGaugeFrame = "ui/gauge_frame.svg";
inline constexpr const char* kLock = "ui/icon_lock.svg";
// The constants go by colour and the files by shape: blue is the drop, purple the star, yellow the
// bolt and green the leaf.
inline constexpr const char* kSymbolBlue = "ui/symbol_drop.svg";
inline constexpr const char* kSymbolPurple = "ui/symbol_star.svg";
inline constexpr const char* kSymbolYellow = "ui/symbol_bolt.svg";
inline constexpr const char* kSymbolGreen = "ui/symbol_leaf.svg";

// UITurnCount picks its sprite by TurnCountType, whose order differs from the one here:
// Player_Many is 6, after Enemy, while its picture stands fourth in this list. A sprite list
// filled in this order would be wrong from index 3 on.
inline constexpr const char* kTurnPlayer3 = "ui/turn_player_3.svg";
inline constexpr const char* kTurnPlayer2 = "ui/turn_player_2.svg";
inline constexpr const char* kTurnPlayer1 = "ui/turn_player_1.svg";
// Touches left beyond the pictures above: the number is written over this one.
inline constexpr const char* kTurnPlayerMany = "ui/turn_player_many.svg";
// These phases have no touches to count, and UITurnCount clears its number while they show.
inline constexpr const char* kTurnAttack = "ui/turn_attack.svg";
inline constexpr const char* kTurnFever = "ui/turn_fever.svg";
inline constexpr const char* kTurnEnemy = "ui/turn_enemy.svg";

inline constexpr const char* kFeverButton = "ui/fever_button.svg";
inline constexpr const char* kFeverRing = "ui/fever_ring.svg";
inline constexpr const char* kTubeBack = "ui/tube_back.svg";
inline constexpr const char* kTubeReady = "ui/tube_ready.svg";

inline constexpr const char* kToast = "ui/toast.svg";
inline constexpr const char* kBubble = "ui/bubble.svg";
// Banners exist for the player, the enemy and the fever; the attack phase has a turn picture but
// no banner.
inline constexpr const char* kBannerPlayer = "ui/banner_player.svg";
inline constexpr const char* kBannerEnemy = "ui/banner_enemy.svg";
inline constexpr const char* kBannerFever = "ui/banner_fever.svg";
inline constexpr const char* kRedVignette = "ui/red_vignette.svg";
inline constexpr const char* kOnboardCard = "ui/onboard_card.svg";
inline constexpr const char* kArrow = "ui/arrow.svg";
// The first-run guide's pointing hand; its fingertip is at (26, 6) of its 96 x 120.
inline constexpr const char* kHandPointer = "ui/hand_pointer.svg";

inline constexpr const char* kPanelCard = "ui/panel_card.svg";
// Files of their own, apart from ui/symbol_star.svg and ui/icon_exp.svg above, so changing one
// star leaves the others as they are.
inline constexpr const char* kStarFull = "ui/star_full.svg";
inline constexpr const char* kStarEmpty = "ui/star_empty.svg";
inline constexpr const char* kButtonPrimary = "ui/button_primary.svg";
inline constexpr const char* kButtonSecondary = "ui/button_secondary.svg";
inline constexpr const char* kButtonNext = "ui/button_next.svg";

}  // namespace game::hud::art

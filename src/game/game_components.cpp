#include "game/game_components.h"

#include "analytics/attribution_manager.h"
#include "analytics/sdk_manager.h"
#include "data/data_manager.h"
#include "flow/game_state_manager.h"
#include "flow/level_manager.h"
#include "level/csg_cutter_manager.h"
#include "level/cutter_behavior.h"
#include "level/level_behvaior.h"
#include "level/pickup_behavior.h"
#include "level/pickup_trigger_behavior.h"
#include "pieces/bottle_pickup_behavior.h"
#include "pieces/diamond_behavior.h"
#include "pieces/enemy_behavior.h"
#include "pieces/enemy_trigger_behavior.h"
#include "pieces/fall_obstacle_behavior.h"
#include "pieces/saw_blade_behavior.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"
#include "run/camera_behavior.h"
#include "run/cs_light_control.h"
#include "run/destroy_effect.h"
#include "run/effect_manager.h"
#include "run/fizz_behavior.h"
#include "run/fizz_color_data.h"
#include "run/follower_behavior.h"
#include "run/goal_multiplier_trigger.h"
#include "run/mint_droppers_behavior.h"
#include "run/pellix_behavior.h"
#include "run/player_behavior.h"
#include "run/player_controller.h"
#include "run/slotgenertator.h"
#include "run/true_horizontal_fov.h"
#include "ui/counter_flight.h"
#include "ui/level_clear_report.h"
#include "ui/main_menu_handler.h"
#include "ui/safe_area_panel.h"
#include "ui/shine_behavior.h"
#include "ui/ui_enumerator.h"
#include "ui/ui_manager.h"

namespace fizzrun {

void registerGameComponents() {
  platform::ComponentRegistry& r = platform::componentRegistry();
  if (r.find("GameStateManager")) return;
  r.add<AttributionManager>("AttributionManager");
  r.add<BottlePickupBehavior>("BottlePickupBehavior");
  r.add<CameraBehavior>("CameraBehavior");
  r.add<CounterFlight>("CounterFlight");
  r.add<CSGCutterManager>("CSGCutterManager");
  r.add<CutterBehavior>("CutterBehavior");
  r.add<DataManager>("DataManager");
  r.add<DestroyEffect>("DestroyEffect");
  r.add<DiamondBehavior>("DiamondBehavior");
  r.add<EffectManager>("EffectManager");
  r.add<EnemyBehavior>("EnemyBehavior");
  r.add<EnemyTriggerBehavior>("EnemyTriggerBehavior");
  r.add<FallObstacleBehavior>("FallObstacleBehavior");
  r.add<FizzBehavior>("FizzBehavior");
  r.add<FollowerBehavior>("FollowerBehavior");
  r.add<GameStateManager>("GameStateManager");
  r.add<GoalMultiplierTrigger>("GoalMultiplierTrigger");
  r.add<LevelBehvaior>("LevelBehvaior");
  r.add<LevelClearReport>("LevelClearReport");
  r.add<LevelManager>("LevelManager");
  r.add<MainMenuHandler>("MainMenuHandler");
  r.add<MintDroppersBehavior>("MintDroppersBehavior");
  r.add<PellixBehavior>("PellixBehavior");
  r.add<PickupBehavior>("PickupBehavior");
  r.add<PickupTriggerBehavior>("PickupTriggerBehavior");
  r.add<PlayerBehavior>("PlayerBehavior");
  r.add<PlayerController>("PlayerController");
  r.add<SDKManager>("SDKManager");
  r.add<SawBladeBehavior>("SawBladeBehavior");
  r.add<SafeAreaPanel>("SafeAreaPanel");
  r.add<ShineBehavior>("ShineBehavior");
  r.add<csLightControl>("csLightControl");
  r.add<slotgenertator>("slotgenertator");
  r.add<TrueHorizontalFOV>("TrueHorizontalFOV");
  r.add<UIEnumerator>("UIEnumerator");
  r.add<UIManager>("UIManager");
  platform::addAssetLoader(loadFizzColorData);
}

}  // namespace fizzrun

/*
 * Makes the game's component types known to the platform's registry and hooks the game's own
 * content handling into the loader: a loader for fizz colour data, the list of tags, and a check
 * of the project's layer collisions. It all happens in one function behind a single guard, so the
 * registry entries and the loader hooks are added together or not at all. The types are
 * independent entries here; how they work together is settled in their own classes.
 */
#include "game/game_components.h"

#include "analytics/attribution_manager.h"
#include "analytics/sdk_manager.h"
#include "data/data_manager.h"
#include "data/layers.h"
#include "data/tags.h"
#include "flow/game_state_manager.h"
#include "flow/level_manager.h"
#include "flow/settings_manager.h"
#include "flow/test_manager.h"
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
#include "pieces/pick_up_shape_behavior.h"
#include "pieces/saw_blade_behavior.h"
#include "pieces/shape_verifier_behavior.h"
#include "pieces/shape_wall_behavior.h"
#include "platform/content/component_registry.h"
#include "platform/content/content_loader.h"
#include "platform/content/content_tags.h"
#include "run/camera_behavior.h"
#include "run/cs_light_control.h"
#include "run/destroy_effect.h"
#include "run/effect_manager.h"
#include "run/fizz_behavior.h"
#include "run/fizz_color_data.h"
#include "run/foam_head_behavior.h"
#include "run/follower_behavior.h"
#include "run/goal_multiplier_trigger.h"
#include "run/mint_droppers_behavior.h"
#include "run/pellix_behavior.h"
#include "run/player_behavior.h"
#include "run/player_controller.h"
#include "run/shape_animation.h"
#include "run/state_trigger_behavior.h"
#include "run/shape_behavior.h"
#include "run/slotgenertator.h"
#include "run/true_horizontal_fov.h"
#include "ui/bouncy_behavior.h"
#include "ui/change_background_behavior.h"
#include "ui/counter_flight.h"
#include "ui/game_canvas_behaviror.h"
#include "ui/gift_panel_behavior.h"
#include "ui/is_over_me_behavior.h"
#include "ui/level_clear_handler.h"
#include "ui/level_clear_report.h"
#include "ui/main_menu_handler.h"
#include "ui/pop_in_behavior.h"
#include "ui/safe_area_panel.h"
#include "ui/shine_behavior.h"
#include "ui/skin_progress_handler.h"
#include "ui/skin_progress_v2_handler.h"
#include "ui/tutorial_behavior.h"
#include "ui/ui_enumerator.h"
#include "ui/ui_manager.h"
#include "ui/ui_particle.h"

namespace fizzrun {

void registerGameComponents() {
  platform::ComponentRegistry& r = platform::componentRegistry();
  // GameStateManager stands for the whole list. Once it is registered, a repeated call returns
  // here, which also keeps the loader, the tags and the project member at the bottom from being
  // added a second time. Registering that type somewhere else first would make this function add
  // nothing.
  if (r.find(platform::typeName<GameStateManager>())) return;
  // No name is written out: the type itself supplies it, as in the typeName lookup above. A new
  // component needs its header included and a line in this list, below the guard.
  r.add<AttributionManager>();
  r.add<BottlePickupBehavior>();
  r.add<BouncyBehavior>();
  r.add<CameraBehavior>();
  r.add<ChangeBackgroundBehavior>();
  r.add<CounterFlight>();
  r.add<CSGCutterManager>();
  r.add<CutterBehavior>();
  r.add<DataManager>();
  r.add<DestroyEffect>();
  r.add<DiamondBehavior>();
  r.add<EffectManager>();
  r.add<EnemyBehavior>();
  r.add<EnemyTriggerBehavior>();
  r.add<FallObstacleBehavior>();
  r.add<FizzBehavior>();
  r.add<FoamHeadBehavior>();
  r.add<FollowerBehavior>();
  r.add<gameCanvasBehaviror>();
  // The guard looks for this entry, so removing the line would let a repeated call run the whole
  // function again.
  r.add<GameStateManager>();
  r.add<GiftPanelBehavior>();
  r.add<GoalMultiplierTrigger>();
  r.add<IsOverMeBehavior>();
  r.add<LevelBehvaior>();
  r.add<LevelClearHandler>();
  r.add<LevelClearReport>();
  r.add<LevelManager>();
  r.add<MainMenuHandler>();
  r.add<MintDroppersBehavior>();
  r.add<PellixBehavior>();
  r.add<PickupBehavior>();
  r.add<PickupTriggerBehavior>();
  r.add<PickUpShapeBehavior>();
  r.add<PlayerBehavior>();
  r.add<PlayerController>();
  r.add<PopInBehavior>();
  r.add<SDKManager>();
  r.add<SawBladeBehavior>();
  r.add<ShapeAnimation>();
  r.add<ShapeBehavior>();
  r.add<ShapeVerifierBehavior>();
  r.add<ShapeWallBehavior>();
  r.add<SafeAreaPanel>();
  r.add<SettingsManager>();
  r.add<ShineBehavior>();
  r.add<StateTriggerBehavior>();
  r.add<SkinProgressHandler>();
  r.add<SkinProgressV2Handler>();
  // Registered without a condition: whether the test panel is shown is decided at run time by the
  // component's setting and the launch flag.
  r.add<TestManager>();
  r.add<csLightControl>();
  r.add<slotgenertator>();
  r.add<TrueHorizontalFOV>();
  r.add<TutorialBehavior>();
  r.add<UIEnumerator>();
  r.add<UIManager>();
  r.add<UIParticle>();
  platform::addAssetLoader(loadFizzColorData);
  // The tags come from the constants that game code also searches by, as SettingsManager does for
  // the loading cover, so both sides share one spelling.
  platform::addContentTags(tags::all);
  // Beside the physics' own reader of the matrix: the names it gives are the game's layers.
  platform::addProjectMember("layerCollisions",
                             [](const platform::Json* member, const std::string& file) {
                               // This reader only checks the member. The empty function it returns
                               // carries no further work for the loader to run.
                               checkProjectLayers(member, file);
                               return std::function<void()>();
                             });
}

}  // namespace fizzrun

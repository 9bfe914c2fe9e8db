/*
 * Gives the level tests a scene they can rebuild at will. The constructor adds the subsystems and
 * registers a scene callback; startScene loads "InGame", the callback runs build(), and build()
 * refills the lists and pointers that the tests read. Settings made by a test count only if they
 * are in place before that load. level() and truck() follow the controller's current choice, so
 * the pickup, finish, save point and crash helpers act on whatever is being played. The pointers
 * belong to the scene built last and must not be used once it has been replaced.
 */
#pragma once
// A small in-game scene built in code: the controller with its pages, two level roots (each
// with a start point, a pickup trigger with one cargo body, a save point, a finish trigger and
// a failure sensor on the truck) and two trucks. The scene is built by the scene builder for
// "InGame", so a retry rebuilds it. Tests call the contact hooks directly where the physics is
// not the point.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/settings/settings_store.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/driving_controls.h"
#include "engine/ui/text.h"
#include "engine/vehicle/follow_camera.h"
#include "game/frontend/audio_clip_manager.h"
#include "game/level/game_manager.h"
#include "game/level/level_complete.h"
#include "game/level/level_data.h"
#include "game/level/level_fail.h"
#include "game/level/lf.h"
#include "game/level/player_manager.h"
#include "game/level/pre_level_fail.h"
#include "game/level/save_point.h"
#include "game/level/save_point_handler.h"
#include "game/level/trailer_trigger.h"
#include "tests/support/engine_fixture.h"

namespace hauler::test {

/// Frame time that adds up exactly, so whole seconds land on frame ends.
inline constexpr double kFrame = 1.0 / 64.0;

// Plain pointers into one built level. The engine owns the objects, so copying this struct copies
// no scene object, and an entry is good only until its scene is replaced.
struct TestLevel {
  GameObject* root = nullptr;
  LevelData* data = nullptr;
  GameObject* start = nullptr;
  GameObject* pickup = nullptr;
  TrailerTrigger* trigger = nullptr;
  GameObject* cargo = nullptr;
  GameObject* savePoint = nullptr;
  SavePoint* save = nullptr;
  GameObject* finish = nullptr;
  // Hangs under the UI object, not under root, so hiding the level root does not hide it.
  GameObject* timeBoard = nullptr;
  Text* timerText = nullptr;
};

// Plain pointers into one built truck. The components all sit on obj itself, so its collider can
// stand for the whole truck in a trigger call.
struct TestTruck {
  GameObject* obj = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* collider = nullptr;
  PlayerManager* player = nullptr;
  LF* sensor = nullptr;
};

// Until the first startScene the lists are empty and the scene pointers null; the constructor only
// prepares subsystems, clips and the scene callback.
class LevelPlayFixture : public EngineFixture {
 protected:
  LevelPlayFixture() {
    // The same 1/64 s as kFrame, so physics steps and frames keep the same pace.
    engine->time().setFixedDeltaTime(1.0f / 64.0f);
    // No sound device is opened, so the tests also run on a machine without one.
    engine->addSubsystem<AudioSystem>(AudioOptions{.openDevice = false});
    store = &engine->addSubsystem<SettingsStore>();
    engine->addSubsystem<TweenSystem>(*engine);
    engine->scenes().setBuildList({"Start", "MainMenu", "InGame"});
    engine->scenes().setBuilder([this](Engine&, const SceneInfo& s) {
      // Every scene is recorded, but only "InGame" gets objects; the menu loads empty, which is
      // enough to see that the game went there.
      loads.push_back(s.name);
      if (s.name == "InGame") build();
    });
    // Seven one-second clips fill slots 0 to 6. The music is far longer, so a test can tell a
    // restart from the loop wrapping round.
    for (int i = 0; i < 7; ++i) clips.push_back(std::make_shared<AudioClip>("slot" + std::to_string(i), 1.0f));
    music = std::make_shared<AudioClip>("music", 20.0f);
  }

  /// Loads the in-game scene (its objects wake up) and runs the first frame.
  void startScene() {
    engine->scenes().loadSceneNow("InGame");
    frames(1, kFrame);
  }
  void run(double s) { seconds(s, kFrame); }

  /// The truck drives into the pickup trigger.
  void pickUp() { level().trigger->onTriggerEnter(*truck().collider); }
  // The finish contact is reported to the truck's player with the finish as the other side. Pickup
  // and save point work the other way round: their own components receive the truck's collider.
  void reachFinish() { truck().player->onTriggerEnter(*level().finish->getComponent<BoxCollider>()); }
  void collectSavePoint() { level().save->onTriggerEnter(*truck().collider); }
  void crash() {
    // Only the object and collider that were hit are filled in; the other fields keep their
    // defaults.
    Collision c;
    c.gameObject = ground;
    c.collider = ground->getComponent<BoxCollider>();
    truck().sensor->onCollisionEnter(c);
  }

  // levelNumber() is 1-based and truckIndex() is 0-based, hence the - 1 here only. Both need the
  // controller, so call them after startScene, and the level must be 1 or 2, since the index is
  // not checked.
  TestLevel& level() { return levels[static_cast<std::size_t>(gm->levelNumber() - 1)]; }
  TestTruck& truck() { return trucks[static_cast<std::size_t>(gm->truckIndex())]; }
  std::string timerText() { return level().timerText->text(); }
  // A null pointer counts as not shown, and so does an active object under a hidden parent.
  static bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }
  static bool shown(const Ref<GameObject>& o) { return shown(o.get()); }

  // What the test sets before startScene.
  bool testing = true;
  int testingLevel = 1;
  int testingTruck = 1;
  float timeLimit = 30;
  // One entry per level, in level order; a test that plays a higher level number must lengthen the
  // list.
  std::vector<int> rewards{100, 200};

  SettingsStore* store = nullptr;
  // Scene names in load order, the latest last; a retry adds another "InGame".
  std::vector<std::string> loads;
  std::vector<std::shared_ptr<AudioClip>> clips;
  std::shared_ptr<AudioClip> music;

  // The built scene.
  GameManager* gm = nullptr;
  // Refilled by each build, so a reference taken from level() or truck() does not survive a
  // reload.
  std::vector<TestLevel> levels;
  std::vector<TestTruck> trucks;
  GameObject* ground = nullptr;
  GameObject *levelCompletePage = nullptr, *levelFailPage = nullptr, *preLevelFailPage = nullptr, *pausePage = nullptr,
             *loading = nullptr, *instruction1 = nullptr, *instruction2 = nullptr, *help = nullptr, *handHelp = nullptr,
             *miniMap = nullptr, *topArrow = nullptr, *initArrow = nullptr;
  GameObject *youCrashed = nullptr, *timeUp = nullptr;
  DrivingControls* controls = nullptr;
  FollowCamera* camera = nullptr;
  Text *outOfTime = nullptr, *coins = nullptr, *pageCoins = nullptr, *rewardText = nullptr;

 private:
  // Sets the object's own flag only: during build() the hidden top object keeps even an active
  // part asleep.
  GameObject& make(const char* name, GameObject* parent, bool active = true) {
    GameObject& o = engine->createObject(name, parent);
    o.setActive(active);
    return o;
  }
  Text& label(const char* name, GameObject* parent, bool active = true) {
    return make(name, parent, active).addComponent<Text>();
  }
  // shared_from_this() gives a pointer to a base type, and the cast back to T holds because c is a
  // T. The component must already be owned by a shared pointer, as one added to an object is, or
  // shared_from_this() throws.
  template <class T>
  static Ref<T> refOf(T& c) {
    return Ref<T>(std::static_pointer_cast<T>(c.shared_from_this()));
  }

  void build() {
    // A retry builds again; leftover entries would keep levels[0] pointing into the scene that was
    // replaced.
    levels.clear();
    trucks.clear();
    // Built under a hidden top object, like the scene loader: every awake sees a full scene.
    GameObject& top = engine->createObject("Scene");
    top.setActive(false);

    GameObject& sound = make("Sound", &top);
    sound.addComponent<AudioClipManager>().Sounds = clips;

    ground = &make("Ground", &top);
    ground->setTag("Ground");
    ground->addComponent<BoxCollider>();

    GameObject& ui = make("UI", &top);
    controls = &make("DrivingControls", &ui).addComponent<DrivingControls>();
    GameObject& cameraObj = make("FollowCamera", &top, false);
    camera = &cameraObj.addComponent<FollowCamera>();
    coins = &label("Coins", &ui);
    outOfTime = &label("OutOfTime", &ui);
    instruction1 = &make("Instruction1", &ui);
    instruction2 = &make("Instruction2", &ui);
    help = &make("Help", &ui, false);
    handHelp = &make("HandHelp", &ui, false);
    miniMap = &make("MiniMap", &ui);
    topArrow = &make("TopArrow", &top);
    initArrow = &make("InitArrow", &top);
    pausePage = &make("PausePage", &ui, false);
    loading = &make("Loading", &ui, false);

    levelCompletePage = &make("LevelCompletePage", &ui, false);
    auto& lc = levelCompletePage->addComponent<LevelComplete>();
    pageCoins = &label("Coins", levelCompletePage);
    rewardText = &label("Reward", levelCompletePage);
    lc.totalCoinsText = refOf(*pageCoins);
    lc.levelRewardTxt = refOf(*rewardText);

    levelFailPage = &make("LevelFailPage", &ui, false);
    levelFailPage->addComponent<LevelFail>();

    preLevelFailPage = &make("PreLevelFailPage", &ui, false);
    auto& plf = preLevelFailPage->addComponent<PreLevelFail>();
    youCrashed = &make("YouCrashed", preLevelFailPage);
    timeUp = &make("TimeUp", preLevelFailPage);
    plf.youCrashed = youCrashed->ref();
    plf.timeUp = timeUp->ref();
    plf.continueBtn = make("Continue", preLevelFailPage, false).ref();

    // Levels and trucks come before the controller, whose lists are filled from these in the same
    // order, so an index means the same entry in both.
    for (int i = 0; i < 2; ++i) buildLevel(top, ui, i);
    for (int i = 0; i < 2; ++i) buildTruck(top, i);

    GameObject& controller = make("GameManager", &top);
    gm = &controller.addComponent<GameManager>();
    for (auto& l : levels) gm->levels.push_back(l.root->ref());
    for (auto& t : trucks) gm->trucks.push_back(t.obj->ref());
    gm->topArrow = topArrow->ref();
    gm->initArrow = initArrow->ref();
    gm->miniMap = miniMap->ref();
    gm->instruction_1 = instruction1->ref();
    gm->instruction_2 = instruction2->ref();
    gm->levelCompletePage = levelCompletePage->ref();
    gm->levelFailPage = levelFailPage->ref();
    gm->pausePage = pausePage->ref();
    gm->preLevelFailPage = preLevelFailPage->ref();
    gm->outOfTimeTxt = refOf(*outOfTime);
    gm->totalCoins = refOf(*coins);
    // The test's choices are copied here and below; changing the fixture's fields later has no
    // effect until the next build.
    gm->levelReward = rewards;
    gm->isTesting = testing;
    gm->testingLevel = testingLevel;
    gm->testingTruck = testingTruck;
    gm->playBgSound = music;
    gm->help = help->ref();
    gm->handHelp = handHelp->ref();
    gm->LoadingePanelNew = loading->ref();
    gm->followCamera = refOf(*camera);

    // Has to stay last: this wakes the scene, and a controller woken earlier would find its
    // references still unset.
    top.setActive(true);
  }

  void buildLevel(GameObject& top, GameObject& ui, int i) {
    TestLevel l;
    // Made hidden, so it is the controller that shows the chosen level. Index 0 is named Level1.
    l.root = &make(("Level" + std::to_string(i + 1)).c_str(), &top, false);
    l.root->addComponent<SavePointHandler>();
    l.data = &l.root->addComponent<LevelData>();
    l.start = &make("Start", l.root);
    // The start points differ, x = 10 for the first level and 20 for the second, so a truck placed
    // on the wrong one is noticed.
    l.start->transform().setPosition({10.0f * static_cast<float>(i + 1), 0, 5});
    l.start->transform().setEulerAngles({0, 90, 0});

    l.pickup = &make("Pickup", l.root);
    l.pickup->addComponent<BoxCollider>().setTrigger(true);
    l.trigger = &l.pickup->addComponent<TrailerTrigger>();
    GameObject& trailer = make("Trailer", l.root);
    // The arrow test relies on this height of 1.
    trailer.transform().setLocalPosition({0, 1, 20});
    l.trigger->truckTrailer = trailer.ref();
    l.cargo = &make("Cargo", &trailer);
    // Kinematic, so the cargo is not pulled down by gravity while it waits for the pickup.
    l.cargo->addComponent<Rigidbody>().setKinematic(true);
    l.trigger->goodsToTransport.push_back(l.cargo->ref());

    l.savePoint = &make("SavePointCollider", l.root);
    // Far along z from the start points at z = 5, so a truck standing at its start does not touch
    // it.
    l.savePoint->transform().setPosition({0, 0, 100});
    l.savePoint->addComponent<BoxCollider>().setTrigger(true);
    l.save = &l.savePoint->addComponent<SavePoint>();
    l.save->savepointSprite = make("Sign", l.savePoint).ref();

    l.finish = &make("Finish", l.root);
    l.finish->setTag("LC");
    l.finish->addComponent<BoxCollider>().setTrigger(true);

    l.timeBoard = &make(("TimeBoard" + std::to_string(i + 1)).c_str(), &ui);
    l.timerText = &l.timeBoard->addComponent<Text>();
    // Stays until the first tick writes a time, which lets a test see that no tick has happened
    // yet.
    l.timerText->setText("--:--");

    // The level data is still asleep under the hidden root, so filling it in after adding it is
    // early enough.
    l.data->initPos = l.start->ref();
    l.data->timeToReach = timeLimit;
    l.data->timeToReachText = refOf(*l.timerText);
    l.data->timeBoard = l.timeBoard->ref();
    l.data->levelCompleteCollider = l.finish->ref();
    levels.push_back(l);
  }

  void buildTruck(GameObject& top, int i) {
    TestTruck t;
    // Hidden like the level roots; the controller shows the chosen truck.
    t.obj = &make(("Truck" + std::to_string(i + 1)).c_str(), &top, false);
    t.obj->setTag("Player");
    t.body = &t.obj->addComponent<Rigidbody>();
    // Without gravity the truck does not fall from its start point during long runs.
    t.body->setUseGravity(false);
    t.collider = &t.obj->addComponent<BoxCollider>();
    t.player = &t.obj->addComponent<PlayerManager>();
    t.sensor = &t.obj->addComponent<LF>();
    trucks.push_back(t);
  }
};

}  // namespace hauler::test

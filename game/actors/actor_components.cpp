/*
 * Binds the component and field names used in scene data to the actor classes and their members.
 * registerActorComponents makes one entry per class and chains its fields onto it, while the codec
 * above it reads SignalType, a struct holding an enum. The strings are the keys of the data, so
 * they have to match it exactly, odd spelling and capitals included, even if a member is renamed.
 */
#include "game/actors/actor_components.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "game/actors/ai_behaviour_car.h"
#include "game/actors/animation_handler.h"
#include "game/actors/arrow_mark.h"
#include "game/actors/engine_sound.h"
#include "game/actors/look_at.h"
#include "game/actors/material_offset.h"
#include "game/actors/move_train.h"
#include "game/actors/passenger_script.h"
#include "game/actors/tracks_tweener.h"
#include "game/actors/traffic_signal_controller.h"

namespace hauler {

// The specialization has to come before the registrations below, which may instantiate the codec
// for SignalType.
template <>
struct FieldCodec<SignalType> {
  static void read(const nlohmann::json& j, LoadContext& ctx, SignalType& out) {
    if (!j.is_object()) throw SceneDataError("expected {\"eSignalType\": 0..3}");
    // An object without the key is accepted and leaves the member at its earlier value; anything
    // but an object throws.
    if (j.contains("eSignalType")) FieldCodec<Signals>::read(j["eSignalType"], ctx, out.eSignalType);
  }
};

void registerActorComponents(ComponentRegistry& r) {
  r.add<TrafficSignalController>("TrafficSignalController")
      .field("Mypos", &TrafficSignalController::Mypos)
      .field("eSignalTypeState", &TrafficSignalController::eSignalTypeState)
      .field("_goRedLight", &TrafficSignalController::_goRedLight)
      .field("_goYellowLight", &TrafficSignalController::_goYellowLight)
      .field("_goGreenLight", &TrafficSignalController::_goGreenLight)
      .field("_goCrossLIne", &TrafficSignalController::_goCrossLIne)
      .field("miLightTimer", &TrafficSignalController::miLightTimer);
  r.add<EngineSound>("EngineSound")
      .field("source", &EngineSound::source)
      .field("idlePitch", &EngineSound::idlePitch)
      .field("topPitch", &EngineSound::topPitch)
      .field("idleLoudness", &EngineSound::idleLoudness);
  // Only the probe origin is scene data; mbPause and _hit are set by the car as it runs.
  r.add<AI_behaviourCar>("AI_behaviourCar").field("_origin", &AI_behaviourCar::_origin);
  r.add<MoveTrain>("MoveTrain")
      .field<bool>("moveTrain", &MoveTrain::moveTrain)
      .field("moveUnitsperSeccond", &MoveTrain::moveUnitsperSeccond)
      .field("space", &MoveTrain::space)
      .field("trainStoperAnim", &MoveTrain::trainStoperAnim);
  // The seed is used at the first RandomIdle call, so a value set after that has no effect.
  r.add<AnimationHandler>("AnimationHandler")
      .field("anim_Char", &AnimationHandler::anim_Char)
      .field("seed", &AnimationHandler::seed);
  r.add<PassengerScript>("PassengerScript")
      .field("_goPassenger", &PassengerScript::_goPassenger)
      .field("_goGetpoint", &PassengerScript::_goGetpoint)
      .field("DropPOint", &PassengerScript::DropPOint);
  r.add<ArrowMArk>("ArrowMArk").field("go_arrow", &ArrowMArk::go_arrow).field("Delay", &ArrowMArk::Delay);
  r.add<MaterialOffset>("MaterialOffset").field("scrollSpeed", &MaterialOffset::scrollSpeed);
  r.add<LookAt>("LookAt").field("target", &LookAt::target);
  r.add<Trackstweener>("Trackstweener")
      .field("movefrom_obj", &Trackstweener::movefrom_obj)
      .field("fromLeft_obj", &Trackstweener::fromLeft_obj)
      .field("scalefrom_obj", &Trackstweener::scalefrom_obj)
      .field("fromRight_obj", &Trackstweener::fromRight_obj)
      .field("fromDown_obj", &Trackstweener::fromDown_obj)
      .field("val", &Trackstweener::val);
}

}  // namespace hauler

/*
 * Lets scene data create audio sources and name the clips they play. Registration ties each field
 * name to an AudioSource member, and the codec turns a clip field's value into a shared clip.
 */
#include "engine/audio/audio_components.h"

#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"

namespace hauler {

void FieldCodec<std::shared_ptr<AudioClip>>::read(const nlohmann::json& j, LoadContext& ctx,
                                                  std::shared_ptr<AudioClip>& out) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  // Only null clears the field; an empty string throws, as a number would.
  if (!j.is_string() || j.get<std::string>().empty())
    throw SceneDataError("expected a sound file path (\"audio/click.wav\") or null");
  const std::filesystem::path given = j.get<std::string>();
  // With "data" as the data folder, "audio/click.wav" becomes "data/audio/click.wav"; an absolute
  // path is kept as given.
  const std::string path = (given.is_absolute() ? given : std::filesystem::path(ctx.dataDir()) / given).string();
  // Without an audio system (tools, bare headless runs) the clip still gets its length.
  if (auto* audio = ctx.engine().get<AudioSystem>())
    out = audio->loadClip(path);
  else
    out = describeClip(path);
}

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace hauler

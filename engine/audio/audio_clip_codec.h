#pragma once
// Clips in scene data: a sound file path relative to the data folder ("audio/click.wav"), an
// absolute path (a packaged sound under /usr/share/sounds), or null. A file that is missing
// logs an error naming it and leaves the field null, so the rest of the scene still loads.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/field_codec.h"

namespace hauler {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static void read(const nlohmann::json& j, LoadContext& ctx, std::shared_ptr<AudioClip>& out);
};

}  // namespace hauler

/*
 * Registers SoundCaptions by name, together with the Describe function that lists its fields.
 */
#include "game/captions/CaptionsModule.h"

#include "engine/core/ComponentRegistry.h"
#include "game/captions/SoundCaptions.h"

namespace nl::game {

void RegisterCaptionsModule(ComponentRegistry& registry) {
  registry.Register<SoundCaptions>("SoundCaptions", &SoundCaptions::Describe);
}

}  // namespace nl::game

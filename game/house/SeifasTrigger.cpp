#include "game/house/SeifasTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace nl::game {

void SeifasTrigger::Describe(ClassBuilder<SeifasTrigger>& b) { b.Field("active", &SeifasTrigger::active); }

}  // namespace nl::game

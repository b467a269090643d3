#include "game/house/SecretMygtukas.h"

#include "engine/core/ComponentRegistry.h"

namespace nl::game {

void SecretMygtukas::ActivateMygtukas() {}
void SecretMygtukas::ResetToInit() {}

void SecretMygtukas::Describe(ClassBuilder<SecretMygtukas>& b) {}

}  // namespace nl::game

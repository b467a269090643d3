/*
 * Launches the house level at difficulty 1, starts play and prints the ghost's position, path and
 * chase state ten times, two seconds apart.
 */
#include "engine/anim/Animator.h"
#include "tests/game/house/GhostFixture.h"
namespace nl::test {
class Dbg : public GhostFixture {};
TEST_F(Dbg, House) {
  Launch(1, "assets/levels/house.json");
  Play();
  for (int i = 0; i < 10; ++i) {
    Seconds(2);
    printf("t %.1f ghost %.2f %.2f %.2f haspath %d rest %d chase %d dest %d\n", Now(), GhostPos().x, GhostPos().y, GhostPos().z, Agent().HasPath(), Ghost().waitingForIdle, Ghost().isChasing, DestinationCheckpoint());
  }
}
}

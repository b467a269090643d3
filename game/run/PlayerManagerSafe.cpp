// PlayerManager: the safe's code, the note's drawer, the safe's place, and the code typed on the keypad.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/common/LevelNames.h"
#include "game/common/SceneAccess.h"
#include "game/common/StoredKeys.h"
#include "game/house/Door.h"
#include "game/house/SeifasTrigger.h"
#include "game/run/PlayerManager.h"
#include "game/run/RunSplits.h"
#include "game/ui/GameplayControls.h"

namespace nl::game {

namespace {

constexpr int kCodeDigits = 4;
constexpr float kDigitTop = 9.9f;  // a draw on [0, 9.9] truncated gives 0..9 (9 a little rarer)
const Vec3 kNoteInDrawer{0.3f, 0.004f, -0.0013f};

// Walks depth first, each object before its children. An inactive child is skipped with everything
// below it, so switching off one group removes all its places.
void CollectActive(SceneObject* o, std::vector<SceneObject*>& out) {
  for (SceneObject* c : o->Children()) {
    if (!c->ActiveSelf()) continue;
    out.push_back(c);
    CollectActive(c, out);
  }
}

}  // namespace

void PlayerManager::GenerateSeifoKodas() {
  Random& random = GetScene().GetRandom();
  requiredSeifoKodas.clear();
  for (int i = 0; i < kCodeDigits; ++i) requiredSeifoKodas += std::to_string(random.RangeTruncated(0.0f, kDigitTop));
}

// Drawer 1 at difficulty 0, otherwise one of drawers 2 to 8 (8 a little rarer).
void PlayerManager::HidePopierelis() {
  Scene& scene = GetScene();
  const int difficulty = scene.GetPrefs().GetInt(std::string(keys::kDifficulty));
  const int n = difficulty == 0 ? 1 : scene.GetRandom().RangeTruncated(2.0f, 8.9f);
  SceneObject* note = scene.FindWithTag(names::kNoteTag);
  SceneObject* drawer = scene.Find(std::string(names::kDrawerPrefix) + std::to_string(n));
  // Without the note or the chosen drawer nothing moves, and no other drawer is tried.
  if (!note || !drawer) return;
  // The parent is set first because the offset that follows is measured in the drawer's own space.
  note->SetParent(drawer, true);
  note->GetTransform().SetLocalPosition(kNoteInDrawer);
}

// One of the active places below "SeifoSpots", never the root itself; the safe keeps its height.
void PlayerManager::SetSeifasPosition() {
  Scene& scene = GetScene();
  SceneObject* root = scene.Find("SeifoSpots");
  SceneObject* safe = scene.Find("seifas");
  if (!root || !safe) return;
  // The root fills index 0 so that the draw can start at 1 and pass over it.
  std::vector<SceneObject*> spots{root};
  CollectActive(root, spots);
  const int c = static_cast<int>(spots.size());
  // Only the root was collected, so there is no place to choose and the safe stays where it is.
  if (c < 2) return;
  // With 4 places c is 5 and the draw on [1, 4.9] truncates to 1..4, the last a little rarer. The
  // two checks below hold k inside 1..c-1, so the index stays valid.
  int k = scene.GetRandom().RangeTruncated(1.0f, static_cast<float>(c) - 0.1f);
  if (k < 1) k = 1;
  if (k > c - 1) k = c - 1;
  Transform& spot = spots[static_cast<size_t>(k)]->GetTransform();
  Transform& t = safe->GetTransform();
  const Vec3 to = spot.Position();
  t.SetPosition({to.x, t.Position().y, to.z});
  t.SetRotation(spot.Rotation());
}

// Symbols are added in the order typed and judged only when CheckCode runs.
void PlayerManager::SetSeifoKodas(const std::string& symbol) {
  seifoKodas += symbol;
  if (Text* display = seifoKodasText.Get()) display->SetText(seifoKodas);
}

// Empties the typed code and its display; requiredSeifoKodas is left alone, so the player can try
// again.
void PlayerManager::TruncateSeifoKodas() {
  seifoKodas.clear();
  if (Text* display = seifoKodasText.Get()) display->SetText(seifoKodas);
}

void PlayerManager::CheckCode() {
  if (seifoKodas != requiredSeifoKodas) {
    TruncateSeifoKodas();  // the keypad stays open
    return;
  }
  // From here on LookAt offers the key to a player who has none yet.
  seifasOpen = true;
  RecordSplit(RunSplits::kSafe);
  if (SeifasTrigger* zone = ComponentOn<SeifasTrigger>(GetScene().Find("Seifas"))) zone->active = false;
  if (Door* door = seifoRef.Get()) door->OpenCloseDoor();
  if (GameplayControls* ui = gControls.Get()) {
    ui->HideSeifasCode();
    ui->ShowSeifOpenedMessage();
  }
  // Must follow OpenCloseDoor above, which reaches the safe's door through this reference.
  SetSeifoRef(nullptr);
}

void PlayerManager::DescribeSafe(ClassBuilder<PlayerManager>& b) {
  b.Operation("GenerateSeifoKodas", &PlayerManager::GenerateSeifoKodas)
      .Operation("HidePopierelis", &PlayerManager::HidePopierelis)
      .Operation("SetSeifasPosition", &PlayerManager::SetSeifasPosition)
      .Operation("SetSeifoKodas", &PlayerManager::SetSeifoKodas)
      .Operation("TruncateSeifoKodas", &PlayerManager::TruncateSeifoKodas)
      .Operation("CheckCode", &PlayerManager::CheckCode);
}

}  // namespace nl::game

// The services' scenarios run on the real house (its menu, dialogs and bindings), headless, with the
// scripted advert and review providers. A launch after the first skips the calibration unless a test
// asks for a first launch.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Prefs.h"
#include "engine/input/Input.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/platform/null/NullPlatform.h"
#include "engine/services/AdvertService.h"
#include "engine/services/Analytics.h"
#include "engine/services/ReviewService.h"
#include "engine/services/scripted/ScriptedAdvertProvider.h"
#include "engine/services/scripted/ScriptedReviewProvider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/game/run/RunTestSupport.h"

namespace nl::test {

inline const char* kHouseLevel = "assets/levels/house.json";

class ServicesFixture : public GameFixture {
 protected:
  // A later launch of the house: defaults written, calibration done; `more` adds keys.
  void Launch(const std::function<void(Prefs&)>& more = {}) {
    SeedPrefs(PrefsDir(), [&](Prefs& p) {
      p.SetInt("orvik_firstTime", 1);
      p.SetInt("orvik_QualityTested", 1);
      p.SetInt("orvik_SoundEnabled", 1);
      if (more) more(p);
    });
    Boot(kHouseLevel);
  }
  // Ends the launch and forgets its preferences, for a table of launches in one test.
  void Forget() { TearDown(); }
  Prefs& Stored() { return GetScene().GetPrefs(); }
  ScriptedAdvertProvider& Ads() { return *GetScene().Get<AdvertService>()->ProviderAs<ScriptedAdvertProvider>(); }
  ScriptedReviewProvider& Reviews() { return *GetScene().Get<ReviewService>()->ProviderAs<ScriptedReviewProvider>(); }
  Analytics& Events() { return *GetScene().Get<Analytics>(); }
  void Tap(const std::string& widget) {
    TapWidget(GetScene(), [this](int n) { Frames(n); }, widget);
  }
  bool Shown(const std::string& name) {
    SceneObject* o = GetScene().Find(name);
    if (!o) return false;
    if (auto* img = o->GetComponent<Image>()) return img->Enabled();
    if (auto* t = o->GetComponent<Text>()) return t->Enabled();
    return false;
  }
  bool Pressable(const std::string& name) {
    SceneObject* o = GetScene().Find(name);
    Selectable* s = o ? o->GetComponent<Selectable>() : nullptr;
    return s && s->IsInteractable();
  }
  std::string TextOf(const std::string& name) { return Get<Text>(name).GetText(); }
};

}  // namespace nl::test

#include "engine/runtime/Runtime.h"

#include <cstdlib>
#include <filesystem>

#include "engine/anim/AnimModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/input/InputModule.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/LaunchMarks.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Analytics.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/UiModule.h"

namespace nl {

namespace fs = std::filesystem;

Runtime::Runtime(RuntimeOptions options, RuntimeStart start)
    : options_(std::move(options)), scene_(std::make_unique<Scene>()), loop_(*scene_) {
  Scene& scene = *scene_;
  scene.SetRegistry(&registry_);
  scene.GetRandom().Seed(options_.seed);

  // The platform comes first: it polls input at the start of a frame and presents at the end.
  std::string dir = options_.prefsDir;
  if (dir.empty())
    if (const char* env = std::getenv("NIGHTLATCH_PREFS_DIR"); env && *env) dir = env;
  PlatformOptions po;
  po.mode = options_.headless ? PlatformMode::Null : options_.offscreen ? PlatformMode::Offscreen : PlatformMode::Windowed;
  po.windowWidth = options_.windowWidth;
  po.windowHeight = options_.windowHeight;
  po.fullscreen = options_.fullscreen;
  po.prefsDir = dir;
  po.app = options_.app;
  po.loadingCard = options_.loadingCard;
  Platform& platform = InstallPlatform(scene, po);
  if (dir.empty()) dir = platform.PrefPath();  // the user's preference folder
  prefsDir_ = dir;
  prefsFile_ = (fs::path(dir) / "prefs.json").string();
  if (start == RuntimeStart::Whole) StartRest();
}

void Runtime::StartRest() {
  if (started_) return;
  started_ = true;
  Scene& scene = *scene_;
  Platform& platform = *scene.Get<Platform>();
  const std::string& dir = prefsDir_;

  scene.GetPrefs().Declare(options_.storedKeys);
  scene.GetPrefs().Open(prefsFile_);
  scene.AddSubsystem(std::make_unique<Analytics>((fs::path(dir) / "analytics.jsonl").string()));
  // Headless runs and tests get the scripted advert and review providers; a window gets the desktop's.
  InstallServices(scene, options_.headless ? ServiceProviders::Scripted : ServiceProviders::Desktop);

  // Hooks run in this order every frame: input is polled before the physics step, the simulation
  // before navigation, animation after LateUpdate, and drawing last.
  InputOptions io;
  io.sdl = !options_.headless;
  io.screenSize = {static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight())};
  InstallInput(scene, io);
  InstallPhysics(scene);
  InstallNavigation(scene);
  InstallAnimation(scene);
  AudioOptions ao;
  ao.null = options_.headless || options_.nullAudio;
  if (auto err = InstallAudio(scene, ao)) startupError_ = *err;
  // Headless runs lay out no UI geometry and draw nothing: the null backends keep the state tests read.
  RenderOptions ro;
  ro.backend = options_.headless ? RenderBackendKind::Null : RenderBackendKind::Auto;
  ro.shaderCacheDir = dir;  // the preferences folder: kept with the player's other files
  ro.readableFrames = options_.readableFrames;
  InstallRenderer(scene, ro);
  UiOptions uo;
  uo.drawing = options_.headless ? UiDrawing::Null : UiDrawing::Renderer;
  InstallUi(scene, uo);

  RegisterPhysicsComponents(registry_);
  RegisterNavComponents(registry_);
  RegisterAnimComponents(registry_);
  RegisterAudioComponents(registry_);
  RegisterRenderComponents(registry_);
  RegisterUiComponents(registry_);

  if (options_.registerGame) options_.registerGame(registry_);
  MarkLaunch("runtime ready");
}

Runtime::~Runtime() {
  Scene& scene = *scene_;
  // Whatever the game wrote and did not save yet is kept when the game ends.
  if (scene.GetPrefs().Dirty()) scene.GetPrefs().Save();
  scene.Shutdown();
}

std::optional<std::string> Runtime::LoadLevel(const std::string& path) {
  StartRest();
  LevelLoader loader(*scene_, registry_);
  auto error = loader.LoadFile(path);
  if (!error) MarkLaunch("level loaded");
  return error;
}

}  // namespace nl

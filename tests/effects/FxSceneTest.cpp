// The demo's effect scenes (demo/scripts/fx.ors) run by the real game on the demo data, with a
// stand-in for the message screen that draws the scene the way the story screens do and resumes
// the story after each twenty-frame pause. Screenshots are compared with tests/golden/fx_*.png;
// ORVALLE_UPDATE_GOLDEN=1 writes them instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "tests/support/EngineServices.h"
#include "screens/CMode.h"
#include "screens/CSceneControl.h"
#include "screens/CStoryControl.h"
#include "platform/CRandom.h"
#include "graphics/CBackBuffer.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CPngFile.h"
#include "save/CSystemFile.h"
#include "script/ScriptCodes.h"
#include "tests/support/TempDir.h"

namespace {
class SceneStandIn : public CMode {
 public:
  explicit SceneStandIn(const SScreenServices& services)
      : CMode(services), m_scene(*services.scene), m_story(*services.story) {
    m_modeNumber = kModePrintMessage;
  }
  int Compute() override {
    m_scene.UpdateEffects();
    if (++m_frames >= 20) {
      m_frames = 0;
      m_story.SetScriptRunning(true);
    }
    return -1;
  }
  void Draw() override {
    m_scene.DrawEffects(0);
    m_scene.DrawEffects(1);
    m_scene.AdvanceEffects(1);
  }
  void OnEnter() override { m_frames = 0; }

 private:
  CSceneControl& m_scene;
  CStoryControl& m_story;
  int m_frames = 0;
};

class FxSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(ORVALLE_DEMO_DATA);
    CDataPaths::SetSaveRoot(save.path());
    systemFile.MakeDefaults();
    CRandom::Seed(1);
    game = std::make_unique<CEngine>(nullptr, nullptr, &systemFile, kScreenWidth, kScreenHeight, 32);
    game->Modes().Install(kModePrintMessage, std::make_unique<SceneStandIn>(game->ScreenServices()));
    game->Modes().SetNext(10);
    game->SwitchMode();
    // The first of April, as a new game starts: after the scene the next day's calendar follows.
    game->Variables().SetDate(401);
    game->Runner().SystemCommand(static_cast<int>(script::kOpLoadScript), 0, nullptr, "fx");
    game->Runner().SetRunning(1);
  }
  void TearDown() override {
    game.reset();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
    CDataPaths::SetSaveRoot("sav");
  }
  ::testing::AssertionResult MatchesGolden(const std::string& name) {
    const std::string golden = std::string(ORVALLE_TEST_SOURCE_DIR) + "/tests/golden/" + name + ".png";
    const std::uint32_t* px = CBackBuffer::Pixels();
    if (const char* update = std::getenv("ORVALLE_UPDATE_GOLDEN"); update && *update == '1') {
      CPngFile::WriteRgb(golden, px, 800, 600, 800);
      return ::testing::AssertionSuccess();
    }
    std::vector<std::uint32_t> want;
    std::vector<std::uint8_t> alpha;
    int w = 0, h = 0;
    if (!CPngFile::Read(golden, want, alpha, w, h)) return ::testing::AssertionFailure() << "no golden picture " << golden;
    if (w != 800 || h != 600) return ::testing::AssertionFailure() << "golden size " << w << "x" << h;
    long long differing = 0;
    for (int i = 0; i < 800 * 600; ++i) differing += (px[i] & 0xFFFFFF) != (want[i] & 0xFFFFFF);
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string kept = std::string(ORVALLE_TEST_BINARY_DIR) + "/failed-" + name + ".png";
    CPngFile::WriteRgb(kept, px, 800, 600, 800);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << name << ".png; this run: " << kept;
  }

  CNullPlatform platform;
  TempDir save;
  CSystemFile systemFile;
  std::unique_ptr<CEngine> game;
};
}  // namespace

TEST_F(FxSceneTest, EveryEffectGroupShowsAsRecorded) {
  // frame after which the screen is compared, and its golden picture
  const std::vector<std::pair<int, std::string>> shots = {
      {8, "fx_fade_in"},   {32, "fx_walk_in"},  {55, "fx_colour_cast"}, {62, "fx_flash"},  {84, "fx_shake"},
      {105, "fx_wave"},    {125, "fx_snow"},    {150, "fx_iris"},       {175, "fx_kuro"},  {190, "fx_rule"},
      {216, "fx_movie"},   {250, "fx_end"}};
  int frame = 0;
  for (const auto& [at, name] : shots) {
    while (frame < at) {
      game->StepFrame(50);
      ++frame;
    }
    EXPECT_TRUE(MatchesGolden(name)) << "frame " << at;
  }
  // Every picture of the scene loaded: no error box.
  for (const auto& box : platform.Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Saving anywhere the player may, then loading in a fresh process, gives back the game that was
// saved. The whole demo is played once without a stop; at frames spread over it the game is
// saved as the F6 key saves it. Each of those slots is then loaded from the title of a new
// process, and the first frame it presents and a save taken right after it are compared with the
// uninterrupted run one frame after the save point: the picture, every variable, both
// interpreters, the layers, the music and the text must agree.
//
// Random weather (snow, rain, sparkles...) keeps its flakes in the effect, not in the layer's
// record a slot holds, so where it falls only the message window's inside is compared.
//
// The player's message speed is the fastest, so that a restored message, which is typed again
// from its start, is whole in the first frame as it was before the save.
//
// The CI form samples a few points of every screen; ORVALLE_SAVEPROP_FULL=1 takes every candidate
// frame (ORVALLE_SAVEPROP_STEP frames apart, default 7): tools/setup/save-property runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/CBattleMode.h"
#include "game/CBreedingMode.h"
#include "platform/Geometry.h"
#include "tests/support/DemoInput.h"
#include "tests/support/Replay.h"

namespace {

// Where the parts of a slot file lie.
constexpr std::size_t kSlotBytes = 84160;
constexpr std::size_t kStatusAt = 96;  // GAMESTATUS, after the file's header and INFO chunks
constexpr std::size_t kSaveTimeAt = kStatusAt + 32, kSaveTimeBytes = 32;
constexpr std::size_t kResumeModeAt = kStatusAt + 64;
constexpr std::size_t kThumbnailAt = kStatusAt + 2432, kThumbnailBytes = 52832;
constexpr std::size_t kVariablesAt = kThumbnailAt + kThumbnailBytes + 32;
constexpr std::size_t kLayersAt = kVariablesAt + 4096 + 32, kLayerBytes = 1024;
// The title takes a load from this frame on.
constexpr long long kTitleFrame = 95;

struct SEvent {
  long long frame;
  int x, y;
  bool positioned;
};

// The frames that carry input, and where the pointer stands after each of them.
std::vector<SEvent> ParseInput(const std::string& input) {
  std::vector<SEvent> events;
  std::istringstream in(input);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    SEvent e{};
    std::string kind;
    fields >> e.frame >> kind;
    e.positioned = (kind == "move" || kind == "click") && static_cast<bool>(fields >> e.x >> e.y);
    events.push_back(e);
  }
  return events;
}

int ReadInt(const std::string& bytes, std::size_t at) {
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                          static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}

// What differs between two slots, leaving out what may: the time of the save, the thumbnail (the
// pictures are compared whole instead) and the system variables 200..299, which belong to the
// system file and are not taken from a slot.
std::string SlotDifferences(const std::string& want, const std::string& got) {
  if (want.size() != kSlotBytes || got.size() != kSlotBytes) return "slot sizes " + std::to_string(want.size()) + ", " + std::to_string(got.size());
  std::ostringstream out;
  int reported = 0;
  for (std::size_t at = 0; at < kSlotBytes && reported < 8; ++at) {
    if (want[at] == got[at]) continue;
    if (at >= kSaveTimeAt && at < kSaveTimeAt + kSaveTimeBytes) continue;
    if (at >= kThumbnailAt && at < kThumbnailAt + kThumbnailBytes) continue;
    if (at >= kVariablesAt && at < kVariablesAt + 4000) {
      const int var = static_cast<int>((at - kVariablesAt) / 4);
      if (var >= 200 && var < 300) continue;
      const std::size_t base = kVariablesAt + 4 * static_cast<std::size_t>(var);
      out << "variable " << var << ": " << ReadInt(want, base) << " -> " << ReadInt(got, base) << "; ";
      at = base + 3;
    } else {
      out << "byte " << at << ": " << int(static_cast<unsigned char>(want[at])) << " -> "
          << int(static_cast<unsigned char>(got[at])) << "; ";
    }
    ++reported;
  }
  return out.str();
}

struct SBox {
  int x, y, w, h;
  bool Holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A number of the demo's layout file for the choices.
int ChoiceLayout(const std::string& key) {
  std::ifstream in(std::string(ORVALLE_DEMO_DATA) + "/init/SelectMessage.xtx");
  std::string name;
  int value = 0;
  while (in >> name >> value)
    if (name == key) return value;
  ADD_FAILURE() << "no " << key << " in the choices' layout";
  return 0;
}

// What no save keeps and a loaded screen starts afresh: the phase of the blinking wait cursor and
// of the choices' highlight bar, the pulse of the button or slot under the pointer, and on the
// breeding screen how long the pointer has rested on a slot (its description and the companion's
// marks follow that).
std::vector<SBox> UnkeptAnimations(int mode, int x, int y) {
  std::vector<SBox> boxes;
  if (mode == 10) boxes.push_back({714, 536, 55, 53});
  if (mode == 9) {
    // The bar lies on the answer under the pointer, or else on the first.
    const int left = ChoiceLayout("messagePrintX") + ChoiceLayout("cursorDeltaX");
    const int top = ChoiceLayout("messagePrintY") + ChoiceLayout("cursorDeltaY");
    const int step = ChoiceLayout("messageNextY"), w = ChoiceLayout("cursorSizeX"), h = ChoiceLayout("cursorSizeY");
    SBox bar{left, top, w, h};
    for (int answer = 0; answer < 4; ++answer)
      if (const SBox row{left, top + answer * step, w, h}; row.Holds(x, y)) bar = row;
    boxes.push_back(bar);
  }
  if (mode == 50) {
    if (const int button = CBattleMode::ButtonAt(x, y); button >= 0)
      boxes.push_back({53 + 200 * (button % 4), 396 + 59 * (button / 4), 120, 56});
  }
  if (mode == 51) {
    if (const int slot = CBreedingMode::SlotAt(x, y); slot >= 0) {
      const SRect r = CBreedingMode::SlotButton(slot);
      boxes.push_back({r.x, r.y, r.w, r.h});
      boxes.push_back({26, 135, 544, 108});   // the description
      boxes.push_back({512, 137, 173, 115});  // the marks
    }
  }
  return boxes;
}

// Whether a layer of the slot runs a kind whose particles, bands or noise are random and live in
// the effect itself, not in the layer's record: after a load that weather goes on with new flakes.
bool HasRandomWeather(const std::string& slot) {
  for (std::size_t layer = 0; layer < 16; ++layer) {
    const std::size_t at = kLayersAt + layer * kLayerBytes;
    if (slot.size() < at + kLayerBytes || ReadInt(slot, at) == 0) continue;
    switch (ReadInt(slot, at + 8)) {
      case 12: case 13: case 14: case 15: case 24: case 29: case 42: case 51: return true;
      default: break;
    }
  }
  return false;
}

// Pixels that differ between two screenshots outside the boxes, with where they lie.
std::string PictureDifferences(const std::string& a, const std::string& b, const std::vector<SBox>& skip) {
  std::vector<std::uint32_t> pa, pb;
  std::vector<std::uint8_t> alpha;
  int wa = 0, ha = 0, wb = 0, hb = 0;
  if (!CPngFile::Read(a, pa, alpha, wa, ha) || !CPngFile::Read(b, pb, alpha, wb, hb)) return "a screenshot is missing";
  if (wa != wb || ha != hb) return "screenshot sizes differ";
  long long differing = 0;
  int minX = wa, minY = ha, maxX = -1, maxY = -1;
  for (int y = 0; y < ha; ++y)
    for (int x = 0; x < wa; ++x) {
      if (pa[static_cast<std::size_t>(y) * wa + x] == pb[static_cast<std::size_t>(y) * wa + x]) continue;
      bool skipped = false;
      for (const SBox& box : skip) skipped = skipped || box.Holds(x, y);
      if (skipped) continue;
      ++differing;
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
  if (differing == 0) return {};
  return std::to_string(differing) + " pixels in (" + std::to_string(minX) + ", " + std::to_string(minY) + ") - (" +
         std::to_string(maxX) + ", " + std::to_string(maxY) + ")";
}

const char* ScreenName(int mode) {
  switch (mode) {
    case 9: return "choice";
    case 10: return "story";
    case 22: return "town map";
    case 50: return "battle";
    case 51: return "breeding";
    default: return "other";
  }
}

class SaveProperty : public ::testing::Test {
 protected:
  static bool Full() {
    const char* full = std::getenv("ORVALLE_SAVEPROP_FULL");
    return full && *full == '1';
  }
  static long long Step() {
    const char* step = std::getenv("ORVALLE_SAVEPROP_STEP");
    return step && std::atoll(step) > 0 ? std::atoll(step) : 7;
  }

  void SetUp() override {
    input_ = demo_input::WholeDemo();
    events_ = ParseInput(input_);
  }

  // A replay that starts with the player's settings of this test.
  static void UseSettings(Replay& replay) {
    const std::string make = std::string(ORVALLE_SYSFILE_TOOL) + " make " + replay.SaveDir() + "/sysfile.sav message-speed=4 > /dev/null";
    std::filesystem::create_directories(replay.SaveDir());
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
  }

  bool HasInputAt(long long frame) const {
    for (const SEvent& e : events_)
      if (e.frame == frame) return true;
    return false;
  }
  // Where the pointer stands once the input of the frame is in; false before the first move.
  bool PointerAt(long long frame, int& x, int& y) const {
    bool found = false;
    for (const SEvent& e : events_)
      if (e.positioned && e.frame <= frame) x = e.x, y = e.y, found = true;
    return found;
  }

  // The points to try: frames whose next frame takes no input, so that the uninterrupted run and
  // the loaded game see the same frame after the save.
  std::vector<long long> Candidates(long long step) const {
    std::vector<long long> frames;
    for (long long f = 25; f + 2 < demo_input::kWholeDemoEnd; f += step)
      if (!HasInputAt(f + 1)) frames.push_back(f);
    return frames;
  }

  std::string input_;
  std::vector<SEvent> events_;
};

struct SPointResult {
  long long frame;
  int mode;  // the slot's resume mode; -1 when saving was refused there
  bool weather;
};

TEST_F(SaveProperty, EverySavedMomentLoadsBackAsItWas) {
  // Saving at a point must not change the game: the trace with every save equals one without.
  const std::vector<long long> candidates = Candidates(Full() ? Step() : 20);
  ASSERT_FALSE(candidates.empty());

  // Phase one: where may the player save, and on which screen is it?
  std::vector<SPointResult> saved;
  std::string plainTrace;
  {
    Replay plain;
    UseSettings(plain);
    plain.Arg("--new-game").Arg("--trace").Input(input_).Frames(demo_input::kWholeDemoEnd);
    SReplayResult r = plain.Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    plainTrace = r.stdoutText;
  }
  for (std::size_t first = 0; first < candidates.size(); first += 110) {
    Replay survey;
    UseSettings(survey);
    survey.Arg("--new-game").Arg("--trace").Input(input_).Frames(demo_input::kWholeDemoEnd);
    const std::size_t last = std::min(candidates.size(), first + 110);
    for (std::size_t i = first; i < last; ++i)
      survey.Arg("--quick-save").Arg(std::to_string(candidates[i]) + ":" + std::to_string(1 + i - first));
    SReplayResult r = survey.Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stdoutText, plainTrace) << "saving changed the game";
    for (std::size_t i = first; i < last; ++i) {
      const std::string slot = survey.Dir().Read("sav/data" + std::to_string(1 + i - first) + ".sav");
      saved.push_back({candidates[i], slot.size() == kSlotBytes ? ReadInt(slot, kResumeModeAt) : -1, HasRandomWeather(slot)});
    }
  }

  // The points to load: all of them in the full form, else the first two of every screen and the
  // first under random weather.
  std::vector<SPointResult> points;
  std::map<int, int> perScreen;
  int weather = 0;
  for (const SPointResult& p : saved) {
    if (p.mode < 0) continue;
    if (Full() || perScreen[p.mode] < 2 || (p.weather && weather == 0)) points.push_back(p);
    ++perScreen[p.mode];
    weather += p.weather;
  }
  EXPECT_GT(weather, 0) << "no save point under rain or snow";
  {
    std::string summary = std::to_string(points.size()) + " of " + std::to_string(saved.size()) + " points loaded;";
    int refused = 0;
    for (const SPointResult& p : saved) refused += p.mode < 0;
    for (const auto& [mode, count] : perScreen) summary += " " + std::string(ScreenName(mode)) + " " + std::to_string(count) + ",";
    std::printf("save points: %s refused %d, under weather %d\n", summary.c_str(), refused, weather);
  }
  for (int mode : {10, 9, 22, 51, 50}) {
    EXPECT_GT(perScreen[mode], 0) << "no save point on the " << ScreenName(mode) << " screen";
  }
  if (Full()) {
    EXPECT_GE(points.size(), 40u);
  }

  // Phase two, in batches: the uninterrupted run saves at each point and one frame later, and
  // shows that later frame.
  for (std::size_t first = 0; first < points.size(); first += 55) {
    const std::size_t last = std::min(points.size(), first + 55);
    Replay run;
    UseSettings(run);
    run.Arg("--new-game").Input(input_).Frames(demo_input::kWholeDemoEnd);
    for (std::size_t i = first; i < last; ++i) {
      const long long f = points[i].frame;
      const int n = static_cast<int>(i - first);
      run.Arg("--quick-save").Arg(std::to_string(f) + ":" + std::to_string(1 + 2 * n));
      run.Arg("--quick-save").Arg(std::to_string(f + 1) + ":" + std::to_string(2 + 2 * n));
      run.Shot(f + 1, "after" + std::to_string(n));
    }
    SReplayResult r = run.Run();
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    for (std::size_t i = first; i < last; ++i) {
      const long long f = points[i].frame;
      const int n = static_cast<int>(i - first);
      SCOPED_TRACE("saved at frame " + std::to_string(f) + " on the " + ScreenName(points[i].mode) + " screen");
      const std::string savedSlot = run.Dir().Read("sav/data" + std::to_string(1 + 2 * n) + ".sav");
      const std::string nextSlot = run.Dir().Read("sav/data" + std::to_string(2 + 2 * n) + ".sav");
      ASSERT_EQ(savedSlot.size(), kSlotBytes);

      // A new process: the title, the slot loaded, the pointer where the player's hand was.
      Replay loaded;
      loaded.Dir().Write("sav/data1.sav", savedSlot);
      loaded.Dir().Write("sav/sysfile.sav", run.Dir().Read("sav/sysfile.sav"));
      int x = -1, y = -1;
      if (PointerAt(f + 1, x, y)) loaded.Input(std::to_string(kTitleFrame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n");
      loaded.Arg("--quick-load").Arg(std::to_string(kTitleFrame) + ":1")
          .Arg("--quick-save").Arg(std::to_string(kTitleFrame + 1) + ":2")
          .Shot(kTitleFrame + 1, "first")
          .Frames(kTitleFrame + 2);
      SReplayResult l = loaded.Run();
      ASSERT_EQ(l.exitCode, 0) << l.stderrText;
      EXPECT_EQ(l.stderrText.find("cannot load"), std::string::npos) << l.stderrText;

      const std::string loadedNext = loaded.Dir().Read("sav/data2.sav");
      EXPECT_EQ(loadedNext.empty(), nextSlot.empty()) << "saving one frame after the load was "
                                                      << (loadedNext.empty() ? "refused" : "allowed") << ", but not so without the load";
      if (!loadedNext.empty() && !nextSlot.empty()) {
        EXPECT_EQ(SlotDifferences(nextSlot, loadedNext), "");
      }
      std::vector<SBox> skip = UnkeptAnimations(points[i].mode, x, y);
      if (HasRandomWeather(savedSlot)) {
        // Only the message window's inside is compared, clear of its rounded rim: the weather
        // falls behind it.
        const SBox inside{28, 438, 744, 150};
        skip.push_back({0, 0, kScreenWidth, inside.y});
        skip.push_back({0, inside.y, inside.x, kScreenHeight - inside.y});
        skip.push_back({inside.x + inside.w, inside.y, kScreenWidth - inside.x - inside.w, kScreenHeight - inside.y});
        skip.push_back({0, inside.y + inside.h, kScreenWidth, kScreenHeight - inside.y - inside.h});
      }
      EXPECT_EQ(PictureDifferences(run.ShotPath("after" + std::to_string(n)), loaded.ShotPath("first"), skip), "");
    }
  }
}

}  // namespace

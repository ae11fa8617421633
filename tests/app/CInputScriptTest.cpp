/*
 * Tests CInputScript, which turns a text list of per-frame input events into the window messages
 * for each frame, and CInputRecorder, which writes live messages in a form CInputScript reads
 * back. The cases cover the button state carried in wParam, error texts that name the line, the
 * pad's translation into keys with auto-repeat timed on 50 ms frames, round trips of key names,
 * and a recording replaying to the same messages.
 */
#include "app/CInputScript.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/TempDir.h"

namespace {

TEST(InputScript, EventsBecomeMessagesCarryingTheButtonState) {
  CInputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("# comment\n"
                      "3 move 10 20\n"
                      "3 down left\n"
                      "4 move 30 40   # dragging\n"
                      "5 up left 31 41\n"
                      "6 click 7 8 right\n"
                      "7 wheel -120\n"
                      "8 key enter\n"
                      "9 keydown shift repeat\n",
                      error))
      << error;
  // Frame 3 has a move and then a press. The press carries MK_LBUTTON because the button is down
  // once it is handled.
  auto m3 = s.MessagesFor(3);
  ASSERT_EQ(m3.size(), 2u);
  EXPECT_EQ(m3[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(m3[0].lParam, MakeLParam(10, 20));
  EXPECT_EQ(m3[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(m3[1].wParam, MK_LBUTTON);
  auto m4 = s.MessagesFor(4);
  ASSERT_EQ(m4.size(), 1u);
  EXPECT_EQ(m4[0].wParam, MK_LBUTTON);  // still held while moving
  auto m5 = s.MessagesFor(5);
  ASSERT_EQ(m5.size(), 2u);  // the move to 31,41 comes first
  EXPECT_EQ(m5[1].message, WM_LBUTTONUP);
  // After the release no button is held, so wParam is 0.
  EXPECT_EQ(m5[1].wParam, 0u);
  auto m6 = s.MessagesFor(6);
  // A click becomes three messages: the move to 7,8, the press and the release.
  ASSERT_EQ(m6.size(), 3u);
  EXPECT_EQ(m6[1].message, WM_RBUTTONDOWN);
  EXPECT_EQ(m6[2].message, WM_RBUTTONUP);
  auto m7 = s.MessagesFor(7);
  ASSERT_EQ(m7.size(), 1u);
  // The wheel amount is stored signed in the high word of wParam.
  EXPECT_EQ(HighWordSigned(m7[0].wParam), -120);
  auto m8 = s.MessagesFor(8);
  // A key event becomes a key-down followed by a key-up.
  ASSERT_EQ(m8.size(), 2u);
  EXPECT_EQ(m8[0].wParam, static_cast<WPARAM>(VK_RETURN));
  EXPECT_EQ(m8[1].message, WM_KEYUP);
  auto m9 = s.MessagesFor(9);
  ASSERT_EQ(m9.size(), 1u);
  // "repeat" sets bit 30 of lParam, the previous-key-state bit of WM_KEYDOWN.
  EXPECT_NE(m9[0].lParam & 0x40000000, 0);
  // A frame with no events gives an empty list, and LastFrame is the highest frame named, 9.
  EXPECT_TRUE(s.MessagesFor(10).empty());
  EXPECT_EQ(s.LastFrame(), 9);
}

TEST(InputScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1 move 10", "line 1: move needs x and y"},
      {"\n0 key a", "line 2: frames count from 1"},
      {"2 key nosuchkey", "line 1: unknown key nosuchkey"},
      {"2 down thumb", "line 1: unknown button thumb (left, right, middle)"},
      {"2 dance", "line 1: unknown event dance"},
      {"x key a", "line 1: expected a frame number"},
      {"2 key a b", "line 1: unexpected b"},
      {"2 pad", "line 1: pad needs a button"},
      {"2 paddown trigger", "line 1: unknown pad button trigger"},
      {"2 stick 100", "line 1: stick needs x and y"},
  };
  for (const auto& c : cases) {
    CInputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(InputScript, ThePadGoesThroughItsTranslationWithFiftyMillisecondsAFrame) {
  CInputScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("2 pad a\n3 paddown down\n20 padup down\n21 stick 0 -32000\n22 stick 0 0\n23 pad START\n", error))
      << error;
  // Reduces each message to (message, key) and writes 0 for a key-down with bit 30 set, so
  // auto-repeats are told apart from first presses.
  auto keys = [&](long long frame) {
    std::vector<std::pair<std::uint32_t, WPARAM>> out;
    for (const SWindowMessage& m : s.MessagesFor(frame))
      out.emplace_back(m.message == WM_KEYDOWN && (m.lParam & 0x40000000) ? 0u : m.message, m.wParam);
    return out;
  };
  using Keys = std::vector<std::pair<std::uint32_t, WPARAM>>;
  EXPECT_EQ(keys(1), Keys{});
  // "pad a" is a press and release within frame 2, arriving as Enter.
  EXPECT_EQ(keys(2), (Keys{{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
  EXPECT_EQ(keys(3), (Keys{{WM_KEYDOWN, VK_DOWN}}));
  // Held from frame 3 (150 ms): the first repeat 400 ms on, at frame 11, then every 120 ms
  // (the frames' 50 ms grid makes that every third frame).
  for (long long f = 4; f <= 10; ++f) EXPECT_EQ(keys(f), Keys{}) << f;
  EXPECT_EQ(keys(11), (Keys{{0u, VK_DOWN}}));
  EXPECT_EQ(keys(12), Keys{});
  EXPECT_EQ(keys(13), Keys{});
  EXPECT_EQ(keys(14), (Keys{{0u, VK_DOWN}}));
  // Frames 15 to 19 are read without checks. On the 120 ms rhythm, repeats fall at 17 and 20, so
  // frame 20 opens with one.
  for (long long f = 15; f <= 19; ++f) keys(f);
  EXPECT_EQ(keys(20), (Keys{{0u, VK_DOWN}, {WM_KEYUP, VK_DOWN}})) << "a repeat due is sent before the frame's events";
  // The stick pushed to y −32000 reads as Up; moving it back to 0 releases Up.
  EXPECT_EQ(keys(21), (Keys{{WM_KEYDOWN, VK_UP}}));
  EXPECT_EQ(keys(22), (Keys{{WM_KEYUP, VK_UP}}));
  // START arrives as the M key, and the pad accepts the button name in upper case as well as
  // lower.
  EXPECT_EQ(keys(23), (Keys{{WM_KEYDOWN, 'M'}, {WM_KEYUP, 'M'}}));
}

TEST(InputScript, KeyNames) {
  // Letters map to their upper-case codes, and a bare number is the code itself: 109 is
  // VK_SUBTRACT. Each code in the loop must come back unchanged through KeyName and then KeyCode.
  EXPECT_EQ(CInputScript::KeyCode("F12"), VK_F12);
  EXPECT_EQ(CInputScript::KeyCode("numpad4"), VK_NUMPAD4);
  EXPECT_EQ(CInputScript::KeyCode("z"), 'Z');
  EXPECT_EQ(CInputScript::KeyCode("109"), VK_SUBTRACT);
  EXPECT_EQ(CInputScript::KeyName(VK_PRIOR), "pageup");
  for (int vk : {VK_RETURN, VK_F5, VK_NUMPAD8, int{'Q'}, int{'7'}, VK_SUBTRACT, 0xC0})
    EXPECT_EQ(CInputScript::KeyCode(CInputScript::KeyName(vk)), vk) << vk;
}

TEST(InputScript, RecordingReplaysToTheSameMessages) {
  const std::vector<SWindowMessage> live = {
      {WM_MOUSEMOVE, 0, MakeLParam(5, 6)},
      {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 6)},
      {WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(-3, 700)},
      {WM_LBUTTONUP, 0, MakeLParam(-3, 700)},
      {WM_MOUSEWHEEL, static_cast<WPARAM>(0xFF88) << 16, 0},
      {WM_KEYDOWN, VK_CONTROL, 1},
      {WM_KEYDOWN, VK_CONTROL, 0x40000001},
      {WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u)},
  };
  TempDir dir;
  {
    CInputRecorder rec;
    ASSERT_TRUE(rec.Open(dir / "rec.txt"));
    // Every message is recorded at frame 4, so one MessagesFor call replays them all in order.
    for (const auto& m : live) rec.Record(4, m);
    rec.Record(4, SWindowMessage{WM_PAINT, 0, 0});  // not input: not recorded
  }
  // Leaving the block above destroys the recorder before Load reads its file.
  CInputScript s;
  std::string error;
  ASSERT_TRUE(s.Load(dir / "rec.txt", error)) << error;
  auto replay = s.MessagesFor(4);
  ASSERT_EQ(replay.size(), live.size());
  for (size_t i = 0; i < live.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replay[i].message, live[i].message);
    EXPECT_EQ(replay[i].wParam, live[i].wParam);
    // lParam is compared whole only for mouse moves and buttons. For the wheel and for keys the
    // replay does not have to reproduce it.
    if (live[i].message != WM_MOUSEWHEEL && live[i].message != WM_KEYDOWN && live[i].message != WM_KEYUP) {
      EXPECT_EQ(replay[i].lParam, live[i].lParam);
    }
    // For key-downs only the repeat bit has to survive the round trip.
    if (live[i].message == WM_KEYDOWN) {
      EXPECT_EQ(replay[i].lParam & 0x40000000, live[i].lParam & 0x40000000);
    }
  }
}

}  // namespace

// Text out on a running game: each message the story shows becomes one plain line (speaker, tab,
// text) in the stream; F8 copies the current one with a note; the copy-lines setting copies every
// one; speech reads the messages no voice reads, and each new message stops the one before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/CRegistry.h"
#include "config/CRunOptions.h"
#include "engine/CTextOut.h"
#include "platform/CInputState.h"
#include "platform/CSpeechOutput.h"
#include "platform/CTextCodec.h"
#include "save/CSettings.h"
#include "script/CScriptRunner.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/GameFixture.h"
#include "tools/vaw/CVoicePackWriter.h"

using namespace audiotest;

namespace {

// Speech as a list of what happened: "cancel", or "say " and the text.
class FakeSpeech : public CSpeechOutput {
 public:
  explicit FakeSpeech(std::vector<std::string>& log) : m_log(log) {}
  void Speak(const std::string& utf8) override { m_log.push_back("say " + utf8); }
  void Cancel() override { m_log.push_back("cancel"); }

 private:
  std::vector<std::string>& m_log;
};

class TextOutTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AudioOutput().Mixer().Reset();
    std::string pack, table, error;
    ASSERT_TRUE(CVoicePackWriter::Build({{"ak0001", Vaw('1', Sine(22050, 22050, 1, 300, 20000))}}, pack, table, error));
    data.Write("cdvaw/ak.vpk", pack);
    data.Write("cdvaw/ak.vtb", table);
    MakeGame();
    game->Settings().SetNames(SJ("山田"), SJ("花子"));
  }
  // The story's text command: the message number and its CR LF separated lines, as Shift-JIS.
  void Message(const char* utf8, int number = 1) {
    const std::string sjis = SjisFromUtf8(utf8);
    game->Runner().SystemCommand(static_cast<int>(script::kOpText), number, nullptr, sjis.c_str());
  }
  void Voice(const char* name) { Command(script::kSysVoice, {0}, name); }
  std::vector<std::string>& Speak() {
    game->TextOut().SetSpeech(std::make_unique<FakeSpeech>(spoken));
    return spoken;
  }

  std::vector<std::string> spoken;
};

TEST_F(TextOutTest, EveryShownMessageIsOneCleanLineInTheStream) {
  STextOutOptions options;
  options.streamPath = save / "text.txt";
  game->TextOut().Start(options);
  Message("アキ\r\n#赤おはよう#白、#名くん！\r\n今日はいい天気だね#心");
  Message("春の朝。……\r\n――風が吹いた。");
  Message("\r\n空行の前は誰も話さない");
  game->Runner().SetFastForward(true);
  Message("アキ\r\n早送りで飛ばされた");
  game->Runner().SetFastForward(false);
  Message("アキ\r\n一\r\n二\r\n三\r\n四は窓に出ない");
  EXPECT_EQ(save.Read("text.txt"),
            "アキ\tおはよう、花子くん！今日はいい天気だね♥\n"
            "春の朝。……\t――風が吹いた。\n"
            "\t空行の前は誰も話さない\n"
            "アキ\t一二三\n");
  EXPECT_EQ(game->TextOut().Current(), "アキ\t一二三");
}

TEST_F(TextOutTest, F8CopiesTheCurrentMessageWithANoteAndCopyLinesCopiesEveryOne) {
  std::vector<std::string> notes;
  game->TextOut().SetNoteSink([&](const std::string& n) { notes.push_back(n); });
  Key(VK_F8);
  EXPECT_EQ(platform.ClipboardText(), "") << "nothing shown yet, nothing copied";
  EXPECT_TRUE(notes.empty());

  Message("アキ\r\n#姓#名さん");
  EXPECT_EQ(platform.ClipboardText(), "") << "only on request";
  Key(VK_F8);
  EXPECT_EQ(platform.ClipboardText(), "アキ\t山田花子さん");
  EXPECT_EQ(notes, std::vector<std::string>{SJ("コピーしました")});

  game->TextOut().SetCopyEveryLine(true);
  Message("\r\n次の行");
  EXPECT_EQ(platform.ClipboardText(), "\t次の行");
  EXPECT_EQ(notes.size(), 1u) << "copying every line shows no note";
}

TEST_F(TextOutTest, SpeechReadsWhatNoVoiceReadsAndANewMessageStopsTheLast) {
  std::vector<std::string>& log = Speak();
  Message("アキ\r\nこんにちは#心");
  Voice("ak0001");
  Message("アキ\r\n声のある行");
  Message("\r\n地の文");
  game->Input().SetSkipping(true);
  Message("\r\nスキップ中");
  game->Input().SetSkipping(false);
  // With the voice level at 0 the voice does not play: speech reads the message.
  game->Settings().StoreVolume(EVolume::kVoice, 0);
  Voice("ak0001");
  Message("アキ\r\n音量ゼロ");
  game->Settings().StoreVolume(EVolume::kVoice, 60);
  // A voice given to the choices belongs to them.
  Voice("ak0001");
  const std::int32_t choice[] = {0, 0};
  game->Runner().SystemCommand(static_cast<int>(script::kOpChoices), 1, choice, nullptr);
  Message("アキ\r\n選んだあと");
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "say アキ、こんにちは",
                                           "cancel",  // voiced: silence, and the last speech stops
                                           "cancel", "say 地の文",
                                           "cancel",  // skipping
                                           "cancel", "say アキ、音量ゼロ",
                                           "cancel", "say アキ、選んだあと"}));
}

TEST_F(TextOutTest, TheCommandLineOrTheInstallationSettingsTurnItOn) {
  CRunOptions& run = CRunOptions::Get();
  const CRunOptions saved = run;
  CRegistry::Instance().Clear();
  EXPECT_FALSE(STextOutOptions::FromRun().copyEveryLine);
  EXPECT_FALSE(STextOutOptions::FromRun().speak);
  CRegistry::Instance().LoadText("copylines = 1\nspeak = 1\nspeechlanguage = en\n");
  STextOutOptions o = STextOutOptions::FromRun();
  EXPECT_TRUE(o.copyEveryLine);
  EXPECT_TRUE(o.speak);
  EXPECT_EQ(o.speechLanguage, "en");
  CRegistry::Instance().Clear();
  run.copyLines = run.speak = true;
  run.textOut = "-";
  o = STextOutOptions::FromRun();
  EXPECT_TRUE(o.copyEveryLine);
  EXPECT_TRUE(o.speak);
  EXPECT_EQ(o.streamPath, "-");
  EXPECT_EQ(o.speechLanguage, "ja");
  run = saved;
}

}  // namespace

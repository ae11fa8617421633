#pragma once
// A minimal data tree, a null platform and a system file, ready to build a CEngine in a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/ScriptCodes.h"
#include "tests/support/EngineServices.h"
#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CTextCodec.h"
#include "save/CSystemFile.h"
#include "tests/support/DemoTree.h"
#include "tests/support/TempDir.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    CDataPaths::SetDataRoot(data.path());
    CDataPaths::SetSaveRoot(save.path());
    // Variables 0..3 are the computed ones and the date; the game's own names follow.
    data.Write("kvrdir/var.txt", SjisFromUtf8("rnd week holiday date イージーモードフラグ 残り日数 残り日数表示 オプションオフ"));
    data.Write("kvrdir/command.txt", "battle 0 breed 0 printdate 0 selectplace 0");
    data.Write("kvrdir/function.txt", "calc 0 adjustdate 0");
    for (const char* name : {"systemse", "project", "scenevoice"}) data.Write(std::string("kvrdir/") + name + ".txt", "x");
    // The lists of name and title pairs, a row each.
    for (const char* name : {"bgmlist", "selist", "charaname"}) data.Write(std::string("kvrdir/") + name + ".txt", "x x");
    for (int g = 1; g <= 11; ++g) {
      char name[64];
      std::snprintf(name, sizeof name, "kvrdir/cglist%02d.txt", g);
      data.Write(name, "cg1 cg2 @cg3");
    }
    // A scene table of one empty group.
    data.Write("kvrdir/scene.dat", std::string("\x0c\0\0\0\x01\0\0\0\0\0\0\0", 12));
    data.Write("init/nothing.xtx", "fillColorR 10 fillColorG 20 fillColorB 30 nextMode 2");
    WriteScreenSettings(data);
    // The message window's settings and speaker colours.
    data.Write("init/PrintMessage.xtx", "noVoiceWait 20");
    data.Write("kvrdir/namecol.txt", "x 255 255 255");
    systemFile.MakeDefaults();
  }
  void TearDown() override {
    game.reset();
    InstallPlatform(nullptr);
    CDataPaths::SetDataRoot(".");
    CDataPaths::SetSaveRoot("sav");
  }
  CEngine& MakeGame() {
    game = std::make_unique<CEngine>(nullptr, nullptr, &systemFile, kScreenWidth, kScreenHeight, 32);
    return *game;
  }
  // Sends a window message to the engine as the window procedure would.
  void Send(std::uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0) {
    game->HandleWindowMessage(nullptr, message, wParam, lParam);
  }
  // A system command as a script issues it, dispatched through the command table.
  void Command(std::uint32_t code, std::vector<std::int32_t> words, const char* text = nullptr) {
    game->Runner().SystemCommand(static_cast<int>(code), static_cast<int>(words.size()), words.data(), text);
  }
  void Key(int vk) {
    Send(WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    Send(WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001u));
  }

  CNullPlatform platform;
  TempDir data, save;
  CSystemFile systemFile;
  std::unique_ptr<CEngine> game;
};

// Loads arbitrary bytes as a compiled script and runs it with a host that reads everything it
// is handed, so any read past the loaded words shows up under the sanitizers.
#include <cstdint>
#include <cstring>

#include "script/CScriptHost.h"
#include "platform/Endian.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"

namespace {

constexpr const char* kName = "spt\\fuzz.spt";

class CFuzzHost : public CScriptHost {
 public:
  CScriptVM* vm = nullptr;
  std::uint32_t sink = 0;

  int SystemCommand(int code, int count, const std::int32_t* words, const char* text) override {
    if (text) sink += static_cast<std::uint32_t>(std::strlen(text));
    const auto c = static_cast<std::uint32_t>(code);
    if (words && c != script::kSysLoadPicture)
      for (int i = 0; i < count; ++i) sink += static_cast<std::uint32_t>(words[i]);
    if (c == script::kOpChoices && words && vm)
      for (int i = 0; i < count; ++i)
        if (const char* t = vm->NameText(words[i])) sink += static_cast<std::uint32_t>(std::strlen(t));
    if (c == script::kOpLoadScript && vm) {
      vm->Load(kName);  // the same file: only rewinds
      vm->SetPosition(0);
    }
    return 0;
  }
  int GameCommand(int, int count, const std::int32_t* values) override {
    for (int i = 0; i < count; ++i) sink += static_cast<std::uint32_t>(values[i]);
    return 0;
  }
  int GameFunction(int n, int count, const std::int32_t* values) override { return GameCommand(n, count, values); }
  std::int32_t GetVar(int number) override { return number >= 0 && number < 1000 ? vars[number] : number & 0x7FFF; }
  std::int32_t EvalVar(int number) override { return GetVar(number); }
  void SetVar(int number, std::int32_t value) override {
    if (number >= 0 && number < 1000) vars[number] = value;
  }
  std::int32_t vars[1000] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzHost host;
  CScriptVM vm(&host, 4096);
  host.vm = &vm;
  // Loaded from memory as the file "spt\fuzz.spt": a load script of that name only rewinds.
  if (!vm.LoadFromMemory(kName, data, size)) return 0;
  for (int i = 0; i < 32; ++i) {
    int r = vm.Run(-1);
    if (r == script::kRunError || r == script::kRunEnd) break;
    if (r == script::kRunChoices) {
      int at = vm.FindCase(-1, 1 + i % 3);
      if (at >= 0) vm.SetPosition(at);
    } else if (r == script::kRunYield || r == script::kRunRestart || r == script::kRunEndGame) {
      vm.SetPosition(vm.GetPosition() + 3);
    }
  }
  const std::int32_t probe = size >= 4 ? ReadLE32s(data) : 0;
  vm.GotoLabel(probe & 0xFF);
  vm.FindMessage(probe & 0xFFF);
  vm.FindChoice(probe & 0xF);
  vm.FindCase(probe % 64, 1);
  if (const char* t = vm.MessageText(probe & 0xF)) host.sink += static_cast<std::uint32_t>(std::strlen(t));
  if (const char* t = vm.NameText(probe >> 4 & 0xF)) host.sink += static_cast<std::uint32_t>(std::strlen(t));
  return 0;
}

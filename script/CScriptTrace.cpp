#include "script/CScriptTrace.h"

#include <cstdio>

#include "platform/CTextCodec.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"

using namespace script;

namespace {

std::string Hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof(b), "0x%08X", v);
  return b;
}

std::string Word(const std::int32_t* words, int count, int i) {
  if (!words || i < 0 || i >= count) return "?";
  return std::to_string(words[i]);
}

std::string List(const std::int32_t* values, int count, int from = 0) {
  std::string s = "(";
  for (int i = from; values && i < count; ++i) {
    if (i > from) s += ", ";
    s += std::to_string(values[i]);
  }
  return s + ")";
}

std::string Call(const char* kind, int number, int count, const std::int32_t* values, const char* name) {
  std::string s = kind;
  s += ' ';
  s += name && *name ? Utf8FromSjis(name) : "#" + std::to_string(number);
  return s + List(values, count < 0 ? 0 : count);
}

}  // namespace

const char* CScriptTrace::CommandName(int code) {
  switch (static_cast<std::uint32_t>(code)) {
    case kOpText: return "message";
    case kOpText2: return "message2";
    case kOpText3: return "message3";
    case kOpWait: return "wait";
    case kOpOverlap: return "overlap";
    case kOpChoices: return "choices";
    case kSysMusic: return "bgm";
    case kSysVoice: return "voice";
    case kSysSound: return "se";
    case kSysCapture: return "capture";
    case kSysResetLayers: return "layers.reset";
    case kSysLayerEffect: return "layer.effect";
    case kSysLayerReset: return "layer.reset";
    case kSysLoadPicture: return "layer.load";
    case kSysLayerRect: return "layer.rect";
    case kSysHideWindow: return "window.hide";
    case kSysCgFlag: return "cg.seen";
    case kSysFlag: return "flag";
    case kSysSceneFlag: return "scene.seen";
    case kSysVoiceDone: return "voice.done";
    case kOpLoadScript: return "load";
    default: return nullptr;
  }
}

std::string CScriptTrace::Quote(const char* sjis) {
  if (!sjis) return "(null)";
  std::string utf8 = Utf8FromSjis(sjis);
  std::string s = "\"";
  for (unsigned char c : utf8) {
    if (c == '\r') s += "\\r";
    else if (c == '\n') s += "\\n";
    else if (c == '"') s += "\\\"";
    else if (c == '\\') s += "\\\\";
    else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof(b), "\\x%02X", c); s += b; }
    else s += static_cast<char>(c);
  }
  return s + "\"";
}

std::string CScriptTrace::SystemCommand(int code, int count, const std::int32_t* words, const char* text,
                                        const CScriptVM* vm) {
  const char* name = CommandName(code);
  const std::uint32_t c = static_cast<std::uint32_t>(code);
  std::string s = name ? name : "system " + Hex(c);
  switch (c) {
    case kOpText:
    case kOpText2:
    case kOpText3: return s + " #" + std::to_string(count) + " " + Quote(text);
    case kOpWait: return s + " " + Word(words, count, 0) + " frames";
    case kOpOverlap: return s + " kind " + Word(words, count, 0) + " time " + Word(words, count, 1);
    case kOpChoices: {
      s += " " + std::to_string(count) + ":";
      for (int i = 0; words && i < count; ++i) {
        const char* t = vm ? vm->NameText(words[i]) : nullptr;
        s += " " + (t ? Quote(t) : "@" + std::to_string(words[i]));
      }
      return s;
    }
    case kSysMusic: {
      const std::string mode = Word(words, count, 1);
      if (mode == "2") return s + " stop";
      return s + (mode == "1" ? " once " : mode == "0" ? " loop " : " mode " + mode + " ") + Word(words, count, 2);
    }
    case kSysVoice:
    case kOpLoadScript: return s + " " + Quote(text);
    case kSysLoadPicture: return s + " " + std::to_string(count) + " " + Quote(text);
    case kSysSound:
    case kSysLayerReset:
    case kSysFlag:
    case kSysSceneFlag: return s + " " + Word(words, count, 0);
    case kSysCgFlag: return s + " " + Word(words, count, 0) + " " + Word(words, count, 1);
    case kSysLayerEffect:
      return s + " layer " + Word(words, count, 0) + " kind " + Word(words, count, 1) + " " + List(words, count, 2);
    case kSysLayerRect:
      return s + " layer " + Word(words, count, 0) + " " + List(words, count > 5 ? 5 : count, 1) + " -> " +
             List(words, count, 5);
    case kSysCapture:
    case kSysResetLayers:
    case kSysHideWindow:
    case kSysVoiceDone: return s;
    default:
      if (text) return s + " " + Quote(text);
      return s + " " + List(words, count);
  }
}

std::string CScriptTrace::GameCommand(int number, int count, const std::int32_t* values, const char* name) {
  return Call("command", number, count, values, name);
}

std::string CScriptTrace::GameFunction(int number, int count, const std::int32_t* values, const char* name) {
  return Call("function", number, count, values, name);
}

std::string CScriptTrace::Result(int code) {
  switch (code) {
    case kRunError: return "-> error";
    case kRunEnd: return "-> end of script";
    case kRunText: return "-> wait for the message";
    case kRunWait: return "-> timed wait";
    case kRunOverlap: return "-> overlap";
    case kRunChoices: return "-> wait for a choice";
    case kRunGameCommand: return "-> game screen";
    case kRunLoadScript: return "-> script loaded";
    case kRunSegmentEnd: return "-> segment end";
    case kRunRestart: return "-> restart";
    case kRunYield: return "-> yield";
    case kRunEndGame: return "-> end game";
    default: return "-> " + Hex(static_cast<std::uint32_t>(code));
  }
}

/*
 * Test doubles for the script interpreter. CRecordingHost answers every host call by appending an
 * SCall to `calls`, serves variables from a 1000-entry array and logs each store. When `scenario`
 * is set, it reloads that interpreter on a load-script command. CScriptImage appends instructions
 * after a zeroed header, and Words() then lays out the tables and texts and fills in the header.
 * SptBytes turns words into file bytes by XOR with a mask, and Counted frames expression tokens as
 * operand words.
 */
#pragma once
// Shared pieces of the script tests: a host that records every call, and a builder that
// lays out script images word by word (header, code, tables, texts) like the compiler does.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/Endian.h"
#include "script/CScriptHost.h"
#include "script/CScriptVM.h"
#include "script/ScriptCodes.h"
#include "script/ScriptFormat.h"
#include "tests/support/TempDir.h"

class CRecordingHost : public CScriptHost {
 public:
  // Records one host call. `kind` names the method, and `text` is empty when no text was passed.
  struct SCall {
    std::string kind;  // "system", "command", "function"
    int code = 0, count = 0;
    std::vector<std::int32_t> words;
    std::string text;
  };

  int SystemCommand(int code, int count, const std::int32_t* words, const char* text) override {
    SCall c{"system", code, count, {}, text ? text : ""};
    // A load-picture call records exactly two words whatever its count. Other calls record `count`
    // words, capped at 64, so a count of 100 keeps 64.
    int n = code == static_cast<int>(script::kSysLoadPicture) ? 2 : count;
    // With null words nothing is copied, even if count is positive.
    if (words)
      for (int i = 0; i < n && i < 64; ++i) c.words.push_back(words[i]);
    calls.push_back(c);
    // Like the engine: a load-script command loads into the scenario interpreter at position 0.
    if (code == static_cast<int>(script::kOpLoadScript) && scenario) {
      // The text becomes the file name: "a01" loads spt\a01.spt, and the interpreter then restarts
      // at position 0.
      scenario->Load(("spt\\" + std::string(text) + ".spt").c_str());
      scenario->SetPosition(0);
    }
    return 0;
  }
  int GameCommand(int number, int count, const std::int32_t* values) override {
    // Copies `count` values, so `values` must hold at least that many.
    calls.push_back({"command", number, count, std::vector<std::int32_t>(values, values + count), ""});
    return 0;
  }
  int GameFunction(int number, int count, const std::int32_t* values) override {
    calls.push_back({"function", number, count, std::vector<std::int32_t>(values, values + count), ""});
    return 0;
  }
  std::int32_t GetVar(int number) override {
    ++gets;
    // Numbers 0..999 read the array. Above that, a set 0x8000 bit makes the low 15 bits an
    // immediate, so 0x8005 gives 5. Anything else reads as 0.
    if (number >= 0 && number < 1000) return vars[number];
    if (number & 0x8000) return number & 0x7FFF;
    return 0;
  }
  std::int32_t EvalVar(int number) override {
    ++evals;
    // A number that is not `computed` falls through to GetVar, so that call raises both `evals`
    // and `gets`.
    if (number == computed) return 4321;  // stands in for "rnd"
    return GetVar(number);
  }
  void SetVar(int number, std::int32_t value) override {
    // Stores outside 0..999 leave the array untouched but are still logged in `stores`.
    if (number >= 0 && number < 1000) vars[number] = value;
    stores.push_back({number, value});
  }

  std::int32_t vars[1000] = {};
  // The variable EvalVar answers with 4321. At the default -1, no number in 0..999 matches.
  int computed = -1;
  int gets = 0, evals = 0;
  std::vector<std::pair<int, std::int32_t>> stores;
  std::vector<SCall> calls;
  CScriptVM* scenario = nullptr;
};

// Builds an unscrambled script image.
class CScriptImage {
 public:
  // The header words are reserved as zeros, so the first instruction starts at kHeaderWords;
  // Words() fills them in later.
  CScriptImage() { m_code.assign(script::kHeaderWords, 0); }

  int Here() const { return static_cast<int>(m_code.size()); }
  // Writes the word count (3 + operands), class, op, then the operands, and returns the start
  // position. For example, Instr(c, o, {7, 8}) appends 5, c, o, 7, 8.
  int Instr(std::uint32_t cls, std::uint32_t op, std::vector<std::uint32_t> operands = {}) {
    int at = Here();
    m_code.push_back(static_cast<std::uint32_t>(3 + operands.size()));
    m_code.push_back(cls);
    m_code.push_back(op);
    m_code.insert(m_code.end(), operands.begin(), operands.end());
    return at;
  }
  int Control(std::uint32_t op, std::vector<std::uint32_t> operands = {}) {
    return Instr(script::kClassControl, op, std::move(operands));
  }
  // The single operand 0 is a placeholder that Close patches.
  int Open() { return Control(script::kOpBlockOpen, {0}); }
  void Close(int open) {
    Control(script::kOpBlockClose);
    // The open's operand becomes the distance from the open to just past the close. With an open
    // at 20 and a close at 30..32, Here() is 33, giving 13.
    m_code[open + 3] = static_cast<std::uint32_t>(Here() - open);
  }
  // Marker instruction whose host call shows that it ran: se N.
  int Mark(int n) { return Instr(script::kClassSystem, script::kSysSound, {static_cast<std::uint32_t>(n)}); }
  // The operands are the text's index in the message table and the caller's number.
  int Message(const std::string& text, int number) {
    m_messages.push_back(text);
    return Instr(script::kClassMessage, script::kOpText,
                 {static_cast<std::uint32_t>(m_messages.size() - 1), static_cast<std::uint32_t>(number)});
  }
  // Name and Label emit no code; they return the new table index for use as an operand.
  int Name(const std::string& text) {
    m_names.push_back(text);
    return static_cast<int>(m_names.size() - 1);
  }
  int Label(int position) {
    m_labels.push_back(position);
    return static_cast<int>(m_labels.size() - 1);
  }
  void SetFirstScene(int label) { m_firstScene = label; }
  // Lets a test patch an emitted word, such as an operand, after the fact.
  std::uint32_t& operator[](int i) { return m_code[i]; }

  // Layout: code, one zero word, then the message, name and label tables, then the texts. Table
  // entries are word offsets into this same image.
  std::vector<std::uint32_t> Words() const {
    std::vector<std::uint32_t> w = m_code;
    w.push_back(0);
    const auto mBase = static_cast<std::uint32_t>(w.size());
    w.resize(w.size() + m_messages.size());
    const auto nBase = static_cast<std::uint32_t>(w.size());
    w.resize(w.size() + m_names.size());
    const auto lBase = static_cast<std::uint32_t>(w.size());
    for (int p : m_labels) w.push_back(static_cast<std::uint32_t>(p));
    auto text = [&w](const std::string& s) {
      auto at = static_cast<std::uint32_t>(w.size());
      std::string b = s;
      b.push_back('\0');
      while (b.size() % 4) b.push_back('\0');
      for (std::size_t i = 0; i < b.size(); i += 4) w.push_back(ReadLE32(reinterpret_cast<const std::uint8_t*>(b.data()) + i));
      return at;
    };
    // The tables were sized beforehand, so their slots stay at fixed indices while text() appends
    // the strings.
    for (std::size_t i = 0; i < m_messages.size(); ++i) w[mBase + i] = text(m_messages[i]);
    for (std::size_t i = 0; i < m_names.size(); ++i) w[nBase + i] = text(m_names[i]);
    // Header: word 0 is the header length and word 1 the class. Words 4..9 hold the count and base
    // of the messages, names and labels, and word 10 is the first scene's label. Words 2 and 3
    // stay 0.
    w[0] = script::kHeaderWords;
    w[1] = script::kClassHeader;
    w[4] = static_cast<std::uint32_t>(m_messages.size());
    w[5] = mBase;
    w[6] = static_cast<std::uint32_t>(m_names.size());
    w[7] = nBase;
    w[8] = static_cast<std::uint32_t>(m_labels.size());
    w[9] = lBase;
    w[10] = static_cast<std::uint32_t>(m_firstScene);
    return w;
  }

 private:
  std::vector<std::uint32_t> m_code;
  std::vector<std::string> m_messages, m_names;
  std::vector<int> m_labels;
  int m_firstScene = 0;
};

// The bytes of an spt file holding these words.
inline std::string SptBytes(const std::vector<std::uint32_t>& words, std::uint32_t mask = script::kScriptScrambleMask) {
  std::string bytes;
  // Each word is XORed with the mask and written little-endian. A mask of 0 writes the words as
  // they are.
  for (std::uint32_t w : words) AppendLE32(bytes, w ^ mask);
  return bytes;
}

// Counted-expression operand words.
inline std::vector<std::uint32_t> Counted(std::vector<std::uint32_t> tokens) {
  // Counted({a, b}) gives {kTokHeader, 2, a, b}.
  std::vector<std::uint32_t> w = {script::kTokHeader, static_cast<std::uint32_t>(tokens.size())};
  w.insert(w.end(), tokens.begin(), tokens.end());
  return w;
}

/*
 * Checks the message catalogue and how the language is chosen. It covers parsing a language name
 * or locale string, picking the language from the POSIX locale variables, and that every message
 * exists in both languages with matching %s placeholders. It also checks that FormatMessage
 * inserts values literally. The chosen language is global, so tests that change it hold a
 * LanguageGuard that sets Japanese back when they end.
 */
#include "platform/CMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/CTextCodec.h"

namespace {

// Counts non-overlapping "%s"; each search resumes two characters past the previous hit, so "%s%s"
// counts 2.
int Placeholders(const std::string& text) {
  int count = 0;
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2)) ++count;
  return count;
}

// The destructor runs even when an assertion fails, so English is never left set for later tests.
struct LanguageGuard {
  ~LanguageGuard() { SetLanguage(ELanguage::kJapanese); }
};

TEST(Messages, LanguageNamesAndLocales) {
  struct SCase {
    const char* name;
    bool known;
    ELanguage language;
  };
  // As the cases show, a territory, codeset or modifier may follow ja or en, while "jam", "C", the
  // empty name and other languages are refused.
  const SCase cases[] = {
      {"ja", true, ELanguage::kJapanese},       {"ja_JP.UTF-8", true, ELanguage::kJapanese},
      {"ja_JP.eucJP", true, ELanguage::kJapanese}, {"en", true, ELanguage::kEnglish},
      {"en_GB.UTF-8", true, ELanguage::kEnglish},  {"en@quot", true, ELanguage::kEnglish},
      {"jam", false, ELanguage::kEnglish},       {"C", false, ELanguage::kEnglish},
      {"", false, ELanguage::kEnglish},          {"de_DE", false, ELanguage::kEnglish},
  };
  for (const SCase& c : cases) {
    // The output is checked only when the name is accepted, so whatever a refused name leaves in
    // it is not asserted.
    ELanguage language = ELanguage::kEnglish;
    EXPECT_EQ(ParseLanguage(c.name, language), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(language, c.language) << c.name;
    }
  }
}

TEST(Messages, TheFirstLocaleVariableThatIsSetDecides) {
  struct SCase {
    const char *all, *messages, *lang;
    ELanguage expected;
  };
  // The variables are consulted in the order LC_ALL, LC_MESSAGES, LANG, and the first non-empty
  // one decides even when it names no known language ("C" gives English); with none set, the
  // result is English.
  const SCase cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", ELanguage::kJapanese},
      {nullptr, "en_US.UTF-8", "ja_JP.UTF-8", ELanguage::kEnglish},
      {"ja_JP.UTF-8", "en_US.UTF-8", nullptr, ELanguage::kJapanese},
      {"C", nullptr, "ja_JP.UTF-8", ELanguage::kEnglish},
      {"", nullptr, "ja_JP.UTF-8", ELanguage::kJapanese},  // an empty variable counts as unset
      {nullptr, nullptr, nullptr, ELanguage::kEnglish},
  };
  auto put = [](const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  };
  for (const SCase& c : cases) {
    put("LC_ALL", c.all);
    put("LC_MESSAGES", c.messages);
    put("LANG", c.lang);
    EXPECT_EQ(LanguageFromEnvironment(), c.expected) << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
  }
  // Leaves all three variables unset afterwards rather than restoring whatever they held before.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

TEST(Messages, EveryMessageExistsInBothLanguagesWithTheSameValues) {
  LanguageGuard guard;
  // kCount serves as the number of messages, so the ids are taken to run without gaps from 0.
  for (int i = 0; i < static_cast<int>(EMessage::kCount); ++i) {
    const auto id = static_cast<EMessage>(i);
    SetLanguage(ELanguage::kJapanese);
    const std::string japanese = MessageText(id);
    SetLanguage(ELanguage::kEnglish);
    const std::string english = MessageText(id);
    EXPECT_FALSE(japanese.empty()) << i;
    EXPECT_FALSE(english.empty()) << i;
    EXPECT_EQ(Placeholders(japanese), Placeholders(english)) << i;
    EXPECT_LE(Placeholders(english), 2) << i;
  }
}

TEST(Messages, ValuesAreInsertedInOrderAndNeverReadAsFormats) {
  LanguageGuard guard;
  SetLanguage(ELanguage::kEnglish);
  // The arguments contain %s and %n and come out verbatim, in order, showing they are copied in
  // and never passed to a printf-style formatter.
  EXPECT_EQ(FormatMessage(EMessage::kScriptCannotRun, "spt\\a%s.spt", "%s%n"),
            "spt\\a%s.spt cannot be run: the game's data seems damaged or incomplete.\n%s%n");
  SetLanguage(ELanguage::kJapanese);
  // Japanese text comes back as Shift JIS, so it is converted to UTF-8 before comparing with the
  // literal.
  EXPECT_EQ(Utf8FromSjis(FormatMessage(EMessage::kSaveFailed, "sav\\data3.sav")),
            "セーブデータ : sav\\data3.sav にセーブできませんでした");
}

}  // namespace

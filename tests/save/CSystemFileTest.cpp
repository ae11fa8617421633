/*
 * Checks the system file that keeps settings and read marks: its fixed byte layout, the save count
 * and round trip, and the defaults made when no file exists. It also covers the fallback copies in
 * the save folder and in the data's SAV folder, damaged files set aside with one warning, and the
 * bounds of the bit tables. The fixture installs a null platform with a fixed clock and points the
 * shared save root at a temporary folder; TearDown puts both back. Loading reports its problems
 * only into the CProblemList it is given.
 */
#include "save/CSystemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CDataPaths.h"
#include "platform/CNullPlatform.h"
#include "platform/CProblemList.h"
#include "platform/CTextCodec.h"
#include "platform/Endian.h"
#include "tests/support/TempDir.h"

namespace {

std::int32_t Le(const std::string& bytes, size_t at) { return ReadLE32s(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at); }

class SystemFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    platform.SetLocalTime(SLocalTime{2026, 12, 16, 3, 9, 30, 15, 250});
    CDataPaths::SetSaveRoot(save.path());
  }
  void TearDown() override {
    InstallPlatform(nullptr);
    CDataPaths::SetSaveRoot("sav");
  }
  // Saves a default file once, so the save count goes from 0 to 1, and returns the bytes written.
  std::string SavedBytes() {
    CSystemFile f;
    f.MakeDefaults();
    EXPECT_TRUE(f.Save());
    return save.Read("sysfile.sav");
  }
  // "caption: text" of every problem, in order.
  std::vector<std::string> Problems() const {
    std::vector<std::string> out;
    for (const auto& p : problems) out.push_back(Utf8FromSjis(p.caption) + ": " + Utf8FromSjis(p.text));
    return out;
  }
  // The platform only watches: the loader never shows a box itself.
  CNullPlatform platform;
  CProblemList problems;
  TempDir save;
};

TEST_F(SystemFileTest, DefaultFileHasTheFixedLayout) {
  std::string b = SavedBytes();
  ASSERT_EQ(b.size(), 54304u);
  // Sections follow with no gap: 64 + 2048 = 2112, and so on to 37888 + 16416 = 54304, the file
  // size. MES FLAG's 32800 is a 32-byte header plus 64 scripts × 4096 messages ÷ 8 bytes;
  // FILMFLAG's 16416 is 32 plus 128 × 1024 ÷ 8.
  struct Section {
    size_t offset;
    int size, id;
    const char* name;
  } sections[] = {{0, 64, 0, "FILE INFO      "},      {64, 2048, 1, "SYSTEM DATA    "},
                  {2112, 32800, 5, "MES FLAG       "}, {34912, 544, 6, "SYSTEMVAR      "},
                  {35456, 352, 7, "CGFLAG         "},  {35808, 2080, 8, "SCENEFLAG      "},
                  {37888, 16416, 9, "FILMFLAG       "}};
  for (const auto& s : sections) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(Le(b, s.offset), s.size);
    EXPECT_EQ(Le(b, s.offset + 4), s.id);
    EXPECT_EQ(Le(b, s.offset + 8), 0);
    EXPECT_EQ(Le(b, s.offset + 12), 0);
    EXPECT_EQ(std::memcmp(b.data() + s.offset + 16, s.name, 16), 0);
  }
  // 7 matches the number of sections listed.
  EXPECT_EQ(Le(b, 32), 7);
  const size_t sd = 64;
  // Save time, then the fixed fields; the save count went from 0 to 1.
  EXPECT_EQ(Le(b, sd + 32), 2026);
  // The save time is stored in SLocalTime's order, four bytes each from +32: +44 holds its fourth
  // value, 3, and +60 its eighth, 250.
  EXPECT_EQ(Le(b, sd + 44), 3);
  EXPECT_EQ(Le(b, sd + 60), 250);
  // +136 is the message speed, 2 by default, which is the byte the fallback cases patch.
  const std::pair<int, int> fields[] = {{72, 800}, {76, 600}, {80, 16}, {84, 0},   {88, 0},   {92, 1},
                                        {96, 30},  {100, 70}, {104, 60}, {108, 80}, {112, 30}, {116, 80},
                                        {120, 70}, {124, 80}, {128, 1},  {132, 1},  {136, 2},  {140, 0},
                                        {152, 0},  {160, 0},  {164, 0}};  // 160: no CD tracks here
  for (auto [off, value] : fields) EXPECT_EQ(Le(b, sd + off), value) << "offset " << off;
  EXPECT_EQ(std::string(b.data() + sd + 224), SjisFromUtf8("御影"));
  EXPECT_EQ(std::string(b.data() + sd + 240), SjisFromUtf8("晴"));
}

TEST_F(SystemFileTest, SavingTwiceCountsTwiceAndRoundTrips) {
  CSystemFile f;
  f.MakeDefaults();
  f.SetSystemVar(5, -42);
  f.SetWindowPos(120, 80);
  f.SetReadBit(3, 17);
  ASSERT_TRUE(f.Save());
  // The second save stamps the later clock, so the count becomes 2 and kSaveTime reads the new
  // year.
  platform.SetLocalTime(SLocalTime{2027, 1, 2, 6, 1, 2, 3, 4});
  ASSERT_TRUE(f.Save());
  CSystemFile g;
  ASSERT_TRUE(g.Load(problems));
  EXPECT_EQ(g.GetInt(CSystemFile::kSaveCount), 2);
  EXPECT_EQ(g.GetInt(CSystemFile::kSaveTime), 2027);
  EXPECT_EQ(g.GetSystemVar(5), -42);
  int x, y;
  g.GetWindowPos(x, y);
  EXPECT_EQ(x, 120);
  EXPECT_EQ(y, 80);
  EXPECT_TRUE(g.TestReadBit(3, 17));
  EXPECT_FALSE(g.TestReadBit(3, 16));
  EXPECT_TRUE(problems.IsEmpty());
  EXPECT_FALSE(save.Exists("sysfile.sav.tmp"));
}

TEST_F(SystemFileTest, MissingFileMakesDefaultsWithoutWriting) {
  // CD music is on at first only when the game has music tracks to play.
  const struct {
    const char* file;
    int cdMusic;
  } cases[] = {{nullptr, 0}, {"cdda/readme.txt", 0}, {"cdda/track01.ogg", 0}, {"CDDA/track02.ogg", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no cdda folder");
    TempDir data;
    if (c.file) data.Write(c.file, "x");
    CDataPaths::SetDataRoot(data.path());
    CSystemFile f;
    EXPECT_FALSE(f.Load(problems));
    EXPECT_TRUE(problems.IsEmpty());  // a first start is the caller's to announce
    EXPECT_EQ(f.GetInt(CSystemFile::kCdMusic), c.cdMusic);
    EXPECT_EQ(f.GetInt(CSystemFile::kMessageSpeed), 2);
    EXPECT_FALSE(save.Exists("sysfile.sav"));
  }
  CDataPaths::SetDataRoot(".");
}

TEST_F(SystemFileTest, FallbackCopyStandsInSilently) {
  std::string b = SavedBytes();
  std::remove((save / "sysfile.sav").c_str());
  // The patched message speed shows which copy was read.
  b[64 + 136] = 4;  // message speed
  save.Write("sysfile.org", b);
  CSystemFile f;
  EXPECT_TRUE(f.Load(problems));
  EXPECT_EQ(f.GetInt(CSystemFile::kMessageSpeed), 4);
  EXPECT_TRUE(problems.IsEmpty());
  ASSERT_TRUE(f.Save());
  EXPECT_TRUE(save.Exists("sysfile.sav"));
}

TEST_F(SystemFileTest, FallbackShippedWithTheDataIsUsedWhenTheSaveFolderHasNone) {
  std::string b = SavedBytes();
  std::remove((save / "sysfile.sav").c_str());
  b[64 + 136] = 1;
  TempDir data;
  data.Write("SAV/sysfile.org", b);
  CDataPaths::SetDataRoot(data.path());
  CSystemFile f;
  EXPECT_TRUE(f.Load(problems));
  EXPECT_EQ(f.GetInt(CSystemFile::kMessageSpeed), 1);
  EXPECT_TRUE(problems.IsEmpty());
  CDataPaths::SetDataRoot(".");
}

TEST_F(SystemFileTest, DamagedFilesFallBackAndAreKeptAside) {
  std::string good = SavedBytes();
  std::string badSize = good;
  // The size at 2112 is 32800, 0x8020; replacing its low byte gives 0x807F, 32895. The 40000-byte
  // copy ends inside FILMFLAG, which starts at 37888.
  badSize[2112] = 0x7F;  // MES FLAG claims a larger section than the layout
  std::string truncated = good.substr(0, 40000);
  for (const std::string& damaged : {badSize, truncated}) {
    problems.Clear();
    save.Write("sysfile.sav", damaged);
    std::remove((save / "sysfile.org").c_str());
    CSystemFile f;
    EXPECT_TRUE(f.Load(problems));
    EXPECT_TRUE(f.WasDamaged());
    EXPECT_EQ(f.GetInt(CSystemFile::kMessageSpeed), 2);  // defaults
    EXPECT_EQ(Problems(), std::vector<std::string>{"警告: システムファイル : sav\\sysfile.sav が壊れていたので初期設定で始めます"});
    // The damaged bytes are copied aside; the second load still finds the damaged sysfile.sav, so
    // it stays in place, and the org copy is used with its own warning.
    EXPECT_EQ(save.Read("sysfile.sav.damaged"), damaged);

    problems.Clear();
    std::string org = good;
    org[64 + 136] = 3;
    save.Write("sysfile.org", org);
    CSystemFile g;
    EXPECT_TRUE(g.Load(problems));
    EXPECT_TRUE(g.WasDamaged());
    EXPECT_EQ(g.GetInt(CSystemFile::kMessageSpeed), 3);
    EXPECT_EQ(Problems(),
              std::vector<std::string>{"警告: システムファイル : sav\\sysfile.sav が壊れていたので sav\\sysfile.org を使います"});
  }
  // Neither kind of damage opened a message box on the platform.
  EXPECT_TRUE(platform.Boxes().empty());
}

TEST_F(SystemFileTest, BitNumbering) {
  CSystemFile f;
  f.MakeDefaults();
  f.SetReadBit(2, 4096);  // out-of-range message counts as message 0
  EXPECT_TRUE(f.TestReadBit(2, 0));
  f.SetFilmBit(0, 1024);
  EXPECT_TRUE(f.TestFilmBit(0, 0));
  EXPECT_FALSE(f.TestFilmBit(1, 0));
  f.SetCgBit(17, 0);
  f.SetCgBit(16, 127);
  EXPECT_FALSE(f.TestCgBit(17, 0));
  EXPECT_TRUE(f.TestCgBit(16, 127));
  EXPECT_FALSE(f.TestCgBit(16, 126));
  // CG group 16 index 127 is int 67, bit 31 of CGFLAG.
  EXPECT_EQ(static_cast<std::uint32_t>(Le(std::string(reinterpret_cast<const char*>(f.Image()), 54304),
                                          35456 + 32 + 67 * 4)),
            0x80000000u);
  // Scene marks accept 511 but not 512.
  f.SetSceneMark(511);
  f.SetSceneMark(512);
  EXPECT_TRUE(f.TestSceneMark(511));
  EXPECT_FALSE(f.TestSceneMark(510));
  EXPECT_FALSE(f.TestSceneMark(512));
}

TEST_F(SystemFileTest, ScriptNumbersBeyondTheirSectionAreIgnored) {
  CSystemFile f;
  f.MakeDefaults();
  std::string before(reinterpret_cast<const char*>(f.Image()), 54304);
  // Script numbers outside 0..63 for read bits and 0..127 for film bits, including the largest int
  // and negatives, change no byte of the image and test false. The highest valid pair in each
  // table still works.
  f.SetReadBit(64, 5);
  f.SetReadBit(0x7FFFFFFF, 5);
  f.SetReadBit(-1, 5);
  f.SetFilmBit(128, 5);
  f.SetFilmBit(-7, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.Image()), 54304), before);
  EXPECT_FALSE(f.TestReadBit(64, 5));
  EXPECT_FALSE(f.TestFilmBit(128, 5));
  f.SetReadBit(63, 4095);
  EXPECT_TRUE(f.TestReadBit(63, 4095));
  f.SetFilmBit(127, 1023);
  EXPECT_TRUE(f.TestFilmBit(127, 1023));
}

TEST_F(SystemFileTest, NamesStayTerminated) {
  CSystemFile f;
  f.MakeDefaults();
  // Text longer than its field is cut to 15 bytes so the terminator fits, and setting the surname
  // leaves the given name as it was.
  f.SetText(CSystemFile::kSurname, "ABCDEFGHIJKLMNOPQRSTUV");
  EXPECT_STREQ(f.GetText(CSystemFile::kSurname), "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(f.GetText(CSystemFile::kGivenName), SjisFromUtf8("晴").c_str());
}

}  // namespace

/*
 * Checks how CDataPaths maps the game's backslash-separated relative names onto a data root and a
 * save root kept as global state. Lookups ignore case in every component, and names that climb out
 * of a root or are absolute are refused. Writes land only under the save root, and one file at a
 * time can be served from a memory buffer instead of the disk. SetUp points both roots at fresh
 * temporary folders, and TearDown ends memory serving and restores the defaults so the global
 * state does not reach later tests.
 */
#include "platform/CDataPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/CFileHandle.h"
#include "tests/support/TempDir.h"

namespace {

class DataPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files are written with mixed-case names, so the lowercase and uppercase requests in the
    // tests can only succeed through the case-insensitive match.
    data.Write("KvrDir/Var.TXT", "x");
    data.Write("dwq/bg/BG0101.dwq", "picture");
    CDataPaths::SetDataRoot(data.path());
    CDataPaths::SetSaveRoot(save.path());
  }
  void TearDown() override {
    // A test may leave a file being served; a null name with a null buffer and length 0 ends
    // serving, as the last test relies on.
    CDataPaths::ServeFromMemory(nullptr, nullptr, 0);
    CDataPaths::SetDataRoot(".");
    CDataPaths::SetSaveRoot("sav");
  }
  // Returns the bytes, or the marker "<missing>" when Open yields null, so a missing file and an
  // empty one (which reads as "") stay distinguishable.
  std::string ReadAll(const char* path) {
    CFileHandle f(CDataPaths::Open(path, "rb"));
    if (!f) return "<missing>";
    std::string s;
    int c;
    while ((c = std::fgetc(f.get())) != EOF) s += static_cast<char>(c);
    return s;
  }
  TempDir data, save;
};

TEST_F(DataPathsTest, MatchesEveryComponentWithoutCase) {
  EXPECT_EQ(ReadAll("kvrdir\\var.txt"), "x");
  EXPECT_EQ(ReadAll("KVRDIR\\VAR.txt"), "x");
  EXPECT_EQ(ReadAll("dwq\\bg\\bg0101.dwq"), "picture");
  EXPECT_EQ(ReadAll("dwq/bg/bg0101.dwq"), "picture");
  EXPECT_EQ(ReadAll("kvrdir\\missing.txt"), "<missing>");
  EXPECT_EQ(ReadAll("kvrdir"), "<missing>");  // a folder is not a file
}

// Each name must fail both Open and Exists: a leading parent step, parent steps that climb past
// the root after a real folder, absolute paths with either separator, a drive letter, and the
// empty name.
TEST_F(DataPathsTest, RefusesPathsThatLeaveTheRoot) {
  for (const char* p : {"..\\kvrdir\\var.txt", "kvrdir\\..\\..\\etc\\passwd", "\\etc\\passwd", "/etc/passwd",
                        "C:\\windows\\win.ini", ""}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(CDataPaths::Open(p, "rb"), nullptr);
    EXPECT_FALSE(CDataPaths::Exists(p));
  }
}

TEST_F(DataPathsTest, WritesOnlyIntoTheSaveFolder) {
  // A write mode under the data tree returns null even though the folder exists.
  EXPECT_EQ(CDataPaths::Open("kvrdir\\new.txt", "wb"), nullptr);
  // The leading sav component selects the save root, so this name ends up as data1.sav directly
  // inside the save folder.
  CFileHandle f(CDataPaths::Open("sav\\data1.sav", "wb"));
  ASSERT_NE(f.get(), nullptr);
  std::fputs("slot", f.get());
  // Closing the handle first flushes the buffered output, so the read-back sees it.
  f.reset();
  EXPECT_EQ(save.Read("data1.sav"), "slot");
  EXPECT_EQ(ReadAll("SAV\\DATA1.SAV"), "slot");
  // A parent step after the sav prefix is refused as well.
  EXPECT_EQ(CDataPaths::Open("sav\\..\\escape.sav", "wb"), nullptr);
}

TEST_F(DataPathsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  save.Write("sysfile.sav", "old contents");
  // Three bytes replace a twelve-byte file, so the read-back shows the old tail is gone, and no
  // .tmp sibling is left behind.
  ASSERT_TRUE(CDataPaths::WriteFileAtomically("sav\\sysfile.sav", "new", 3));
  EXPECT_EQ(save.Read("sysfile.sav"), "new");
  EXPECT_FALSE(save.Exists("sysfile.sav.tmp"));
  EXPECT_FALSE(CDataPaths::WriteFileAtomically("kvrdir\\var.txt", "x", 1));
  // Writing also fails when a save subfolder does not exist.
  EXPECT_FALSE(CDataPaths::WriteFileAtomically("sav\\nofolder\\x.sav", "x", 1));
}

TEST_F(DataPathsTest, ServesOneFileFromMemoryUntilEnded) {
  data.Write("init/Config.xtx", "on disk");
  // The explicit length keeps the embedded NUL, so the 12-byte buffer is compared as binary data
  // and not as a C string.
  const std::string bytes("served\0bytes", 12);
  CDataPaths::ServeFromMemory("init\\Config.xtx", bytes.data(), bytes.size());
  for (const char* p : {"init\\Config.xtx", "INIT\\config.XTX", "init/Config.xtx"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(ReadAll(p), bytes);
    EXPECT_TRUE(CDataPaths::Exists(p));
  }
  // Only that file, and only for reading.
  EXPECT_EQ(ReadAll("kvrdir\\var.txt"), "x");
  // A name that only begins with the served name is not served.
  EXPECT_EQ(ReadAll("init\\Config.xtx2"), "<missing>");
  EXPECT_EQ(CDataPaths::Open("init\\Config.xtx", "wb"), nullptr);
  // A file the tree lacks is served all the same, an empty one too.
  CDataPaths::ServeFromMemory("init\\logo.xtx", nullptr, 0);
  EXPECT_EQ(ReadAll("init\\logo.xtx"), "");
  EXPECT_EQ(ReadAll("init\\Config.xtx"), "on disk");
  CDataPaths::ServeFromMemory(nullptr, nullptr, 0);
  EXPECT_EQ(ReadAll("init\\logo.xtx"), "<missing>");
  EXPECT_FALSE(CDataPaths::Exists("init\\logo.xtx"));
}

}  // namespace

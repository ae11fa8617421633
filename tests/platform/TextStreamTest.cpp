// The text stream: a file gets each line as soon as it is written; a named pipe never holds the
// writer up, whether nobody reads it, its reader lags behind or goes away; the reasons are said
// once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/CTextStream.h"
#include "tests/support/TempDir.h"

namespace {

class TextStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stream.SetNoticeSink([this](const std::string& text) { notices.push_back(text); });
  }
  // Everything a non-blocking reader can take now.
  static std::string Drain(int fd) {
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }

  TempDir dir;
  CTextStream stream;
  std::vector<std::string> notices;
};

TEST_F(TextStreamTest, AFileIsEmptiedAndHoldsEachLineAsSoonAsItIsWritten) {
  dir.Write("out.txt", "old contents\n");
  std::string error;
  ASSERT_TRUE(stream.Open(dir / "out.txt", error)) << error;
  EXPECT_EQ(dir.Read("out.txt"), "");
  EXPECT_TRUE(stream.WriteLine("アキ\tおはよう"));
  EXPECT_EQ(dir.Read("out.txt"), "アキ\tおはよう\n") << "readable before the stream is closed";
  EXPECT_TRUE(stream.WriteLine("\t春の朝。"));
  EXPECT_EQ(dir.Read("out.txt"), "アキ\tおはよう\n\t春の朝。\n");
  EXPECT_TRUE(notices.empty());
}

TEST_F(TextStreamTest, APathThatCannotBeWrittenIsRefusedWithItsReason) {
  std::string error;
  EXPECT_FALSE(stream.Open(dir / "missing/folder/out.txt", error));
  EXPECT_NE(error.find("missing/folder/out.txt"), std::string::npos) << error;
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_FALSE(stream.WriteLine("x"));
  EXPECT_FALSE(stream.Open("", error));
}

// Nobody reads: lines are dropped at once and that is said once; a reader that comes gets the
// lines from then on; when it goes away the writer is not killed and drops again.
TEST_F(TextStreamTest, ANamedPipeDropsLinesWhileNobodyReadsAndNeverBlocks) {
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  ASSERT_TRUE(stream.Open(fifo, error)) << error;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(stream.WriteLine("lost"));
  EXPECT_EQ(stream.Dropped(), 3);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("nobody reads"), std::string::npos) << notices[0];

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(stream.WriteLine("first"));
  EXPECT_TRUE(stream.WriteLine("second"));
  EXPECT_EQ(Drain(reader), "first\nsecond\n");

  ::close(reader);
  EXPECT_FALSE(stream.WriteLine("after the reader left"));
  EXPECT_FALSE(stream.WriteLine("still nobody"));
  EXPECT_EQ(stream.Dropped(), 5);
  EXPECT_EQ(notices.size(), 1u) << "dropping for want of a reader is said once";

  const int second = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(second, 0);
  EXPECT_TRUE(stream.WriteLine("back"));
  EXPECT_EQ(Drain(second), "back\n");
  ::close(second);
}

TEST_F(TextStreamTest, AReaderThatLagsBehindLosesLinesButGetsWholeOnes) {
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  ASSERT_TRUE(stream.Open(fifo, error)) << error;
  const std::string line(999, 'x');
  int written = 0;
  // A pipe holds some tens of kilobytes; the writer must come back from every line.
  for (int i = 0; i < 1000; ++i) written += stream.WriteLine(line) ? 1 : 0;
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 1000);
  EXPECT_EQ(stream.Dropped(), 1000 - written);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("behind"), std::string::npos) << notices[0];
  const std::string got = Drain(reader);
  EXPECT_EQ(got.size(), static_cast<std::size_t>(written) * 1000) << "only whole lines";
  EXPECT_TRUE(stream.WriteLine("caught up"));
  EXPECT_EQ(Drain(reader), "caught up\n");
  ::close(reader);
}

}  // namespace

// Every tool answers --help on stdout with exit 0, names each of its subcommands, and its manual
// page names every option the help names; a usage error goes to stderr with exit 2.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// The result of one run; exit stays -1 when the child could not be spawned, hung, or did not exit
// normally.
struct SRun {
  int exit = -1;
  std::string out, err;
};

// Each run gets its own TempDir for the captured streams; both files are read before it is removed
// on return.
SRun RunTool(const std::vector<std::string>& args) {
  TempDir dir;
  SRun r;
  const pid_t pid = child::Spawn(args, dir / "out", dir / "err");
  if (pid < 0) return r;
  const child::SEnd end = child::Wait(pid, std::chrono::seconds(30));
  r.exit = !end.hung && WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
  r.out = child::ReadAll(dir / "out");
  r.err = child::ReadAll(dir / "err");
  return r;
}

// Collects each long option, such as --mask-kind, that appears anywhere in a text; the set drops
// repeats.
std::set<std::string> Options(const std::string& text) {
  std::set<std::string> found;
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

struct STool {
  const char* name;
  const char* path;
  std::vector<std::string> subcommands;
};

// The tools under test, each with the binary path supplied by the build and the subcommands its
// help must explain.
const STool kTools[] = {
    {"orvalle-scriptc", ORVALLE_TOOL_SCRIPTC, {}},
    {"orvalle-dwq", ORVALLE_TOOL_DWQ, {"encode", "decode", "info"}},
    {"orvalle-sjis", ORVALLE_TOOL_SJIS, {}},
    {"orvalle-sysfile", ORVALLE_TOOL_SYSFILE, {"make", "show"}},
    {"orvalle-vaw", ORVALLE_TOOL_VAW, {"encode", "decode", "info"}},
    {"orvalle-vpk", ORVALLE_TOOL_VPK, {"build", "list", "extract"}},
    {"orvalle-newgame", ORVALLE_TOOL_NEWGAME, {}},
    {"orvalle-build-game", ORVALLE_TOOL_BUILD_GAME, {}},
};

}  // namespace

TEST(ToolHelpTest, HelpIsOnStdoutAndNamesEverySubcommandAndTheManualPageEveryOption) {
  for (const STool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    const SRun help = RunTool({tool.path, "--help"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(help.err.empty()) << help.err;
    ASSERT_NE(help.out.find(std::string("usage: ") + tool.name), std::string::npos) << help.out;
    for (const std::string& sub : tool.subcommands) {
      // A subcommand counts as explained when it starts an indented line of the help and is
      // followed by a space.
      EXPECT_TRUE(std::regex_search(help.out, std::regex("\\n +" + sub + " "))) << sub << " is not explained";
      const SRun subHelp = RunTool({tool.path, sub, "--help"});
      EXPECT_EQ(subHelp.exit, 0) << sub;
      // Help asked for after a subcommand must print exactly the same text as the top-level help.
      EXPECT_EQ(subHelp.out, help.out) << sub;
    }

    std::string page = child::ReadAll(std::string(ORVALLE_TEST_SOURCE_DIR) + "/docs/man/" + tool.name + ".1");
    ASSERT_FALSE(page.empty()) << "no manual page";
    // Manual pages write hyphens as \-, so these are turned back into plain - before options are
    // searched for.
    page = std::regex_replace(page, std::regex("\\\\-"), "-");
    EXPECT_NE(page.find(".SH NAME\n" + std::string(tool.name) + " - "), std::string::npos);
    // Each long option the help mentions must appear somewhere in the page; a match anywhere in
    // the page is enough.
    for (const std::string& option : Options(help.out))
      EXPECT_NE(page.find(option), std::string::npos) << option << " is missing from the manual page";
    for (const std::string& sub : tool.subcommands) EXPECT_NE(page.find(sub), std::string::npos) << sub;
  }
}

TEST(ToolHelpTest, UsageErrorsGoToStderrWithExitTwo) {
  for (const STool& tool : kTools) {
    SCOPED_TRACE(tool.name);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{tool.path}, std::vector<std::string>{tool.path, "--no-such-option", "a", "b"}}) {
      const SRun r = RunTool(args);
      EXPECT_EQ(r.exit, 2);
      EXPECT_TRUE(r.out.empty()) << r.out;
      EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
  }
}

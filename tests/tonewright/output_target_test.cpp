// Where the output goes when OUTPUT is not a plain new file: an existing
// file is replaced whole with its permissions kept, a symbolic link is written
// through, and a closed standard output is an error, not lost frames.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "expected_output.h"
#include "tool_run.h"

namespace {

const Y4mClip& Clip() {
  static const Y4mClip clip = MakeY4mClip(8, 4, 3, 7);
  return clip;
}

std::string RunInto(const ScratchFolder& folder, const std::string& output_name) {
  folder.Write("input.bin", Clip().Stream());
  const ToolResult result = RunShell(folder, Tool() + " " + Quote(folder.Path("input.bin")) + " " +
                                                 Quote(folder.Path(output_name)) + " 2>" +
                                                 Quote(folder.Path("errors.txt")) + "; echo $? >" +
                                                 Quote(folder.Path("status.txt")));
  EXPECT_EQ(result.status, 0) << result.errors;
  return folder.Read(output_name);
}

std::string Expected() {
  return ExpectedY4m(Clip(), StreamOrder(3), {});
}

TEST(OutputTarget, AnExistingFileIsReplacedWholeAndKeepsItsPermissions) {
  ScratchFolder folder;
  folder.Write("old.y4m", std::string(100000, 'o'));
  std::filesystem::permissions(folder.Path("old.y4m"), std::filesystem::perms(0640));
  EXPECT_TRUE(RunInto(folder, "old.y4m") == Expected());
  struct stat replaced {};
  ASSERT_EQ(stat(folder.Path("old.y4m").c_str(), &replaced), 0);
  EXPECT_EQ(replaced.st_mode & 07777, 0640u);
}

struct LinkCase {
  const char* name;
  const char* link_target;  // as stored in the link
  bool target_exists;
};

TEST(OutputTarget, ASymbolicLinkIsWrittenThroughAndStaysALink) {
  const std::vector<LinkCase> cases = {
      {"relative link", "real.y4m", true},
      {"link into a subfolder", "sub/real.y4m", true},
      {"dangling link", "real.y4m", false},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path("sub"));
    if (c.target_exists) folder.Write(c.link_target, "precious");
    std::filesystem::create_symlink(c.link_target, folder.Path("link.y4m"));
    EXPECT_TRUE(RunInto(folder, "link.y4m") == Expected());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.y4m")));
    EXPECT_TRUE(folder.Read(c.link_target) == Expected());
  }
}

TEST(OutputTarget, AClosedStandardOutputIsAnError) {
  ScratchFolder folder;
  folder.Write("input.bin", Clip().Stream());
  const ToolResult result = RunShell(folder, Tool() + " " + Quote(folder.Path("input.bin")) +
                                                 " >&- 2>" + Quote(folder.Path("errors.txt")) +
                                                 "; echo $? >" + Quote(folder.Path("status.txt")));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            "tonewright: cannot write standard output: Bad file descriptor; 0 frames written\n");
}

}  // namespace

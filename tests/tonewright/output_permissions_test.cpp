// Replacing OUTPUT goes through its folder, which the old file's own
// permissions do not guard: a run must not replace a file its user could not
// write in place, nor one whose owner the new file cannot keep, and a
// replaced file keeps its mode and owner. The tool runs as an ordinary user:
// under root, the tests drop to nobody (65534) for it.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "test_streams.h"
#include "tool_run.h"

namespace {

constexpr uid_t kNobody = 65534;

const std::string kPrecious = "an existing file the tool must not touch";

// The user the tool runs as: nobody when the tests run as root.
uid_t Runner() {
  return geteuid() == 0 ? kNobody : geteuid();
}

// `command` through /bin/sh as Runner(); the shell's exit status.
int RunAsRunner(const std::string& command) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(126);
    }
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PermissionCase {
  const char* name;
  uid_t owner;  // of the existing OUTPUT
  mode_t mode;
  std::string refusal;  // after "cannot replace OUTPUT: "; empty when it is replaced
};

// The run over an existing OUTPUT of `c`'s owner and mode, in a folder
// anyone may write; checks what the run leaves.
void Check(const PermissionCase& c) {
  SCOPED_TRACE(c.name);
  ScratchFolder folder;
  ASSERT_EQ(chmod(folder.Path("").c_str(), 0777), 0);
  folder.Write("input.bin", MakeY4mClip(8, 4, 3, 7).Stream());
  const std::string output = folder.Write("output.bin", kPrecious);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(output.c_str(), c.owner, c.owner), 0);
  }
  ASSERT_EQ(chmod(output.c_str(), c.mode), 0);
  const int shell = RunAsRunner(Tool() + " " + Quote(folder.Path("input.bin")) + " " +
                                Quote(output) + " 2>" + Quote(folder.Path("errors.txt")) +
                                "; echo $? >" + Quote(folder.Path("status.txt")));
  ASSERT_EQ(shell, 0) << "the shell could not run as the user";
  const std::string status = folder.Read("status.txt");
  struct stat after {};
  ASSERT_EQ(stat(output.c_str(), &after), 0);
  if (!c.refusal.empty()) {
    EXPECT_EQ(status, "1\n");
    EXPECT_EQ(folder.Read("errors.txt"),
              "tonewright: cannot replace " + output + ": " + c.refusal + "\n");
    EXPECT_EQ(folder.Read("output.bin"), kPrecious);
  } else {
    EXPECT_EQ(status, "0\n") << folder.Read("errors.txt");
    EXPECT_NE(folder.Read("output.bin"), kPrecious);
  }
  EXPECT_EQ(after.st_uid, c.owner);
  EXPECT_EQ(after.st_mode & 07777, c.mode);
  std::vector<std::string> names = folder.Names();
  EXPECT_EQ(names,
            (std::vector<std::string>{"errors.txt", "input.bin", "output.bin", "status.txt"}));
}

TEST(OutputPermissions, AFileOfTheUsersOwnIsReplacedOnlyWhereItMayBeWritten) {
  const std::vector<PermissionCase> cases = {
      {"read-only", Runner(), 0444, "Permission denied"},
      {"writable by the owner alone", Runner(), 0600, ""},
      {"readable by the group", Runner(), 0640, ""},
  };
  for (const PermissionCase& c : cases)
    Check(c);
}

TEST(OutputPermissions, AFileOfAnotherUsersIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const std::vector<PermissionCase> cases = {
      {"not writable by the user", 0, 0644, "Permission denied"},
      {"writable by anyone", 0, 0666, "it belongs to another user"},
  };
  for (const PermissionCase& c : cases)
    Check(c);
}

// Root may replace any file; the new one keeps the old one's owner and mode.
TEST(OutputPermissions, RootKeepsTheOwnerOfAReplacedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can replace another user's file";
  ScratchFolder folder;
  const std::string output = folder.Write("output.bin", kPrecious);
  ASSERT_EQ(chown(output.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chmod(output.c_str(), 0640), 0);
  const ToolResult result = RunOnFiles(folder, MakeY4mClip(8, 4, 3, 7).Stream(), {});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(result.output, kPrecious);
  struct stat after {};
  ASSERT_EQ(stat(output.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

}  // namespace

// Ctrl-C or a termination signal while a run has several outputs open (the
// frames, a report, a plot) removes every temporary file still pending, and
// leaves alone what was committed and the files they were to replace.
#include <gtest/gtest.h>

#include <csignal>

#include "stream/output_file.h"
#include "support/scratch_folder.h"

namespace stream {
namespace {

TEST(OutputFileSignals, EveryPendingTemporaryIsRemoved) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    ScratchFolder folder;
    folder.Write("existing", "the old contents");
    EXPECT_EXIT(
        {
          OutputFile committed(folder.Path("committed"));
          committed.WriteRecord("new", 3);
          OutputFile frames(folder.Path("frames"));
          OutputFile report(folder.Path("report"));
          OutputFile plot(folder.Path("existing"));
          committed.Commit();
          std::raise(signal_number);
        },
        testing::KilledBySignal(signal_number), "");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"committed", "existing"}));
    EXPECT_EQ(folder.Read("committed"), "new");
    EXPECT_EQ(folder.Read("existing"), "the old contents");
  }
}

}  // namespace
}  // namespace stream

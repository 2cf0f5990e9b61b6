// Ctrl-C or a termination signal while a run has several outputs open (the
// frames, a report, a plot) removes every temporary file still pending, and
// leaves alone what was committed and the files they were to replace. Both
// stagings are run: where files can have no name (Linux) the unnamed one
// leaves nothing to remove, and only the named one, which other systems and
// file systems use, shows whether the signal removes its files.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "stream/output_file.h"
#include "support/scratch_folder.h"

namespace stream {
namespace {

TEST(OutputFileSignals, EveryPendingTemporaryIsRemoved) {
  for (const auto staging : {OutputFile::Staging::Unnamed, OutputFile::Staging::Named}) {
    for (const int signal_number : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(staging == OutputFile::Staging::Named ? "named" : "unnamed") +
                   " staging, signal " + std::to_string(signal_number));
      ScratchFolder folder;
      folder.Write("existing", "the old contents");
      EXPECT_EXIT(
          {
            OutputFile committed(folder.Path("committed"), staging);
            committed.WriteRecord("new", 3);
            OutputFile frames(folder.Path("frames"), staging);
            OutputFile report(folder.Path("report"), staging);
            OutputFile plot(folder.Path("existing"), staging);
            committed.Commit();
            std::raise(signal_number);
          },
          testing::KilledBySignal(signal_number), "");
      EXPECT_EQ(folder.Names(), (std::vector<std::string>{"committed", "existing"}));
      EXPECT_EQ(folder.Read("committed"), "new");
      EXPECT_EQ(folder.Read("existing"), "the old contents");
    }
  }
}

}  // namespace
}  // namespace stream

// Test-only SQLite file layer that kills the process with SIGKILL at a chosen write, so a crash can be
// placed exactly inside a commit instead of wherever a timer happens to land.
#pragma once

namespace engine::testing_support {

enum class WriteTarget { MainDatabase, OtherFiles };

// Makes the default SQLite file layer of this process deliver SIGKILL to itself just before its
// writeNumber-th write (1-based) to target. Meant for a forked child; never undone.
void KillOnWrite(WriteTarget target, int writeNumber);

}  // namespace engine::testing_support

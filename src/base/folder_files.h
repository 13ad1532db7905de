#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// Files written one after another into a folder that other programs read at the same moment (a
// folder of vCards that vdirsyncer keeps in step with a server). Errors throw RunError.

// name inside folder; a name that would leave it ("", ".", "..", one with "/") is refused.
std::string PathInFolder(const std::string& folder, const std::string& name);

// Writes through ".NAME.tmp" and a rename, so that a reader sees the old file or the new one,
// never half of it; on an error, or when SIGINT, SIGTERM or SIGHUP ends the process, no temporary
// file is left. Not flushed: one FlushFolder after the last file costs far less than a flush of
// each. Returns the new file's status, whose identity, size and modification time the rename keeps.
struct stat WriteFolderFile(const std::string& folder, const std::string& name, std::string_view text);

// Removes the temporary files WriteFolderFile left in folder when its process was killed: of our
// naming only (".NAME.PID.tmp"), of this user, and of a process that is gone.
void SweepStaleFolderFiles(const std::string& folder);

// Puts every file written in folder on the disk: one flush of its file system.
void FlushFolder(const std::string& folder);

#pragma once

#include <string>
#include <sys/stat.h>

// The folder name is in: "." for a bare name.
std::string FolderOf(const std::string& name);

// The file a whole-file rewrite of name writes: name itself, or, where name is a symbolic link,
// the file the link (and any link it leads to) points to in the end, which may not exist yet.
// A link is followed only as an open by this user would follow it: a link in a folder that is
// sticky and anyone may write (such as /tmp) must be this user's, root's or the folder owner's,
// or it is refused with "File access denied"; a chain of links that does not end throws ELOOP's
// message.
std::string LinkTarget(const std::string& name);

// Throws "File access denied" unless an open by this user would follow the link name, whose
// lstat is link.
void CheckLinkMayBeFollowed(const std::string& name, const struct stat& link);

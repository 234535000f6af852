#pragma once
// Writing a small file so that a crash, a full disk or a killed process
// never leaves half of it.
#include <string>
#include <string_view>

// Replaces the file at `path` with `bytes`: they go into a temporary file in
// the same folder, which is flushed to the disk and then renamed over the old
// file, so the path holds the old contents or the new ones, whole. A symbolic
// link is written through to its target. A replaced file keeps its
// permission bits; a new one is the user's alone (0600). On failure the old
// file is untouched, the temporary file removed, and error says why.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// Creates the folder that `path` lives in, with its missing parents, readable
// by the user only (0700). False, with the reason, when it does not exist
// afterwards.
bool CreateFolderOf(const std::string& path, std::string& error);

#pragma once
// Writing the game's small files (the record, the settings) so that a crash,
// a full disk or a killed process never leaves half of one: the bytes go into
// a temporary file beside it, which is flushed to the disk and renamed over
// it. The pieces are here for writers with rules of their own.
#include <optional>
#include <string>
#include <string_view>

// The folder part of a path ("." for a bare name) and the name part.
std::string DirectoryOf(const std::string& path);
std::string NameOf(const std::string& path);

// Writes all of `bytes` to the descriptor; false on any error.
bool WriteAll(int fd, std::string_view bytes);

// The file a write of `path` replaces: `path`, or the end of its chain of
// symbolic links (which may not exist yet), so that a link stays a link.
// None for a loop, or for a link that may not be followed: one made by
// someone other than this user, root or its folder's owner (in a folder
// shared with others, a stranger's link could aim the write at any file this
// user may write).
std::optional<std::string> WriteTarget(std::string path);

// Makes a rename in the folder of `path` durable.
void SyncFolderOf(const std::string& path);

// Creates the folder that `path` lives in, with its missing parents, readable
// by the user only (0700). False, with the reason, when it does not exist
// afterwards.
bool CreateFolderOf(const std::string& path, std::string& error);

// Replaces the file at `path` (or its link's target, see WriteTarget) with
// `bytes`, atomically as above. A replaced file keeps its permission bits; a
// new one is the user's alone (0600). On failure the old file is untouched,
// the temporary file removed, and error says why.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

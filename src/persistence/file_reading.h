#pragma once
// Reading a small file the player names: never blocking on a pipe or a
// device of that name, never reading more than the limit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of the regular file at `path`, if it holds at most `limit`;
// otherwise nothing, and error says why in a few words.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, std::size_t limit,
                                                         std::string& error);

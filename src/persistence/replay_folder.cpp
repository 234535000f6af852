#include "persistence/replay_folder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "persistence/file_writing.h"
#include "persistence/user_dirs.h"

namespace {

constexpr std::string_view kExtension = ".replay";
constexpr std::string_view kRecordMark = "-record";

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string ReplayFolder() {
  const std::string data = UserDataDir();
  return data.empty() ? std::string() : data + "/smudgeclash/replays";
}

std::string ReplayFileName(std::int64_t unixSeconds, int sameSecond, int players, bool record) {
  const std::time_t t = std::time_t(unixSeconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  return std::string(stamp) + (sameSecond > 0 ? "." + std::to_string(sameSecond) : "") + "-" +
         std::to_string(players) + "p" + (record ? std::string(kRecordMark) : "") +
         std::string(kExtension);
}

bool SaveReplayFile(const std::string& folder, const std::string& name, const std::vector<std::uint8_t>& bytes,
                    std::string& error) {
  if (folder.empty()) {
    error = "no home folder to keep replays in";
    return false;
  }
  const std::string path = folder + "/" + name;
  if (!CreateFolderOf(path, error)) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!ReplaceFileAtomically(path, text, error)) return false;

  // The names sort by time: the oldest ordinary ones go first.
  std::vector<std::string> ordinary;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (!EndsWith(file, kExtension) || EndsWith(file.substr(0, file.size() - kExtension.size()), kRecordMark))
      continue;
    if (entry.is_regular_file(ec)) ordinary.push_back(file);
  }
  std::sort(ordinary.begin(), ordinary.end());
  for (std::size_t i = 0; i + KeptReplays < ordinary.size(); ++i)
    std::filesystem::remove(folder + "/" + ordinary[i], ec);
  return true;
}

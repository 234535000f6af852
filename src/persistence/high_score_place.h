#pragma once
// Where the one-player record lives. A game folder that holds a record, or
// may be written (a self-contained folder, a copied binary, the tests), keeps
// it beside the executable. An installed game, whose folder (/usr/games) takes
// no new file, keeps each player's record in the user's data folder instead.
#include <string>

struct HighScorePlace {
  std::string Path;          // the record file
  bool InUserData = false;   // its folder may be missing: create it when saving
};

// exeDir: the executable's folder, with or without a trailing '/'.
// userDataDir: the user's data folder (UserDataDir in user_dirs.h); when it is empty the
// record stays beside the executable whatever that folder allows.
HighScorePlace ChooseHighScorePlace(const std::string& exeDir, const std::string& userDataDir);

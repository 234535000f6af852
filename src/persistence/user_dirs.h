#pragma once
// The user's folders by the XDG base directory rules.
#include <string>

// $XDG_DATA_HOME when it is an absolute path, else the home folder ($HOME,
// else the passwd entry's) followed by /.local/share; empty when no home is
// known.
std::string UserDataDir();
// The same for $XDG_CONFIG_HOME and /.config.
std::string UserConfigDir();

#pragma once
// The user's folders by the XDG base directory rules.
#include <string>

// $XDG_CONFIG_HOME when it is an absolute path, else the home folder ($HOME,
// else the passwd entry's) followed by /.config; empty when no home is known.
std::string UserConfigDir();

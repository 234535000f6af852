// Placeholder until the high-score file is built.
#include "persistence/high_score_file.h"

void LoadHighScore(const std::string&, std::string&, std::int32_t&) {}
void SaveHighScore(const std::string&, const std::string&, std::int32_t) {}

// Placeholder until the catalogue is built.
#include "assets/catalogue.h"

void LoadCatalogue(TDXImageList&, TDXImageList&, TDXWaveList&) {}
Picture LoadIcon() { return {}; }
void BuildColorTable(TDXImageList&) {}

// Placeholder until the screens are built.
#include "screens/screens.h"
#include "shell/main_form.h"

void MenuBranch(TMainForm&) {}
void CreditsBranch(TMainForm&) {}
void ResultsStep(TMainForm&) {}
void TMainForm::FormKeyDown(std::uint16_t&, bool) {}

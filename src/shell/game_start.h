#pragma once
// What the desktop's and the page's program entries share: the
// application's title, the number format, the main form on the platform's
// devices, and the loop handlers that drive it.
#include <memory>

#include "platform/application.h"
#include "platform/loop_core.h"
#include "shell/main_form.h"

// Titles the application and takes the user's number format, for the
// percentages.
void PrepareApplication(TApplication& application);

// Creates the main form on the devices; an error is shown on `video` and
// gives no form.
std::unique_ptr<TMainForm> CreateMainForm(TApplication& application, const PlatformDevices& devices);

// The form's key, focus and timer handlers for the run loop.
LoopHandlers FormHandlers(TMainForm& form);

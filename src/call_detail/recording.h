// Downloading the open call's recording.
#pragma once
#include "main/app.h"

// With a server client and an open call window: marks the download and starts it.
void request_recording(App& app);

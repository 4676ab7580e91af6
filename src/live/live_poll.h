// Polling the live snapshot: one request at a time, at most one every 2 whole seconds.
#pragma once
#include "main/app.h"

void poll_live(App& app, bool force);

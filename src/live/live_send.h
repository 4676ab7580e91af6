// Posting a call action from the live page or the wallboard.
#pragma once
#include "main/app.h"

void send_live_action(App& app, Json action);

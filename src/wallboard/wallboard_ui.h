// The wallboard page.
#pragma once
#include "main/app.h"

void wallboard_page_ui(App& app);

// The administration pages: the heading row and the page bodies.
#pragma once
#include "main/app.h"

void admin_header_ui(App& app);
void admin_pages_ui(App& app);

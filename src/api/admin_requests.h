// Reading and changing the server's named administration resources.
#pragma once
#include <string>
#include <vector>

#include "main/app.h"

// One GET "/{name}" per name, side by side; each answers with an AdminLoaded.
void load_resources(App& app, const std::vector<std::string>& names);

// POST of `body` to `path`; the AdminSaved reply names what to reload afterwards.
void post_and_reload(App& app, std::string path, Json body, std::vector<std::string> reload);

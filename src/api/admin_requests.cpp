// Stand-in until the connection layer lands.
#include "api/admin_requests.h"

void load_resources(App&, const std::vector<std::string>&) {}
void post_and_reload(App&, std::string, Json, std::vector<std::string>) {}

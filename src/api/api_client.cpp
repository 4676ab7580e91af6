// Stand-in until the connection layer lands.
#include "api/api_client.h"

class ApiClient {};

std::shared_ptr<ApiClient> new_api_client(std::string, std::vector<std::string>) {
  return std::make_shared<ApiClient>();
}

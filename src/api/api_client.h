// The HTTPS client of the companion server: base URL, pinned certificates, bearer token.
#pragma once
#include <memory>
#include <string>
#include <vector>

class ApiClient;

std::shared_ptr<ApiClient> new_api_client(std::string url, std::vector<std::string> pins);

// A file the server sent: a report PDF or a call recording.
#pragma once
#include <string>
#include <vector>

struct DownloadedFile {
  std::vector<unsigned char> bytes;
  std::string name = "report.pdf";
};

#include "model/view_model.h"

Table new_table(std::string id, std::string title, std::vector<std::string> headers) {
  Table t;
  t.id = std::move(id);
  t.title = std::move(title);
  t.headers = std::move(headers);
  return t;
}

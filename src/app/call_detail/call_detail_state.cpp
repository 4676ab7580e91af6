// Stand-in until the call window is built: empty detail tables.
#include "app/call_detail/call_detail_state.h"

std::pair<Table, Table> build_call_detail(const Json&) {
  return {new_table("det_legs", "", {}), new_table("det_ev", "", {})};
}

// A bar chart of one or two series on ImGui's draw list.
#pragma once
#include "model/view_model.h"

void draw_chart(const Chart& chart);

// A report chart on ImGui's draw list: the header row (title, legend, kind chooser), the
// plot with its axes, bars or lines, and the tooltip of the category under the pointer.
// What is drawn where comes from model/chart_layout.h.
#pragma once
#include "model/view_model.h"

// Draws nothing for a chart without categories. The kind chosen is remembered per chart
// id for the life of the program, shared by every page; VEXO_CHART_KIND gives the start.
void draw_chart(const Chart& chart);

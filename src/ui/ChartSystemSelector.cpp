/*
 * The chart and system picker's slot only calls the inherited notAvailableYet().
 */
#include "ChartSystemSelector.h"

void TChartSystemSelector::Button_CorvantisChartSystemClick() { notAvailableYet(); }

/*
 * The positions-per-trial estimator's slot only calls the inherited notAvailableYet().
 */
#include "EstimatorCommand.h"

void TEstimatorCommand::Button_EstimatePositionsPerTrialClick() { notAvailableYet(); }

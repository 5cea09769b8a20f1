#pragma once
// The checked values of one run as the window gives them: the typed request read from the
// settings controls and the positions list its source gave, sorted and pre-processed.
#include "engine/PreparedPositions.h"
#include "engine/RunRequest.h"

struct RunSettings {
    TRunRequest request;
    TPreparedPositions prepared;
};

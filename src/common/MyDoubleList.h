#pragma once
// A growable array of doubles, indexed from 0: the positions list (money per unit traded)
// and every per-trial result column.
#include <vector>

using MyDoubleList = std::vector<double>;

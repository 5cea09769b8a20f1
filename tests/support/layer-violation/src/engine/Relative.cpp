// A core file reaching into the window through a relative path.
#include "../ui/MonteCarloForm.h"

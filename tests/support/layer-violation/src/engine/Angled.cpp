// A core file reaching into the window with an angled include.
#include <ui/MonteCarloForm.h>

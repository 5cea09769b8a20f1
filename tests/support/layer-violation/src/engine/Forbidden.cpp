// A core file reaching up into the window: the layer check must name this line.
#include <QWidget>

#include "ui/MonteCarloForm.h"

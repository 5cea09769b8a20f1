// A core file reaching up into the window: the layer check must name this line.
#include "ui/MonteCarloForm.h"
#include <QWidget>

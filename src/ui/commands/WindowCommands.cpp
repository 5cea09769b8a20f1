/*
 * Makes the window each command family's parent, which deletes it, and the owner for its messages.
 */
#include "ui/commands/WindowCommands.h"

#include <QWidget>

TWindowCommands::TWindowCommands(QWidget* window) : QObject(window), m_owner(window) {}

/*
 * Each Help menu slot (content, home page and About) only calls the inherited notAvailableYet().
 */
#include "HelpCommands.h"

void THelpCommands::Content1Click() { notAvailableYet(); }

void THelpCommands::ArdenvaleHomePage1Click() { notAvailableYet(); }

void THelpCommands::About1Click() { notAvailableYet(); }
